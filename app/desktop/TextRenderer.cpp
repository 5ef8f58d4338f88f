/*
 * Turns UTF-8 strings into textures and keeps them between frames. The constructor reads both font
 * files into memory once; Font opens a font per size and weight from those bytes, Measure and
 * FitSize ask it for extents, and Get renders through it into a texture stored in cache_. Get and
 * EndFrame share frame_: Get stamps an entry on each use, EndFrame advances the count and destroys
 * entries whose stamp has grown old. If startup fails, ready_ stays false and Get returns null.
 */
#include "app/desktop/TextRenderer.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/platform/Files.h"

namespace desktop {

namespace {

// A font file is a few hundred kilobytes; anything past this is not one.
constexpr std::size_t kMaxFontBytes = 16u << 20;

bool ReadWhole(const char* path, std::vector<unsigned char>& out) {
    std::optional<std::string> data = engine::platform::ReadWholeFile(path, kMaxFontBytes);
    if (!data || data->empty()) return false;
    out.assign(data->begin(), data->end());
    return true;
}

constexpr std::uint64_t kKeepFrames = 180;  // unused this long (about 3 s): released
constexpr std::size_t kMaxFonts = 24;

}  // namespace

std::vector<std::uint32_t> CodePoints(std::string_view utf8) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The high bits of the lead byte give the number of bytes that follow; -1 marks a byte
        // that cannot start a character. E2 82 AC: E2 gives 2 more bytes and the bits 0x2, 82
        // makes that 0x82, AC makes it 0x20AC.
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        std::uint32_t code = extra == 0   ? lead
                             : extra == 1 ? lead & 0x1Fu
                             : extra == 2 ? lead & 0x0Fu
                                          : lead & 0x07u;
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < utf8.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            ok = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3Fu);
        }
        out.push_back(ok ? code : 0xFFFD);
        // After a malformed sequence only one byte is skipped, so decoding picks up again at the
        // next valid lead. A text cut off after E2 82 gives U+FFFD twice.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_Init() != 0) {
        error_ = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return;
    }
    ttfStarted_ = true;
    if (!ReadWhole(kRegularFontPath, regularData_) || !ReadWhole(kBoldFontPath, boldData_)) {
        error_ = std::string(
            "cannot read the DejaVu Sans fonts in /usr/share/fonts/truetype/dejavu "
            "(Debian package fonts-dejavu-core)");
        return;
    }
    ready_ = true;
}

// Fonts have to be closed before TTF_Quit, and the renderer must still exist here because the
// textures belong to it. ttfStarted_ is kept apart from ready_ since SDL_ttf may be running
// although the font files could not be read.
TextRenderer::~TextRenderer() {
    for (auto& [key, entry] : cache_) SDL_DestroyTexture(entry.text.texture);
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextRenderer::Font(int px, bool bold) {
    if (!ready_) return nullptr;
    px = std::clamp(px, 4, 400);
    auto key = std::make_pair(px, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (fonts_.size() >= kMaxFonts) {  // sizes come and go with scale animations
        for (auto& [k, font] : fonts_) TTF_CloseFont(font);
        fonts_.clear();
    }
    const auto& data = bold ? boldData_ : regularData_;
    // The stream reads straight from regularData_ or boldData_ without copying, so those vectors
    // must stay unchanged while a font is open. The 1 in the next call makes SDL_ttf close the
    // stream itself.
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (!font) return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_.emplace(key, font);
    return font;
}

SDL_Point TextRenderer::Measure(std::string_view text, int px, bool bold) {
    TTF_Font* font = Font(px, bold);
    SDL_Point size{0, 0};
    if (!font || text.empty()) return size;
    std::string s(text);
    TTF_SizeUTF8(font, s.c_str(), &size.x, &size.y);
    return size;
}

// Scales px by the ratio of the widths, then steps down while the text is still too wide, since
// glyph widths do not shrink exactly in proportion. At 40 px and 500 wide, a maxWidth of 300
// starts the search at 24. At minPx the text may still overflow.
int TextRenderer::FitSize(std::string_view text, int px, bool bold, int maxWidth, int minPx) {
    if (maxWidth <= 0) return px;
    int width = Measure(text, px, bold).x;
    if (width <= maxWidth || width <= 0) return px;
    int fitted =
        static_cast<int>(static_cast<float>(px) * static_cast<float>(maxWidth) / static_cast<float>(width));
    while (fitted > minPx && Measure(text, fitted, bold).x > maxWidth) --fitted;
    return std::max(minPx, fitted);
}

const TextTexture* TextRenderer::Get(std::string_view text, int px, bool bold, int wrapWidth,
                                     TextAlign align) {
    if (text.empty() || !ready_) return nullptr;
    std::string key;
    key.reserve(text.size() + 24);
    // Everything that changes the image goes into the key: bold "Hi" at 24 px, unwrapped and
    // centred, is "24b01|Hi".
    key.append(std::to_string(px)).push_back(bold ? 'b' : 'r');
    key.append(std::to_string(wrapWidth)).push_back(static_cast<char>('0' + static_cast<int>(align)));
    key.push_back('|');
    key.append(text);
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.text;
    }
    TTF_Font* font = Font(px, bold);
    if (!font) return nullptr;
    std::string s(text);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (wrapWidth > 0) {
        // The alignment is a setting of the shared font, not of one call, so it is set again
        // before each wrapped rendering.
        TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white, static_cast<Uint32>(wrapWidth));
    } else {
        surface = TTF_RenderUTF8_Blended(font, s.c_str(), white);
    }
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    Entry entry;
    entry.text = {texture, surface->w, surface->h};
    entry.lastUsed = frame_;
    SDL_FreeSurface(surface);
    // A failure is not cached, so the next call for this text tries again.
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    auto [it, inserted] = cache_.emplace(std::move(key), entry);
    return &it->second.text;
}

std::vector<std::uint32_t> TextRenderer::MissingGlyphs(std::string_view utf8) {
    std::vector<std::uint32_t> missing;
    TTF_Font* regular = Font(24, false);
    TTF_Font* bold = Font(24, true);
    for (std::uint32_t code : CodePoints(utf8)) {
        if (code == '\n') continue;
        if (!regular || !bold || !TTF_GlyphIsProvided32(regular, code) || !TTF_GlyphIsProvided32(bold, code))
            missing.push_back(code);
    }
    return missing;
}

void TextRenderer::EndFrame() {
    ++frame_;
    // The cache is swept on every 60th frame only. An entry last used in frame 10 survives the
    // sweep at 180 (170 frames old) and goes at 240; a pointer from Get is dead after that.
    if (frame_ % 60 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.text.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace desktop
