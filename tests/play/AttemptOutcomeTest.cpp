// How an attempt at a level ends: a loss is final and fires at or above its limit, both causes
// of a loss leave a fresh attempt behind, a decided attempt takes no catch, and a hook catch is
// paid once and never left seated across a level-up or a leave.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "game/field/BallWork.h"
#include "game/field/Hook_Health.h"
#include "game/field/ParkingPlaces.h"
#include "game/field/SpecialBall.h"
#include "tests/play/PlaySceneFixture.h"

namespace playtest {
namespace {

using engine::Collision;
using engine::GameObject;
using game::SaveData;

class AttemptOutcomeTest : public PlaySceneTest {
protected:
    // The hook held down and the ball put into its head: seated within the step.
    void CatchOnTheHook() {
        game::Game_Controllers& gc = *Controller();
        Hold("HookButton");
        RunSeconds(0.1);
        gc.ball->transform().SetPosition(gc.HookRound->transform().Position());
        Frame();
        ASSERT_NE(gc.ball->transform().Parent(), nullptr) << "the ball is not seated on the hook";
        Release("HookButton");
    }
    // A stone against the hook's head, as the physics step reports it.
    void StoneHitsTheHook() {
        GameObject& stone = Engine().Objects().Create("TestStone");
        stone.tag = "stone";
        testsupport::Must(game::Hook_Health::instance.Get(), "Hook_Health")
            .OnCollisionEnter(Collision{&stone});
        Engine().Objects().Destroy(stone);
    }
    void BreakTheHook() {
        StoneHitsTheHook();
        ASSERT_TRUE(LogCount("Hook Health zero") == 1);
    }
    static void OneHitFromBreaking(SaveData& save) {
        save.Health = 0.2f;
        save.Hookhealth = 1;
        save.Energy = 5;
    }
    void Touch(GameObject& ball, GameObject& other) {
        testsupport::Must(ball.GetComponent<game::BallWork>(), "BallWork")
            .OnCollisionEnter(Collision{&other});
    }
};

// The misses may step over the limit (several falls between two steps): the level is lost all
// the same.
TEST_F(AttemptOutcomeTest, MissesAboveTheLimitLoseTheLevel) {
    Boot(5);
    StartLevel();
    Manager().BallMissed = 6 + 3;  // the limit is the level plus one
    Frame();
    EXPECT_TRUE(Manager().Over);
    EXPECT_TRUE(Controller()->GameOverPanel->ActiveSelf());
    EXPECT_EQ(Save().Energy, 4);
}

// Both causes end in the same game over: MENU then PLAY opens the next attempt at 0 caught.
struct LossCase {
    const char* name;
    bool byBrokenHook;
};

std::ostream& operator<<(std::ostream& os, const LossCase& c) {
    return os << c.name;
}

class AttemptLossTest : public AttemptOutcomeTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(AttemptLossTest, TheNextAttemptStartsClean) {
    Boot(5, 1, OneHitFromBreaking);
    StartLevel();
    Manager().BallCounter = 1;
    Manager().BallMissed = 2;
    if (GetParam().byBrokenHook) {
        BreakTheHook();
    } else {
        Manager().BallMissed = 6;
        Frame();
    }
    EXPECT_TRUE(Manager().Over);
    RunSeconds(0.6);
    Controller()->Menu();
    Frame();
    EXPECT_EQ(Manager().BallCounter, 0);
    EXPECT_EQ(Manager().BallMissed, 0);
    EXPECT_FALSE(Manager().Over);
}

INSTANTIATE_TEST_SUITE_P(Causes, AttemptLossTest,
                         ::testing::Values(LossCase{"Misses", false}, LossCase{"BrokenHook", true}),
                         [](const auto& p) { return std::string(p.param.name); });

// In the 0.49 s before the game stops, nothing else wins, loses or charges.
TEST_F(AttemptOutcomeTest, ANetCatchAfterALossDoesNotCompleteTheLevel) {
    Boot(1);
    StartLevel();
    Manager().BallCounter = 2;  // one short of level 1's three
    Manager().BallMissed = 2;
    Frame();
    ASSERT_TRUE(Manager().Over);
    const int coins = Save().Coins;
    Touch(*Controller()->ball, *Controller()->net);
    RunSeconds(0.6);
    EXPECT_EQ(Save().Level, 1);
    EXPECT_EQ(SavedRecord().Level, 1);
    EXPECT_FALSE(Controller()->LevelUp->ActiveSelf());
    EXPECT_EQ(Save().Coins, coins);
}

TEST_F(AttemptOutcomeTest, MissesReachingTheLimitAfterAHookBreakRunNoSecondGameOver) {
    Boot(5, 1, OneHitFromBreaking);
    StartLevel();
    BreakTheHook();
    EXPECT_EQ(Save().Energy, 3);  // two for a broken hook
    Manager().BallMissed = 6;
    RunSeconds(0.6);
    EXPECT_EQ(Save().Energy, 3);
    EXPECT_EQ(SavedRecord().Energy, 3);
    EXPECT_EQ(LogCount("game over"), 1);
}

// The special ball's completion closes the purchase window as a regular one does.
TEST_F(AttemptOutcomeTest, NothingIsBoughtBetweenASpecialBallCompletionAndTheNextCountIn) {
    Boot(5, 3, [](SaveData& save) { save.Coins = 5000; });
    StartLevel();
    game::Game_Controllers& gc = *Controller();
    GameObject& special = *gc.SpecialBall;
    special.SetActive(true);
    testsupport::Must(special.GetComponent<game::SpecialBall>(), "SpecialBall")
        .OnCollisionEnter(Collision{gc.HookRound.Get()});
    ASSERT_EQ(LogCount("ide a raha ?"), 1);
    const int coins = Save().Coins;
    for (const char* control : {"FreezeButton", "NetButton", "ExtinguisherButton"}) {
        Press(control);
        EXPECT_EQ(Save().Coins, coins) << control << " was sold after the completion";
    }
    RunSeconds(0.5);
    ASSERT_TRUE(gc.LevelUp->ActiveSelf());
    Press("ContinueButton");
    Press("StartButton");
    RunSeconds(0.5);
    Press("FreezeButton");
    EXPECT_EQ(Save().Coins, coins) << "sold during the count-in";
}

// A hook catch that completes the level is paid at the completion, once, and the ball waits at
// its parking place for the next level, not on the hook.
TEST_F(AttemptOutcomeTest, AHookCatchThatCompletesTheLevelIsPaidOnceAndLeavesTheHook) {
    Boot(1);
    StartLevel();
    game::Game_Controllers& gc = *Controller();
    Manager().BallCounter = 2;
    const int coins = Save().Coins;
    CatchOnTheHook();
    EXPECT_EQ(Save().Coins, coins + 10);
    EXPECT_EQ(SavedRecord().Coins, coins + 10);
    RunSeconds(0.6);
    ASSERT_TRUE(gc.LevelUp->ActiveSelf());
    Press("ContinueButton");
    EXPECT_EQ(gc.ball->transform().Parent(), nullptr);
    EXPECT_EQ(gc.ball->transform().localPosition, gc.BallParking);
    EXPECT_TRUE(Kinematic(gc.ball));
    Press("StartButton");
    RunSeconds(1.5);
    EXPECT_EQ(Save().Coins, coins + 10);
    EXPECT_EQ(Manager().BallCounter, 0);
}

// MENU while a catch sits on the hook: the catch stays counted for the next visit and is paid.
TEST_F(AttemptOutcomeTest, LeavingDuringASeatedCatchPaysIt) {
    Boot(3);
    StartLevel();
    const int coins = Save().Coins;
    CatchOnTheHook();
    ASSERT_EQ(Manager().BallCounter, 1);
    ASSERT_EQ(Save().Coins, coins);  // paid at the release, half a second later
    Controller()->Menu();
    Frame();
    EXPECT_EQ(Manager().BallCounter, 1);
    EXPECT_FALSE(Manager().BallCatch);
    EXPECT_EQ(Save().Coins, coins + 10);
    EXPECT_EQ(SavedRecord().Coins, coins + 10);
}

}  // namespace
}  // namespace playtest
