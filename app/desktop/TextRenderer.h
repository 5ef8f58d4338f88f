#pragma once

// Text in DejaVu Sans through SDL_ttf, rendered once per string and size into a white texture
// that is tinted when drawn, and kept while it is in use.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace desktop {

inline constexpr const char* kRegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

enum class TextAlign { Left, Center, Right };

// The code points of a UTF-8 text (a malformed byte counts as U+FFFD).
std::vector<std::uint32_t> CodePoints(std::string_view utf8);

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

class TextRenderer {
public:
    explicit TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // False when the fonts could not be opened (texts are then left out, with one log line).
    bool Ready() const { return ready_; }
    const std::string& Error() const { return error_; }

    // Width and height in pixels of the text on one line.
    SDL_Point Measure(std::string_view text, int px, bool bold);
    // The largest size up to px at which the text fits maxWidth on one line (at least minPx).
    int FitSize(std::string_view text, int px, bool bold, int maxWidth, int minPx = 8);
    // A white texture of the text; wrapWidth > 0 breaks lines at that width. Null for empty text.
    const TextTexture* Get(std::string_view text, int px, bool bold, int wrapWidth = 0,
                           TextAlign align = TextAlign::Center);

    // The characters of the UTF-8 text that the regular or the bold font has no glyph for, as
    // code points (every one of them while the fonts are not open).
    std::vector<std::uint32_t> MissingGlyphs(std::string_view utf8);

    // Once per frame: textures unused for a while are released.
    void EndFrame();
    std::size_t CachedCount() const { return cache_.size(); }

private:
    TTF_Font* Font(int px, bool bold);

    struct Entry {
        TextTexture text;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    bool ready_ = false;
    bool ttfStarted_ = false;
    std::string error_;
    std::vector<unsigned char> regularData_;
    std::vector<unsigned char> boldData_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> cache_;
    std::uint64_t frame_ = 0;
};

}  // namespace desktop
