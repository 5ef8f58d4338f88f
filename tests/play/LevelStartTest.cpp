// The play scene from its wake-up to the count-in.

#include <set>
#include <string>

#include "engine/services/PreferenceService.h"
#include "engine/ui/Button.h"
#include "game/frontend/TutorialOffer.h"
#include "tests/play/PlaySceneFixture.h"
#include "tests/support/ParamName.h"

namespace playtest {
namespace {

// The parameter is the level the saved game stands at when the scene opens.
class LevelStartTest : public PlaySceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelStartTest, TheStartPanelShowsTheLevelAndItsTargetWhileNothingMoves) {
    const int level = GetParam();
    Boot(level);
    game::Game_Controllers& gc = *Controller();

    EXPECT_TRUE(gc.StartGame->ActiveSelf());
    EXPECT_EQ(TextOf(gc.LevelUpText), std::to_string(level));
    EXPECT_EQ(gc.BalltoCatch, level + 2);
    // The number of balls is random, one of two values. Level 1 asks for 3 catches out of 4 or 5
    // balls, which leaves 1 or 2 that may be missed.
    EXPECT_TRUE(gc.TotalBalls == level + 3 || gc.TotalBalls == level + 4) << gc.TotalBalls;
    EXPECT_EQ(gc.BallsToMiss, gc.TotalBalls - gc.BalltoCatch);
    EXPECT_EQ(TextOf(gc.BallCounterText),
              std::to_string(level + 2) + " OUT OF " + std::to_string(gc.TotalBalls));
    EXPECT_EQ(LogCount("Start Call Hua aur Game over =False"), 1);

    const engine::Vec3 ballAt = gc.ball->transform().Position();
    // Frames keep running for three seconds with time at scale 0. The ball's position is then
    // compared exactly, because a waiting ball must not drift at all.
    RunSeconds(3);
    EXPECT_EQ(Engine().Time().timeScale, 0.0f);
    EXPECT_EQ(gc.ball->transform().Position(), ballAt);
    EXPECT_TRUE(Kinematic(gc.ball));
    EXPECT_EQ(Manager().BallMissed, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelStartTest, ::testing::Values(1, 3, 10), testsupport::ByValue{"Level"});

// The parameter is true for the way through the main menu and false for a run that opens the play
// scene directly.
class FirstFrameStartTest : public PlaySceneTest, public ::testing::WithParamInterface<bool> {};

// A START press on the play scene's very first frame (a quick player on the first drawn frame,
// a recording's first event) starts the count-in: the scene's objects start before input
// reaches them, so their Start() does not undo it. At the first frame of a run and on the first
// frame after the menu's PLAY.
TEST_P(FirstFrameStartTest, AStartPressOnTheScenesFirstFrameStartsTheCountIn) {
    StartSession(1);
    // The play scene's wake-up reads the save file, so the record has to be on disk before the
    // scene boots.
    game::SaveLoad::SaveProgress();
    const bool throughTheMenu = GetParam();
    ASSERT_TRUE(session_->Boot(throughTheMenu ? "MainMenu" : "GamePlay"));
    if (throughTheMenu) {
        Frame();
        // A player who has answered the new game's tutorial offer before: PLAY plays at once.
        Engine().Service<engine::PreferenceService>().Store().SetInt(
            game::tutorial_offer::kKey, static_cast<int>(game::tutorial_offer::Answer::Declined));
        Press("PlayButton");
        // Looked up without running another frame: the play scene is current but has not had its
        // first frame yet, which is the moment this test is about.
        ASSERT_EQ(Engine().Scenes().CurrentName(), "GamePlay");
    }
    const engine::Vec2 at = ControlAt("StartButton");
    // Down and up both go in before the frame runs, so the scene's first frame receives the whole
    // press. A frame in between would let the objects start first and hide a wrong order.
    Input().PointerDownWorld(1, at);
    Input().PointerUpWorld(1, at);
    Frame();
    EXPECT_FALSE(Controller()->StartGame->ActiveSelf());
    EXPECT_EQ(Engine().Time().timeScale, 1.0f);
    // A little longer than the 1.2 seconds of the count-in.
    RunSeconds(1.3);
    EXPECT_FALSE(Kinematic(Controller()->ball));  // the count-in ended and the ball falls
}

INSTANTIATE_TEST_SUITE_P(Scenes, FirstFrameStartTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "AfterThePlayButton" : "AtTheFirstFrame");
                         });

