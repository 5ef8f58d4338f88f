// The layout sweep's contrast rule on every screen state it checks: each text the player reads or
// presses there holds 4.5:1 against what it is drawn on, measured on the drawn picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdService.h"
#include "engine/ads/TestAdProvider.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/desktop/DrawnContrast.h"
#include "tests/layout/LayoutRules.h"
#include "tests/layout/LayoutScreens.h"
#include "tests/support/TempFolder.h"

namespace layouttest {
void PrintTo(const Screen& screen, std::ostream* out);  // with the drawn layout's sweep
}  // namespace layouttest

namespace desktoptest {
namespace {

class LayoutContrastTest : public ::testing::TestWithParam<layouttest::Screen> {
protected:
    void SetUp() override {
        UseDummyDrivers();
        folder_ = testsupport::FreshTestFolder("hookfall-contrast-");
    }
    void TearDown() override {
        run_.reset();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
    std::unique_ptr<layouttest::ScreenRun> run_;
};

TEST_P(LayoutContrastTest, EveryTextInReachHoldsItsContrastOnItsPlate) {
    const layouttest::Screen& screen = GetParam();
    run_ = std::make_unique<layouttest::ScreenRun>(folder_, 7);
    ASSERT_TRUE(run_->Boot(screen.scene, screen.save)) << screen.scene;
    ASSERT_TRUE(screen.open(*run_)) << screen.name << ": the screen was not reached";
    const std::vector<layouttest::InkOnPlate> samples = MeasureInk(run_->Engine());
    auto* ads = run_->Engine().FindService<engine::AdService>();
    const bool adOver = ads && ads->TestProvider() && ads->TestProvider()->Overlay();
    ASSERT_TRUE(adOver || !samples.empty()) << "no text was drawn";
    const std::vector<layouttest::Seen> seen = layouttest::SeeScreen(run_->Engine());
    for (const layouttest::Finding& f : layouttest::CheckContrast(seen, samples))
        ADD_FAILURE() << screen.name << " " << f.rule << ": " << f.message;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, LayoutContrastTest, ::testing::ValuesIn(layouttest::Screens()),
                         [](const ::testing::TestParamInfo<layouttest::Screen>& param) {
                             return param.param.name;
                         });

// A tool that cannot be pressed (during the count-in, or while it runs) is told from one that can
// by its lightness, not by its hue alone: the face under its caption is at least 3:1 apart.
TEST(ToolFaceTest, EnabledAndDisabledToolsDifferInLightness) {
    UseDummyDrivers();
    auto plateOf = [](const char* screenName, const char* caption) {
        const std::filesystem::path folder = testsupport::FreshTestFolder("hookfall-tool-face-");
        float luminance = -1;
        for (const layouttest::Screen& screen : layouttest::Screens()) {
            if (screen.name != screenName) continue;
            layouttest::ScreenRun run(folder, 7);
            if (!run.Boot(screen.scene, screen.save) || !screen.open(run)) break;
            for (const layouttest::InkOnPlate& s : MeasureInk(run.Engine()))
                if (s.object->name == caption)
                    luminance = layouttest::RelativeLuminance(s.plate[0], s.plate[1], s.plate[2]);
        }
        std::filesystem::remove_all(folder);
        return luminance;
    };
    for (const char* tool : {"FreezeButtonCaption", "NetButtonCaption"}) {
        SCOPED_TRACE(tool);
        const float enabled = plateOf("InPlay", tool), disabled = plateOf("PlayCountIn", tool);
        ASSERT_GE(enabled, 0);
        ASSERT_GE(disabled, 0);
        EXPECT_GE(layouttest::ContrastRatio(enabled, disabled), 3.0f) << enabled << " against " << disabled;
    }
}

}  // namespace
}  // namespace desktoptest
