// The fonts against every character the game can show (the list the page's fonts are cut to,
// made from the code's own texts at build time): each one has a glyph with ink in both fonts.

#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/desktop/Offscreen.h"
#include "app/desktop/TextRenderer.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/ReadFile.h"

namespace desktoptest {
namespace {

std::string Hex(std::uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

// Pixels of the glyph drawn alone whose coverage is over half.
int InkOf(TTF_Font* font, std::uint32_t code) {
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, code, SDL_Color{255, 255, 255, 255});
    if (!surface) return -1;
    int ink = 0;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r = 0, g = 0, b = 0, a = 0;
            SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
            if (a > 128) ++ink;
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return ink;
}

TEST(GlyphCoverageTest, EveryCharacterTheGameCanShowIsDrawnWithInkInBothFonts) {
    const std::string list = testsupport::ReadFile(HOOKFALL_GLYPHS_FILE);
    ASSERT_FALSE(list.empty()) << "cannot read " << HOOKFALL_GLYPHS_FILE;
    const std::vector<std::uint32_t> codes = desktop::CodePoints(list);
    // The list comes from the code's texts, escapes included: the ad's close cross is drawn
    // from "\xE2\x9C\x95".
    EXPECT_NE(std::find(codes.begin(), codes.end(), 0x2715u), codes.end())
        << "the close cross is not in the list";

    desktop::OffscreenTarget target(64, 64);
    desktop::TextRenderer text(target.Renderer());
    ASSERT_TRUE(text.Ready()) << text.Error();
    std::vector<std::string> missing;
    for (std::uint32_t code : text.MissingGlyphs(list)) missing.push_back(Hex(code));
    EXPECT_TRUE(missing.empty()) << "no glyph for " << testing::PrintToString(missing);

    for (const char* path : {desktop::kRegularFontPath, desktop::kBoldFontPath}) {
        TTF_Font* font = TTF_OpenFont(path, 32);
        ASSERT_NE(font, nullptr) << path;
        for (std::uint32_t code : codes) {
            if (code == ' ' || code == '\n') continue;
            EXPECT_GT(InkOf(font, code), 0) << Hex(code) << " draws blank in " << path;
        }
        TTF_CloseFont(font);
    }
}

TEST(GlyphCoverageTest, MissingGlyphsNamesWhatTheFontsLack) {
    desktop::OffscreenTarget target(64, 64);
    desktop::TextRenderer text(target.Renderer());
    ASSERT_TRUE(text.Ready()) << text.Error();
    struct Case {
        const char* utf8;
        std::vector<std::uint32_t> missing;
    };
    const Case cases[] = {
        {"PLAY 0123", {}},
        {"\xE2\x9C\x95", {}},  // the close cross: DejaVu has it
        {"A\xEE\x80\x80"
         "B",
         {0xE000}},                  // a private-use character: no font has it
        {"\xE4\xB8\x80", {0x4E00}},  // a CJK character, outside DejaVu Sans
    };
    for (const Case& c : cases) EXPECT_EQ(text.MissingGlyphs(c.utf8), c.missing) << c.utf8;
}

TEST(GlyphCoverageTest, CodePointsDecodeUtf8AndMarkMalformedBytes) {
    struct Case {
        std::string utf8;
        std::vector<std::uint32_t> codes;
    };
    const Case cases[] = {
        {"Az", {'A', 'z'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x9C\x95", {0x2715}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xFF"
         "a",
         {0xFFFD, 'a'}},                 // not a lead byte
        {"\xE2\x9C", {0xFFFD, 0xFFFD}},  // cut short at the end
        {"\xE2"
         "ab",
         {0xFFFD, 'a', 'b'}},  // a lead byte without its continuation
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::CodePoints(c.utf8), c.codes) << testing::PrintToString(c.utf8);
}

}  // namespace
}  // namespace desktoptest
