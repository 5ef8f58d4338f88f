// The lazy atlas: a sprite is painted on its first use, once, whichever thread asks, and looks
// exactly as in the atlas painted whole at start.

#include <thread>
#include <vector>

#include "app/desktop/SpriteAtlas.h"
#include "tests/desktop/DesktopFixture.h"

namespace desktoptest {
namespace {

TEST(SpriteAtlasTest, ALazyAtlasPaintsOnlyTheSpritesItIsAskedFor) {
    const desktop::SpriteAtlas atlas = desktop::SpriteAtlas::Lazy();
    const std::size_t all = atlas.Count();
    ASSERT_GT(all, 10u);
    EXPECT_EQ(atlas.Pending(), all);
    // A frame is painted at the size drawn: no reference picture needed.
    atlas.Bake("panel", 200, 120, {1, 1, 1, 1}, 1);
    EXPECT_EQ(atlas.Pending(), all);
    // A ball: its shade and its gloss overlay.
    atlas.Bake("ball", 64, 64, {1, 0, 0, 1}, 1);
    EXPECT_EQ(atlas.Pending(), all - 2);
    atlas.Bake("Ball", 32, 32, {0, 1, 0, 1}, 1);  // painted already
    EXPECT_EQ(atlas.Pending(), all - 2);
    EXPECT_EQ(atlas.PaintPending(3), all - 5);
    EXPECT_EQ(atlas.PaintPending(all), 0u);
}

TEST(SpriteAtlasTest, LazyBakesAreTheSameAsThoseOfTheAtlasPaintedWhole) {
    const desktop::SpriteAtlas lazy = desktop::SpriteAtlas::Lazy();
    const auto whole = SharedAtlas();
    for (const desktop::SpriteDef& def : desktop::SpriteDefs()) {
        const desktop::Rgba tint{0.9f, 0.5f, 0.3f, 1};
        const desktop::BakedPixels a = lazy.Bake(def.id, 45, 70, tint, 0.6f);
        const desktop::BakedPixels b = whole->Bake(def.id, 45, 70, tint, 0.6f);
        EXPECT_EQ(a.pixels.pixels, b.pixels.pixels) << def.id;
        EXPECT_EQ(a.margin, b.margin) << def.id;
    }
}

// A host without threads paints the sprites a band of rows at a time between frames: each one
// comes out as painted whole, also when a frame asks for it half-way through its bands.
TEST(SpriteAtlasTest, SpritesPaintedInBandsAreTheSameAsPaintedWhole) {
    const desktop::SpriteAtlas banded = desktop::SpriteAtlas::Lazy();
    const auto whole = SharedAtlas();
    std::size_t calls = 0;
    while (banded.Pending() > 0) {
        const std::size_t left = banded.PaintSlices(0);  // one band a call
        ++calls;
        if (calls == 3) banded.Pixels("bg0");  // wanted by a frame before its bands are done
        ASSERT_LE(left, banded.Count());
        ASSERT_LT(calls, 100'000u);
    }
    EXPECT_GT(calls, banded.Count() + 10) << "the large sprites are not painted in bands";
    for (const desktop::SpriteDef& def : desktop::SpriteDefs())
        EXPECT_EQ(banded.Pixels(def.id).pixels, whole->Pixels(def.id).pixels) << def.id;
    EXPECT_EQ(banded.PaintSlices(0), 0u);
}

TEST(SpriteAtlasTest, ThreadsPaintingAndDrawingTogetherPaintEachSpriteOnce) {
    const desktop::SpriteAtlas atlas = desktop::SpriteAtlas::Lazy();
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) threads.emplace_back([&atlas] { atlas.PaintPending(atlas.Count()); });
    // Meanwhile a frame asks for what it shows.
    for (const desktop::SpriteDef& def : desktop::SpriteDefs()) atlas.Bake(def.id, 20, 20, {1, 1, 1, 1}, 1);
    for (std::thread& t : threads) t.join();
    // A sprite painted twice would count twice and leave the count below zero.
    EXPECT_EQ(atlas.Pending(), 0u);
    EXPECT_EQ(atlas.PaintPending(1), 0u);
}

}  // namespace
}  // namespace desktoptest
