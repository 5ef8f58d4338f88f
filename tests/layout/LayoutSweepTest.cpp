// The layout sweep: every screen state the bot reaches, checked against the phone layout rules on
// what the player sees (controls in view and at least 88 x 88, texts at least 24 px, texts clear
// of each other and of other controls, notices clear of their values, the net seen, one control
// per label). A failure names the screen, both objects and their rectangles. The bot's own long
// walk is checked the same way, screen by screen, for what the list of screens may miss.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/bot/AutoPlayer.h"
#include "engine/ads/AdService.h"
#include "engine/ads/TestAdProvider.h"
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

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

namespace {

// Fails on each finding, naming the screen, both objects and their rectangles.
void Report(const std::string& screen, const std::vector<Finding>& findings) {
    for (const Finding& f : findings) ADD_FAILURE() << screen << " " << f.rule << ": " << f.message;
}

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
    Report(screen.name, findings);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, LayoutSweepTest, ::testing::ValuesIn(Screens()),
                         [](const ::testing::TestParamInfo<Screen>& param) { return param.param.name; });

// What the bot meets in a long session of its own, from the splash on: every screen that stays
// still for a moment (the same controls in the same places) is checked once, so a state the
// list above misses is checked too.
class BotWalkLayoutTest : public ::testing::TestWithParam<std::uint64_t> {
protected:
    void SetUp() override { folder_ = testsupport::FreshTestFolder("hookfall-layout-bot-"); }
    void TearDown() override {
        bot_.reset();
        session_.reset();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
    std::unique_ptr<scenes::GameSession> session_;
    std::unique_ptr<host::AutoPlayer> bot_;
};

// The screen as a name: its scene and what is in reach and where, veils included.
std::string StateOf(engine::Engine& engine, const std::vector<Seen>& seen) {
    std::vector<std::string> parts;
    for (const Seen& s : seen)
        if (!s.hidden && !s.behind && (s.isControl || s.veil))  // where it is, so a control sliding in is not yet still
            parts.push_back(s.name + "@" + std::to_string(static_cast<int>(s.rect.left) / 4) + "," +
                            std::to_string(static_cast<int>(s.rect.top) / 4));
        else if (!s.hidden && !s.behind &&
                 s.isText)  // a note sliding in or out by its centre (a pulse keeps it)
            parts.push_back(s.name + "~" +
                            std::to_string(static_cast<int>((s.rect.left + s.rect.right) / 8)) + "," +
                            std::to_string(static_cast<int>((s.rect.top + s.rect.bottom) / 8)));
    std::sort(parts.begin(), parts.end());
    std::string key = engine.Scenes().CurrentName();
    for (const std::string& p : parts) key += " " + p;
    return key;
}

TEST_P(BotWalkLayoutTest, EveryScreenTheBotMeetsKeepsThePhoneLayoutRules) {
    session_ = std::make_unique<scenes::GameSession>(scenes::GameSession::Options{folder_.string(), GetParam()});
    game::SaveData::Instance.Coins = 3000;  // so that it buys every tool
    game::SaveLoad::SaveProgress();
    ASSERT_TRUE(session_->Boot());
    bot_ = std::make_unique<host::AutoPlayer>(GetParam());
    engine::Engine& engine = session_->Engine();
    constexpr int kSampleFrames = 6, kStableSamples = 3;
    std::set<std::string> checked, scenes;
    std::string last;
    int stable = 0;
    for (std::int64_t frame = 0; frame < 8 * 60 * host::kHeadlessFramesPerSecond; ++frame) {
        bot_->BeforeFrame(engine);
        engine.RunFrame(host::FrameDeltaMicros(frame));
        if (frame % kSampleFrames != 0) continue;
        auto* ads = engine.FindService<engine::AdService>();
        if (ads && ads->TestProvider() && ads->TestProvider()->Overlay()) {  // an ad covers the game whole
            stable = 0;
            continue;
        }
        const std::vector<Seen> seen = SeeScreen(engine);
        const std::string state = StateOf(engine, seen);
        stable = state == last ? stable + 1 : 0;
        last = state;
        if (stable != kStableSamples || !checked.insert(state).second) continue;
        scenes.insert(engine.Scenes().CurrentName());
        std::vector<Finding> findings = CheckScreen(seen);
        for (Finding& f : CheckNotices(seen, Notices())) findings.push_back(std::move(f));
        Report("bot at " + state, findings);
    }
    // The walk went through the front end, the shop and play.
    EXPECT_GE(checked.size(), 4u);
    EXPECT_TRUE(scenes.count("MainMenu") && scenes.count("GamePlay")) << checked.size() << " screens";
}

INSTANTIATE_TEST_SUITE_P(Seeds, BotWalkLayoutTest, ::testing::Values(3u, 11u),
                         [](const ::testing::TestParamInfo<std::uint64_t>& param) {
                             return "seed" + std::to_string(param.param);
                         });

}  // namespace
}  // namespace layouttest