TEST_F(PlaySceneTest, OnLevelOneTheBallWaitsAtItsParkingPlace) {
    Boot(1);
    const engine::Vec3 at = Controller()->ball->transform().Position();
    // The scene's parking place, in sight under the heads-up row, above the first lane.
    EXPECT_FLOAT_EQ(at.x, 1.25f);
    EXPECT_FLOAT_EQ(at.y, Controller()->BallParking.y);
    EXPECT_LT(at.y + 0.25f, 2.84f);
    EXPECT_TRUE(Controller()->InstantiatedBalls.empty());
}

TEST_F(PlaySceneTest, OnLaterLevelsTheBallWaitsAtADropPoint) {
    Boot(4);
    game::Game_Controllers& gc = *Controller();
    EXPECT_EQ(gc.InstantiatedBalls.size(), 3u);
    const engine::Vec3 at = gc.ball->transform().Position();
    // The drop point is picked at random, so the ball may be on any of them, but it must match one
    // exactly.
    bool onDropPoint = false;
    for (const engine::ObjectRef& point : gc.StoneSpawn)
        onDropPoint = onDropPoint || point->transform().Position() == at;
    EXPECT_TRUE(onDropPoint);
    // The manager's prev holds the index of the drop point that was used, so it has to lead back
    // to the ball's position.
    EXPECT_EQ(gc.StoneSpawn[static_cast<std::size_t>(Manager().prev)]->transform().Position(), at);
}

TEST_F(PlaySceneTest, TheTargetLineOfLevelThreeReadsFiveOutOfSixOrSeven) {
    std::set<std::string> lines;
    // Each seed draws its own total, and the set keeps the distinct lines. Twelve fixed seeds are
    // enough for both totals, 6 and 7, to turn up, and a third line would fail the comparison. The
    // 5 is level 3's target, 3 + 2.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        Boot(3, seed);
        lines.insert(TextOf(Controller()->BallCounterText));
        // Ends this session before the next seed boots its own.
        session_.reset();
    }
    EXPECT_EQ(lines, (std::set<std::string>{"5 OUT OF 6", "5 OUT OF 7"}));
}

TEST_F(PlaySceneTest, TheWakeUpStartsFromTheSaveFileNotFromUnsavedChanges) {
    // The session is built by hand because the test has to change the save data between writing
    // the file and booting the scene.
    session_ = std::make_unique<scenes::GameSession>(scenes::GameSession::Options{folder_.string(), 1});
    Save().Level = 4;
    game::SaveLoad::SaveProgress();
    Save().Level = 9;  // changed in memory only
    Save().Coins = 5000;
    ASSERT_TRUE(session_->Boot("GamePlay"));
    Frame();
    EXPECT_EQ(Save().Level, 4);
    EXPECT_EQ(TextOf(Controller()->LevelUpText), "4");
    // The 5000 was never written, so the 100 coins of the saved record come back.
    EXPECT_EQ(Save().Coins, 100);
}

