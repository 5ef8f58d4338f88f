#include "app/icon/IconPainter.h"

#include <gtest/gtest.h>

#include "tests/support/ParamName.h"

namespace {

using desktop::AlphaOf;

class IconSizes : public ::testing::TestWithParam<int> {};

// Each size is a rounded square: clear corners, an opaque inside, and the ball's warm colour
// where the ball sits, so a lost sprite or a misplaced stamp shows.
TEST_P(IconSizes, IsAnOpaqueRoundedSquareWithTheBall) {
    int size = GetParam();
    std::string error;
    std::optional<desktop::Bitmap> icon = icon::PaintIcon(size, error);
    ASSERT_TRUE(icon) << error;
    ASSERT_EQ(icon->width, size);
    ASSERT_EQ(icon->height, size);
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
        EXPECT_EQ(AlphaOf(icon->At(x, y)), 0) << "corner " << x << "," << y;
    EXPECT_EQ(AlphaOf(icon->At(size / 2, size / 2)), 255);
    EXPECT_EQ(AlphaOf(icon->At(size / 10, size / 2)), 255);
    desktop::Rgba ball = desktop::Unpack(icon->At(size / 2, size * 57 / 100));
    EXPECT_GT(ball.r, ball.b + 0.2f) << "no ball in the hook";
}

INSTANTIATE_TEST_SUITE_P(HicolorSizes, IconSizes, ::testing::Values(16, 48, 256),
                         testsupport::ByValue{"Pixels"});

// A maskable icon is cut by the launcher's own shape (a circle at its smallest, 80 % of the
// side across): opaque to its very corners, with the ball inside that circle.
TEST_P(IconSizes, MaskableFillsTheSquareAndKeepsTheBallInTheSafeZone) {
    int size = GetParam();
    std::string error;
    std::optional<desktop::Bitmap> icon = icon::PaintMaskableIcon(size, error);
    ASSERT_TRUE(icon) << error;
    ASSERT_EQ(icon->width, size);
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
        EXPECT_EQ(AlphaOf(icon->At(x, y)), 255) << "corner " << x << "," << y;
    int ballPixels = 0, outside = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            desktop::Rgba p = desktop::Unpack(icon->At(x, y));
            if (!(p.r > p.b + 0.35f && p.r > p.g + 0.2f)) continue;  // the ball's warm colour
            ++ballPixels;
            const float dx = static_cast<float>(x) + 0.5f - size * 0.5f,
                        dy = static_cast<float>(y) + 0.5f - size * 0.5f;
            if (dx * dx + dy * dy > size * 0.4f * size * 0.4f) ++outside;
        }
    EXPECT_GT(ballPixels, size * size / 40) << "no ball";
    EXPECT_EQ(outside, 0) << "the ball reaches out of the safe zone";
}

TEST(IconPainter, RefusesSizesOutOfRange) {
    for (int size : {0, 7, -16, 4096}) {
        std::string error;
        EXPECT_FALSE(icon::PaintIcon(size, error)) << size;
        EXPECT_NE(error.find(std::to_string(size)), std::string::npos) << error;
    }
}

}  // namespace
