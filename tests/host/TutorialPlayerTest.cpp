// The autoplay bot in the tutorial: it follows the hand through every step, with the gun too,
// and skips into play at the end; a second visit goes the same way.

#include "app/bot/TutorialPlayer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/bot/AutoPlayer.h"
#include "app/host/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/SaveData.h"
#include "scenes/GameSession.h"
#include "tests/support/ParamName.h"

namespace host {
namespace {

class TutorialPlayerTest : public ::testing::TestWithParam<std::uint64_t> {
protected:
    void SetUp() override {
        folder_ = testsupport::TempRoot() / ("hookfall-tutorial-bot-" + std::to_string(GetParam()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        session_ =
            std::make_unique<scenes::GameSession>(scenes::GameSession::Options{folder_.string(), GetParam()});
        bot_ = std::make_unique<AutoPlayer>(GetParam());
    }
    void TearDown() override {
        bot_.reset();
        session_.reset();
        std::filesystem::remove_all(folder_);
    }
    engine::Engine& Engine() { return session_->Engine(); }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const auto frames = static_cast<std::int64_t>(seconds * kHeadlessFramesPerSecond);
        for (std::int64_t i = 0; i < frames; ++i) {
            if (done()) return true;
            bot_->BeforeFrame(Engine());
            Engine().RunFrame(FrameDeltaMicros(frame_++));
        }
        return done();
    }
    bool InPlayScene() { return Engine().Scenes().CurrentIndex() == scenes::kPlaySceneIndex; }

    std::filesystem::path folder_;
    std::unique_ptr<scenes::GameSession> session_;
    std::unique_ptr<AutoPlayer> bot_;
    std::int64_t frame_ = 0;
};

TEST_P(TutorialPlayerTest, PlaysTheTutorialToItsEndTwiceAndSkipsIntoPlay) {
    ASSERT_TRUE(session_->Boot(std::to_string(scenes::kTutorialSceneIndex)));
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        // About 40 s of steps, a shot that may take a few tries, and the look at the end.
        ASSERT_TRUE(RunUntil([&] { return InPlayScene(); }, 120));
        const TutorialPlayer::Stats& stats = bot_->GetTutorialStats();
        EXPECT_EQ(stats.guidePresses, 5 * visit);
        EXPECT_GE(stats.gunShots, visit);
        EXPECT_EQ(stats.skips, visit);
        ASSERT_TRUE(Engine().Scenes().Load(scenes::kTutorialSceneIndex));
        RunUntil([&] { return !InPlayScene(); }, 1);
    }
    // Nothing of the tutorial was missing or out of range (the test host has no sound files).
    for (const auto& line : Engine().Logger().Lines()) {
        if (line.text.rfind("Audio clip not found", 0) == 0) continue;
        EXPECT_NE(line.level, engine::LogLevel::Warning) << line.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TutorialPlayerTest, ::testing::Values(1u, 2u, 3u),
                         testsupport::ByValue{"Seed"});

}  // namespace
}  // namespace host
