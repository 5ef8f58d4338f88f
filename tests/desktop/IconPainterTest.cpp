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

TEST(IconPainter, RefusesSizesOutOfRange) {
    for (int size : {0, 7, -16, 4096}) {
        std::string error;
        EXPECT_FALSE(icon::PaintIcon(size, error)) << size;
        EXPECT_NE(error.find(std::to_string(size)), std::string::npos) << error;
    }
}

}  // namespace
