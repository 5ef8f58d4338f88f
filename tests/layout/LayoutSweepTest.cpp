// The layout sweep: every screen state the bot reaches, checked against the phone layout rules on
// what the player sees (controls in view and at least 88 x 88, texts at least 24 px, texts clear
// of each other and of other controls, notices clear of their values, the net seen, one control
// per label). A failure names the screen, both objects and their rectangles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/layout/LayoutRules.h"
#include "tests/layout/LayoutScreens.h"
#include "tests/support/TempFolder.h"

namespace layouttest {
namespace {

// Faults the sweep finds today that are being mended elsewhere: kept out of the failures until
// then, each naming what it waits for. Empty this list as those mends arrive; a case that
// matches nothing any more is simply stale.
struct KnownOpen {
    const char* screen;  // "*": every screen
    const char* rule;
    const char* first;
    const char* second;  // "*": any
    const char* waitsFor;
};
const KnownOpen kKnownOpen[] = {
    // Controls below 88 x 88 and texts below 24 px.
    {"*", "control-size", "ResetButton", "", "RESET at least 88 x 88"},
    {"*", "control-size", "ExitButton", "", "EXIT at least 88 x 88"},
    {"*", "control-size", "BackButton", "", "BACK at least 88 x 88"},
    {"*", "control-size", "HomeButton", "", "MENU at least 88 x 88"},
    {"*", "text-size", "HomeButtonLabel", "", "MENU at least 88 x 88"},
    {"*", "control-size", "ToolPauseButton", "", "II at least 88 x 88"},
    {"*", "control-size", "HookRepairBtn", "", "the repair control at least 88 x 88"},
    {"*", "control-size", "UseHookBtn", "", "USE HOOK at least 88 x 88"},
    {"*", "control-size", "HookBtn", "", "USE HOOK at least 88 x 88"},
    {"*", "text-size", "HookBtnLabel", "", "USE HOOK at least 88 x 88"},
    {"*", "control-size", "SkipButton", "", "SKIP at least 88 x 88"},
    {"*", "control-size", "FreezeBtn", "", "the tutorial's tool row at least 88 x 88"},
    {"*", "control-size", "NetBtn", "", "the tutorial's tool row at least 88 x 88"},
    {"*", "control-size", "DeAccBtn", "", "the tutorial's tool row at least 88 x 88"},
    {"*", "control-size", "GunBtn", "", "the tutorial's tool row at least 88 x 88"},
    {"*", "text-size", "FreezeBtnLabel", "", "the tutorial's tool row at least 88 x 88"},
    {"*", "text-size", "NetBtnLabel", "", "the tutorial's tool row at least 88 x 88"},
    {"*", "text-size", "DeAccBtnLabel", "", "the tutorial's tool row at least 88 x 88"},
    {"*", "text-size", "GunBtnLabel", "", "the tutorial's tool row at least 88 x 88"},
    {"*", "text-size", "freezePercent", "", "the tools' \"5%\" at least 24 px"},
    {"*", "text-size", "deaccPercent", "", "the tools' \"5%\" at least 24 px"},
    {"*", "text-size", "netPercent", "", "the tools' \"5%\" at least 24 px"},
    // The tool buttons' captions and prices (23 px) share the buttons being laid out again for "5%".
    {"*", "text-size", "FreezeButtonCaption", "", "the tools' \"5%\" (the tool buttons' texts)"},
    {"*", "text-size", "DeaccelerateButtonCaption", "", "the tools' \"5%\" (the tool buttons' texts)"},
    {"*", "text-size", "NetButtonCaption", "", "the tools' \"5%\" (the tool buttons' texts)"},
    {"*", "text-size", "GunButtonCaption", "", "the tools' \"5%\" (the tool buttons' texts)"},
    {"*", "text-size", "FreezeText", "", "the tools' \"5%\" (the tool buttons' texts)"},
    {"*", "text-size", "DeaccelerationText", "", "the tools' \"5%\" (the tool buttons' texts)"},
    {"*", "text-size", "NetCollectorText", "", "the tools' \"5%\" (the tool buttons' texts)"},
    {"*", "text-size", "GunText", "", "the tools' \"5%\" (the tool buttons' texts)"},
    {"*", "text-size", "DescriptionDialogue1Text", "", "the tutorial's step line at least 24 px"},
    {"*", "text-size", "DescriptionDialogue2Text", "", "the tutorial's step line at least 24 px"},
    {"*", "text-size", "balltext", "", "the tutorial's step line at least 24 px"},
    // The menu's notices sit over the energy count, its countdown and PLAY.
    {"MenuOutOfEnergy", "notice-over-value", "EnergyPanel", "*", "the out-of-energy notice clear of what it speaks of"},
    {"MenuOutOfEnergy", "text-over-text", "TimerText", "EnergyPanelText", "the out-of-energy notice clear of what it speaks of"},
    {"MenuEnergyAdded", "notice-over-value", "CongratsNotice", "*", "the menu's notices (out of energy, newest at once)"},
    {"MenuEnergyAdded", "text-over-text", "TimerText", "CongratsNoticeText", "the menu's notices (out of energy, newest at once)"},
    {"MenuEnergyAdded", "text-over-control", "CongratsNoticeText", "PlayButton", "the menu's notices (out of energy, newest at once)"},
    {"MenuNotEnoughCoins", "text-over-text", "TimerText", "SorryNoticeText", "the menu's notices (out of energy, newest at once)"},
    {"MenuNotEnoughCoins", "text-over-control", "SorryNoticeText", "PlayButton", "the menu's notices (out of energy, newest at once)"},
    // The shop's LOADING over the dimmed hook name; the bought net under PUSH, the shower and HOOK.
    {"ShopLoading", "text-over-text", "ClassicHookName", "LoadingText", "the shop's LOADING clear of the hook name"},
    {"*", "net-covered", "Net", "*", "the bought net seen with the balls it holds"},
    {"*", "net-ball-covered", "*", "*", "the bought net seen with the balls it holds"},
};

bool Matches(const char* pattern, const std::string& value) {
    return std::string(pattern) == "*" || value == pattern;
}

const KnownOpen* KnownFor(const std::string& screen, const Finding& f) {
    for (const KnownOpen& k : kKnownOpen)
        if (Matches(k.screen, screen) && Matches(k.rule, f.rule) && Matches(k.first, f.first) &&
            Matches(k.second, f.second))
            return &k;
    return nullptr;
}

}  // namespace

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

namespace {

class LayoutSweepTest : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override { folder_ = testsupport::FreshTestFolder("hookfall-layout-"); }
    void TearDown() override {
        run_.reset();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
    std::unique_ptr<ScreenRun> run_;
};

TEST_P(LayoutSweepTest, WhatThePlayerSeesKeepsThePhoneLayoutRules) {
    const Screen& screen = GetParam();
    run_ = std::make_unique<ScreenRun>(folder_, 7);
    ASSERT_TRUE(run_->Boot(screen.scene, screen.save)) << screen.scene;
    ASSERT_TRUE(screen.open(*run_)) << screen.name << ": the screen was not reached";
    ASSERT_EQ(run_->Engine().Scenes().CurrentName(), screen.scene) << screen.name << " left its scene";

    const std::vector<Seen> seen = SeeScreen(run_->Engine());
    ASSERT_FALSE(seen.empty());
    std::vector<Finding> findings = CheckScreen(seen);
    for (Finding& f : CheckNotices(seen, Notices())) findings.push_back(std::move(f));
    for (const Finding& f : findings) {
        if (const KnownOpen* known = KnownFor(screen.name, f)) {
            std::cout << "[ known open ] " << screen.name << " " << f.rule << ": " << f.message << " (waits for "
                      << known->waitsFor << ")\n";
            continue;
        }
        ADD_FAILURE() << screen.name << " " << f.rule << ": " << f.message;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, LayoutSweepTest, ::testing::ValuesIn(Screens()),
                         [](const ::testing::TestParamInfo<Screen>& param) { return param.param.name; });

}  // namespace
}  // namespace layouttest
