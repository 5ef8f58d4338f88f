// The one way a text goes into its box, which the drawer, the state dump and the layout sweep
// all follow: it keeps its size when it fits, shrinks down to its smallest size, takes two lines
// when its box has room for them, and breaks at line ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/ViewLayout.h"

namespace {

struct SettingCase {
    const char* name;
    const char* text;
    float width, height;
    int px, smallest;
    std::vector<std::string> lines;
    int settledPx;
};

class TextSettingTest : public ::testing::TestWithParam<SettingCase> {};

TEST_P(TextSettingTest, SetsTheLinesAndTheSize) {
    const SettingCase& c = GetParam();
    const engine::TextSetting set = engine::SetText(c.text, c.width, c.height, c.px, true, c.smallest);
    EXPECT_EQ(set.lines, c.lines);
    EXPECT_EQ(set.px, c.settledPx);
    float widest = 0;
    for (const std::string& line : set.lines)
        widest = std::max(widest, engine::textmetrics::LineWidth(line, set.px, true));
    EXPECT_FLOAT_EQ(set.width, widest);
    EXPECT_FLOAT_EQ(set.height, engine::textmetrics::LineHeight(set.px) * static_cast<float>(c.lines.size()));
    // What it breaks into fits its box (a single line that cannot shrink further aside).
    if (set.lines.size() > 1) {
        EXPECT_LE(set.width, c.width * 0.96f);
    }
}

const SettingCase kCases[] = {
    {"FitsAsItIs", "PLAY", 300, 60, 40, 24, {"PLAY"}, 40},
    {"ShrinksToFit", "WATCH A VIDEO", 200, 40, 30, 12, {"WATCH A VIDEO"}, 21},
    {"TakesTwoLinesRatherThanShrinkBelowItsSmallest", "TAP THE FIELD TO AIM", 300, 80, 27, 24,
     {"TAP THE FIELD TO", "AIM"}, 27},
    {"StaysOneLineInAShortBox", "TAP THE FIELD TO AIM", 300, 40, 27, 24, {"TAP THE FIELD TO AIM"}, 24},
    {"BreaksAtLineEnds", "LEVEL\nCOMPLETE", 400, 100, 30, 12, {"LEVEL", "COMPLETE"}, 30},
    {"NothingToSet", "", 300, 60, 40, 24, {}, 40},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextSettingTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SettingCase>& param) { return std::string(param.param.name); });

}  // namespace
