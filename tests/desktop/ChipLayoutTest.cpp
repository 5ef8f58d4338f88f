// The heads-up chips of every scene: the icon and the number sit side by side inside the chip,
// however many digits the number has.

#include <ostream>
#include <string>
#include <tuple>

#include "engine/ui/Text.h"
#include "tests/desktop/DrawnLayout.h"

namespace desktoptest {
namespace {

struct ChipCase {
    const char* scene;
    const char* object;
};

void PrintTo(const ChipCase& chip, std::ostream* out) {
    *out << chip.scene << " " << chip.object;
}

constexpr ChipCase kChips[] = {
    {"MainMenu", "CoinsText"},        {"MainMenu", "LevelText"},     {"MainMenu", "EnergyText"},
    {"GamePlay", "LevelText"},        {"GamePlay", "CoinsText"},     {"GamePlay", "EnergyText"},
    {"PlayerSelection", "CoinsText"}, {"Tutorial", "TutorialTitle"},
};

class ChipLayoutTest : public LayoutTest, public ::testing::WithParamInterface<ChipCase> {};

TEST_P(ChipLayoutTest, IconAndNumberSitSideBySideInsideTheChip) {
    const ChipCase& chip = GetParam();
    Boot(chip.scene);
    auto* text = Object(chip.object).GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    const desktop::ScreenRect box = BoxOf(text->Owner(), text->size);
    // Eights are the widest digits; the tutorial's title is a word and is checked as it is.
    const bool number = std::string(chip.object) != "TutorialTitle";
    for (int digits = 1; digits <= (number ? 6 : 1); ++digits) {
        if (number) text->text = std::string(static_cast<std::size_t>(digits), '8');
        Draw();
        const auto* drawn = Drawn(*text);
        ASSERT_NE(drawn, nullptr);
        SCOPED_TRACE(std::string(chip.scene) + " " + chip.object + " \"" + text->text + "\"");
        ASSERT_GT(drawn->icon.w, 0) << "the chip's icon was not drawn";
        EXPECT_FALSE(Overlap(drawn->ink, drawn->icon))
            << "ink " << Describe(drawn->ink) << " icon " << Describe(drawn->icon);
        EXPECT_TRUE(Inside(drawn->ink, box, 1))
            << "ink " << Describe(drawn->ink) << " chip " << Describe(box);
        EXPECT_TRUE(Inside(drawn->icon, box, 1))
            << "icon " << Describe(drawn->icon) << " chip " << Describe(box);
        // Still a readable size: at least a third of its set size.
        EXPECT_GT(drawn->ink.h, text->fontSize * CanvasPx() / 3);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryChip, ChipLayoutTest, ::testing::ValuesIn(kChips),
                         [](const ::testing::TestParamInfo<ChipCase>& param) {
                             return std::string(param.param.scene) + "_" + param.param.object;
                         });

}  // namespace
}  // namespace desktoptest
