#include "tests/play/PlaySceneFixture.h"

namespace playtest {
namespace {

// The catch that completes a level can be the net's: the ball then still lies in the net when
// the next level starts. It must start that level as a fresh ball, not be released inside the
// net by the count-in and counted and paid a second time.
TEST_F(PlaySceneTest, ABallInTheNetWhenTheLevelCompletesIsNotCountedAgainInTheNextLevel) {
    Boot(1, 1, [](game::SaveData& save) { save.Coins = 100; });
    game::Game_Controllers& gc = *Controller();
    StartLevel();
    Manager().BallCounter = 2;  // one short of level 1's three
    Press("NetButton");
    for (int i = 0; i < 400 && LogCount("Level Up") == 0; ++i) Frame();
    ASSERT_EQ(LogCount("Level Up"), 1) << "the ball never fell into the net";
    EXPECT_EQ(Save().Coins, 10);  // 100 for the net, 10 for the catch
    RunSeconds(0.6);
    Press("ContinueButton");
    StartLevel();
    RunSeconds(1.0);

    engine::GameObject& ball = testsupport::Must(gc.ball.Get(), "ball");
    engine::GameObject& net = testsupport::Must(gc.net.Get(), "net");
    EXPECT_NE(ball.transform().Parent(), &net.transform());
    EXPECT_TRUE(gc.NetBalls.empty());
    EXPECT_EQ(Manager().BallCounter, 0);
    EXPECT_EQ(Save().Coins, 10);
    EXPECT_EQ(Save().Level, 2);
}

}  // namespace
}  // namespace playtest
