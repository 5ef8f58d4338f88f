// A level left alone is lost: START and then no input at all, every level from 1 to 60 must end
// in a game over within a bound of game time. A level that could no longer be lost (a miss
// counted twice stepping over the limit, a ball fallen out of the field uncounted) stalls here.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/play/PlaySceneFixture.h"

namespace {

constexpr int kLastLevel = 60;
// A ball falls from its re-entry place to the bottom wall in about two seconds; a slower or a
// wind may stretch a fall, but no fall of an untouched ball lasts ten.
constexpr double kSecondsPerMiss = 10.0;
constexpr double kSecondsToSpare = 30.0;

class NoInputSweepTest : public playtest::PlaySceneTest, public ::testing::WithParamInterface<int> {
protected:
    // Each level as a first visit: no session, save file or transient state of the last one.
    void FreshGame() {
        session_.reset();
        game::GameManager::ResetForTests();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
};

TEST_P(NoInputSweepTest, EveryLevelLeftAloneEndsInAGameOver) {
    for (int level = 1; level <= kLastLevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        FreshGame();
        Boot(level, static_cast<std::uint64_t>(GetParam()));
        Press("StartButton");
        const double bound = kSecondsToSpare + kSecondsPerMiss * (level + 1);
        const int frames = static_cast<int>(bound * 1e6 / playtest::kFrameUs);
        int frame = 0;
        while (frame < frames && !Manager().Over) {
            Frame();
            ++frame;
        }
        ASSERT_TRUE(Manager().Over) << "no game over after " << bound
                                    << " s of game time: " << Manager().BallMissed
                                    << " missed against a limit of " << level + 1;
        EXPECT_TRUE(Controller()->GameOverPanel->ActiveSelf());
        EXPECT_EQ(Save().Level, level) << "a level left alone was completed";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, NoInputSweepTest, ::testing::Values(1, 5, 9),
                         [](const auto& p) { return "seed" + std::to_string(p.param); });

}  // namespace