TEST_F(PlaySceneTest, TheCountInTakesOnePointTwoSecondsBeforeTheBallFalls) {
    Boot(1);
    game::Game_Controllers& gc = *Controller();
    // Counts the tools whose button is enabled, each adding 1. It looks them up on every call, so
    // the same lambda serves before, during and after the count-in.
    auto toolsEnabled = [&gc] {
        int enabled = 0;
        for (const engine::ObjectRef& tool : gc.tools)
            enabled += testsupport::MustHave<engine::Button>(tool, "tool's Button").enabled;
        return enabled;
    };
    EXPECT_EQ(toolsEnabled(), 0);

    Press("StartButton");
    EXPECT_FALSE(gc.StartGame->ActiveSelf());
    EXPECT_EQ(Engine().Time().timeScale, 1.0f);

    // Stops just short of the 1.2 seconds. The 0.06 added further down makes 1.22, so the two
    // groups of checks pin the end of the count-in between those times.
    RunSeconds(1.16);
    EXPECT_TRUE(Kinematic(gc.ball));
    EXPECT_FLOAT_EQ(gc.ball->transform().Position().y, gc.BallParking.y);
    EXPECT_EQ(toolsEnabled(), 0);

    RunSeconds(0.06);
    EXPECT_FALSE(Kinematic(gc.ball));
    // The tools become usable at the same moment as the ball is released, not when START is
    // pressed.
    EXPECT_EQ(toolsEnabled(), 4);
    RunSeconds(0.2);
    EXPECT_LT(gc.ball->transform().Position().y, 5.2f);

    // The level step runs from the count-in on.
    EXPECT_EQ(TextOf(gc.BallShowTxt), "0/3");
    EXPECT_EQ(TextOf(gc.levelup), "1");
    EXPECT_EQ(TextOf(gc.coins), "100");
    EXPECT_EQ(TextOf(gc.EnergyTxt), "5");
}

TEST_F(PlaySceneTest, TheHeadsUpTextsShowTheToolTimesInShortestForm) {
    // One time has a fraction and two are whole, to show both forms: 12.5 reads "12.5%" and 10
    // reads "10%", without trailing zeros.
    Boot(2, 1, [](game::SaveData& save) {
        save.FreezeTime = 12.5f;
        save.DeaccelerationTime = 10;
        save.NetCollectorTime = 5;
        save.FreezeCoins = 300;
        save.GunCoins = 700;
        save.HookRepairCoins = 150;
    });
    game::Game_Controllers& gc = *Controller();
    // The prices are already on the buttons while the start panel is up. The tool times are read
    // only after the level has started, because the level step runs from the count-in on.
    EXPECT_EQ(TextOf(gc.FreezeText), "300");
    EXPECT_EQ(TextOf(gc.GunText), "700");
    EXPECT_EQ(TextOf(gc.HookRepairText), "150");
    EXPECT_EQ(TextOf(gc.DeaccelerationText), "100");
    EXPECT_EQ(TextOf(gc.NetCollectorText), "100");
    StartLevel();
    EXPECT_EQ(TextOf(gc.freezePercent), "12.5%");
    EXPECT_EQ(TextOf(gc.deaccPercent), "10%");
    EXPECT_EQ(TextOf(gc.netPercent), "5%");
}

// One row per state of the small ball: hidden, shown but held in place, or shown and falling.
struct SmallBallCase {
    int level;
    bool shown;
    bool falls;
};

class SmallBallTest : public PlaySceneTest, public ::testing::WithParamInterface<SmallBallCase> {};

TEST_P(SmallBallTest, TheSmallBallIsShownFromLevelSixteenAndReleasedFromSeventeen) {
    const SmallBallCase c = GetParam();
    Boot(c.level);
    game::Game_Controllers& gc = *Controller();
    EXPECT_EQ(gc.SmallBall->ActiveSelf(), c.shown);
    // Taken before the level starts, as the height the fall is measured from.
    const float startY = gc.SmallBall->transform().Position().y;
    StartLevel();
    RunSeconds(0.5);
    EXPECT_EQ(Kinematic(gc.SmallBall), !c.falls);
    // The height is compared only for a visible ball. The comparison must equal c.falls, so it
    // checks both ways: on level 17 the ball must have dropped more than 0.1 in half a second, and
    // on level 16 it must not have.
    if (c.shown) {
        EXPECT_EQ(gc.SmallBall->transform().Position().y < startY - 0.1f, c.falls);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SmallBallTest,
                         ::testing::Values(SmallBallCase{15, false, false}, SmallBallCase{16, true, false},
                                           SmallBallCase{17, true, true}),
                         [](const ::testing::TestParamInfo<SmallBallCase>& p) {
                             return "Level" + std::to_string(p.param.level);
                         });

}  // namespace
}  // namespace playtest
