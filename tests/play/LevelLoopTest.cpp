// The level loop played through the controls: catches, misses, completions and losses.

#include <string>

#include "engine/ads/AdService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Slider.h"
#include "tests/play/PlaySceneFixture.h"
#include "tests/support/ParamName.h"

namespace playtest {
namespace {

// Compares axis by axis within 1e-4, so float rounding in a moved transform does not fail a test
// and a failure names the axis that is off.
void ExpectSamePlace(engine::Vec3 a, engine::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// One row: whether the hook control is held down, and what the two counters must read once the
// first ball is decided. The loop stops at that first decision, so exactly one of caught and
// missed is 1 in a row.
struct HookCase {
    const char* name;
    bool holdHook;
    int caught;
    int missed;
};

class FirstBallTest : public PlaySceneTest, public ::testing::WithParamInterface<HookCase> {};

// Level 1's first ball drops from its parking place straight into the hook's lane.
TEST_P(FirstBallTest, AHeldHookCatchesTheBallAndAnIdleOneLetsItFall) {
    const HookCase c = GetParam();
    Boot(1);
    StartLevel();
    if (c.holdHook) Hold("HookButton");
    // Ends on the first frame that moves either counter off zero, before a second ball can change
    // the result. If no ball is decided within 200 frames, both counters stay 0 and the checks
    // below fail instead of the test hanging.
    for (int i = 0; i < 200 && Manager().BallCounter + Manager().BallMissed == 0; ++i) Frame();
    EXPECT_EQ(Manager().BallCounter, c.caught);
    EXPECT_EQ(Manager().BallMissed, c.missed);
}

INSTANTIATE_TEST_SUITE_P(Hook, FirstBallTest,
                         ::testing::Values(HookCase{"Held", true, 1, 0}, HookCase{"Idle", false, 0, 1}),
                         [](const ::testing::TestParamInfo<HookCase>& p) { return p.param.name; });

TEST_F(PlaySceneTest, ThePushBarShovesABallOnTheLeftIntoTheHooksReach) {
    Boot(1);
    StartLevel();
    // A ball re-entering on the leftmost lane, beyond the hook's reach.
    engine::GameObject& ball = *Controller()->ball;
    ball.transform().SetPosition({-1.6f, 4.4f, 100});
    EXPECT_TRUE(PlayUntilCaughtOrMissed());
    EXPECT_EQ(LogCount("azab"), 1);
}

TEST_F(PlaySceneTest, LevelOneIsCompletedAtTheThirdCatch) {
    Boot(1);
    StartLevel();
    game::Game_Controllers& gc = *Controller();

    // Two catches: the progress shows them.
    while (Manager().BallCounter < 2 && !Manager().Over) PlayFrame();
    LetGo();
    // Level 1 asks for level + 2 = 3 catches, so two catches read "2/3" and the slider holds the
    // same fraction.
    EXPECT_EQ(TextOf(gc.BallShowTxt), "2/3");
    EXPECT_FLOAT_EQ(testsupport::Must(gc.slider, "progress slider").Value(), 2.0f / 3.0f);

    ASSERT_TRUE(PlayUntilComplete());
    EXPECT_EQ(Engine().Time().timeScale, 0.0f);
    EXPECT_EQ(gc.LevelUp->transform().localScale, (engine::Vec3{1, 1, 1}));
    // The panel names the level just finished while the heads-up row has already moved on:
    // completing level 1 leaves "1" on the panel, "2" as the current level and "0/4" as progress,
    // because level 2 asks for 2 + 2 catches.
    EXPECT_EQ(TextOf(gc.LevelCompleteText), "1");
    EXPECT_EQ(TextOf(gc.BallShowTxt), "0/4");
    EXPECT_EQ(testsupport::Must(gc.slider, "progress slider").Value(), 0.0f);
    EXPECT_EQ(TextOf(gc.levelup), "2");
    EXPECT_EQ(LogCount("Level Up"), 1);
    EXPECT_EQ(Manager().BallCounter, 0);
    EXPECT_EQ(Manager().BallMissed, 0);

    // Three catches paid 10 coins each; the completion was saved at once.
    const game::SaveData saved = SavedRecord();
    EXPECT_EQ(saved.Level, 2);
    // A new save starts with 100 coins, so 100 + 3 * 10 = 130.
    EXPECT_EQ(saved.Coins, 130);
    EXPECT_EQ(saved.LevelCount, 1);
    EXPECT_EQ(saved.SpecialCount, 1);
    EXPECT_EQ(TextOf(gc.coins), "130");
}

TEST_F(PlaySceneTest, ContinuingPutsTheBarsAtTheirPresetsInTurnAndShowsTheNextTarget) {
    Boot(1);
    game::Game_Controllers& gc = *Controller();
    // Four rounds, one more than there are presets, so the last round shows that the bars return
    // to the first preset.
    for (int completion = 0; completion < 4; ++completion) {
        StartLevel();
        ASSERT_TRUE(PlayUntilComplete()) << "completion " << completion;
        Press("ContinueButton");

        // Completions 0, 1, 2, 3 give presets 0, 1, 2, 0.
        const std::size_t preset = static_cast<std::size_t>(completion % 3);
        ExpectSamePlace(gc.sidebar->transform().Position(),
                        gc.SideBarPosition[preset]->transform().Position());
        ExpectSamePlace(gc.pushbar->transform().Position(),
                        gc.PushBarPosition[preset]->transform().Position());
        // The bars grew from their scene size by 0.01 per completion, flat in depth.
        const float grown = 1.0f + 0.01f * static_cast<float>(completion + 1);
        EXPECT_NEAR(gc.sidebar->transform().localScale.x, grown, 1e-4f);
        EXPECT_EQ(gc.pushbar->transform().localScale.z, 0.0f);

        // Completion 0 finishes level 1, so the panel now announces level 2: "4 OUT OF 5" or "4
        // OUT OF 6". The total of balls is drawn at random from two values, hence the two accepted
        // lines.
        const int level = completion + 2;
        EXPECT_FALSE(gc.LevelUp->ActiveSelf());
        EXPECT_TRUE(gc.StartGame->ActiveSelf());
        EXPECT_EQ(TextOf(gc.LevelUpText), std::to_string(level));
        const std::string line = TextOf(gc.BallCounterText);
        EXPECT_TRUE(line == std::to_string(level + 2) + " OUT OF " + std::to_string(level + 3) ||
                    line == std::to_string(level + 2) + " OUT OF " + std::to_string(level + 4))
            << line;
        // The next level waits like a first one: ball held by its kinematic body, time at scale 0
        // until START. Here the ball is back at its parking place even on later levels, whereas a
        // scene booted at a later level puts it on a drop point.
        EXPECT_TRUE(Kinematic(gc.ball));
        EXPECT_EQ(gc.ball->transform().localPosition, gc.BallParking);
        EXPECT_EQ(Engine().Time().timeScale, 0.0f);
    }
}

TEST_F(PlaySceneTest, TheFourthCompletionShowsAFullScreenAdvertisement) {
    Boot(1);
    auto* ads = Engine().Service<engine::AdService>().TestProvider();
    ASSERT_NE(ads, nullptr);
    // Four completions by the catch count: the special ball's would leave the counter alone.
    Controller()->SpecialBall = {};
    for (int completion = 1; completion <= 4; ++completion) {
        // Checked before each of the four completions, so an advertisement that comes one level
        // early fails here and names the round.
        EXPECT_FALSE(ads->Overlay().has_value()) << "before completion " << completion;
        StartLevel();
        ASSERT_TRUE(PlayUntilComplete()) << "completion " << completion;
        Frame();
        // After the fourth completion the panel is left alone, so the overlay is examined before
        // any further control is pressed.
        if (completion < 4) Press("ContinueButton");
    }
    for (const auto& l : Engine().Logger().Lines()) std::cerr << l.text << "\n";
    ASSERT_TRUE(ads->Overlay().has_value());
    EXPECT_EQ(ads->Overlay()->kind, engine::AdKind::Interstitial);
    // The counter is back at zero once the advertisement is up, so the next one has to be earned
    // by a new run of completions.
    EXPECT_EQ(Controller()->adInt, 0);
}

TEST_F(PlaySceneTest, ACaughtCountThatStepsOverTheTargetStillCompletesTheLevel) {
    Boot(1);
    StartLevel();
    // A full net can count several balls between two level steps.
    Manager().BallCounter = 4;
    // The target is 3, so a count of 4 would slip past a test for equality. This one frame must
    // already raise the level, clear the count and write the save file.
    Frame();
    EXPECT_EQ(Save().Level, 2);
    EXPECT_EQ(Manager().BallCounter, 0);
    EXPECT_EQ(SavedRecord().Level, 2);
    RunSeconds(0.6);
    EXPECT_TRUE(Controller()->LevelUp->ActiveSelf());
    EXPECT_EQ(TextOf(Controller()->LevelCompleteText), "1");
}

// One row: the bar size in the save before the completion, the scale both bars must have after it,
// and whether the limit message is logged. The saved size decides whether the bars grow, but not
// what they grow from.
struct BarCase {
    const char* name;
    float savedSize;
    float scaleAfter;
    bool limitLogged;
};

class BarGrowthTest : public PlaySceneTest, public ::testing::WithParamInterface<BarCase> {};

// The growth starts from the bar's scale in the scene; the limit tests the saved size.
TEST_P(BarGrowthTest, TheBarsGrowAtACompletionUntilTheSavedSizePassesTheLimit) {
    const BarCase c = GetParam();
    // The third argument edits the save data the scene starts from; the one before it is the
    // random seed.
    Boot(1, 1, [&c](game::SaveData& save) { save.SideBarSize = c.savedSize; });
    StartLevel();
    Manager().BallCounter = 3;  // the third catch, as the ball counts it
    Frame();
    game::Game_Controllers& gc = *Controller();
    EXPECT_FLOAT_EQ(gc.sidebar->transform().localScale.x, c.scaleAfter);
    EXPECT_FLOAT_EQ(gc.pushbar->transform().localScale.y, c.scaleAfter);
    EXPECT_EQ(LogCount("size limit end"), c.limitLogged ? 1 : 0);
    // A growth overwrites the saved size with the bar's new scale, even when that is smaller: a
    // saved 1.2 becomes 1.0 + 0.01 = 1.01. Past the limit nothing grows, and the saved 1.21 stays
    // as it was.
    EXPECT_FLOAT_EQ(SavedRecord().SideBarSize, c.limitLogged ? c.savedSize : c.scaleAfter);
}

// A saved size of exactly 1.2 still grows and 1.21 does not, so the limit itself is still allowed.
INSTANTIATE_TEST_SUITE_P(Sizes, BarGrowthTest,
                         ::testing::Values(BarCase{"FirstGrowth", 0.0f, 1.01f, false},
                                           BarCase{"AtTheLimit", 1.2f, 1.01f, false},
                                           BarCase{"PastTheLimit", 1.21f, 1.0f, true}),
                         testsupport::ByName{});

// The parameter is the level to lose.
class LossTest : public PlaySceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(LossTest, TheLevelIsLostAtLevelPlusOneMissesAndTheGameOverStepsRunOnce) {
    const int level = GetParam();
    Boot(level);
    StartLevel();
    game::Game_Controllers& gc = *Controller();

    // An idle player: every ball reaches the bottom wall.
    int missesBeforeLoss = 0;
    for (int i = 0; i < 3000 && !Manager().Over; ++i) {
        Frame();
        // Keeps the highest miss count seen at the end of a frame in which the game was still on.
        // On level 1 it must reach 2, which means the loss is declared on a later frame than the
        // one that counts the deciding miss.
        if (!Manager().Over) missesBeforeLoss = std::max(missesBeforeLoss, Manager().BallMissed);
    }
    ASSERT_TRUE(Manager().Over);
    EXPECT_EQ(missesBeforeLoss, level + 1);
    const std::string miss = std::to_string(level + 1);
    // Both numbers in the message are level + 1: level 1 logs "Level Miss2Ball Missed2".
    EXPECT_EQ(LogCount("Level Miss" + miss + "Ball Missed" + miss), 1);
    EXPECT_EQ(LogCount("Level Down"), 1);

    // Plays on well past the loss, so game-over steps that ran again on a later frame would push
    // the log count above 1.
    RunSeconds(3);
    EXPECT_EQ(LogCount("game over"), 1);
    EXPECT_EQ(Engine().Time().timeScale, 0.0f);
    EXPECT_TRUE(gc.GameOverPanel->ActiveSelf());
    const engine::GameObject* message = testsupport::Must(gc.GameOverPanel, "game-over panel").Child(0);
    EXPECT_EQ(testsupport::MustHave<engine::Text>(message, "game-over message").text, "YOU MISSED THE BALL");
    EXPECT_EQ(Save().Level, level);
    // The loss costs one of the five energy a new save holds and is written to the file, while the
    // level stays where it was.
    EXPECT_EQ(SavedRecord().Energy, 4);
}

INSTANTIATE_TEST_SUITE_P(Levels, LossTest, ::testing::Values(1, 3), testsupport::ByValue{"Level"});

TEST_F(PlaySceneTest, RetryAfterAGameOverStartsTheLevelAfresh) {
    Boot(2);
    StartLevel();
    for (int i = 0; i < 3000 && !Manager().Over; ++i) Frame();
    ASSERT_TRUE(Manager().Over);
    RunSeconds(1.5);  // the retry control slides in while the game stands still
    auto& physics = Engine().Service<engine::PhysicsWorld>();
    // The physics world is an engine service and outlives the scene, so a weakened pull would
    // carry over into the next try. The check for -5 below shows that the restart puts it back.
    physics.SetGravity({0, -0.2f});  // as a de-acceleration still running would leave it

    Press("RetryButton");
    // The retry has set the game going again before the new scene starts.
    EXPECT_EQ(Engine().Time().timeScale, 1.0f);
    EXPECT_FALSE(Manager().Over);
    EXPECT_EQ(Manager().BallMissed, 0);
    EXPECT_EQ(Manager().BallCounter, 0);

    // The new scene starts on this frame. Ask Controller() again from here on, since a reference
    // taken before the retry belongs to the scene that was replaced.
    Frame();
    EXPECT_EQ(Engine().Scenes().CurrentName(), "GamePlay");
    ASSERT_NE(Controller(), nullptr);
    EXPECT_TRUE(Controller()->StartGame->ActiveSelf());
    EXPECT_EQ(TextOf(Controller()->LevelUpText), "2");
    // Still 4: the game over took one energy and the retry takes no second one.
    EXPECT_EQ(Save().Energy, 4);
    EXPECT_EQ(Engine().Time().timeScale, 0.0f);
    EXPECT_FLOAT_EQ(physics.Gravity().y, -5.0f);
    // The surviving music object goes on alone.
    int music = 0;
    // Adds 1 for each object of that name. A total of 2 would mean the reloaded scene's own music
    // object stayed beside the one carried over.
    Engine().Objects().ForEachObject([&music](const engine::GameObject& o) { music += o.name == "BgMusic"; });
    EXPECT_EQ(music, 1);
}

TEST_F(PlaySceneTest, TheMenuControlsOpenTheMainMenu) {
    Boot(1);
    StartLevel();
    Press("HomeButton");
    EXPECT_EQ(Engine().Time().timeScale, 1.0f);
    EXPECT_EQ(Engine().Scenes().CurrentName(), "MainMenu");
}

TEST_F(PlaySceneTest, TheGameOverPanelsMenuControlOpensTheMainMenu) {
    Boot(1);
    StartLevel();
    for (int i = 0; i < 3000 && !Manager().Over; ++i) Frame();
    RunSeconds(1.5);
    Press("MenuButton");
    // The game over left time at scale 0. Without this reset the menu would open in a world that
    // stands still.
    EXPECT_EQ(Engine().Time().timeScale, 1.0f);
    EXPECT_EQ(Engine().Scenes().CurrentName(), "MainMenu");
}

TEST_F(PlaySceneTest, QuittingDestroysTheObjectsOfTheBallPool) {
    Boot(1);
    game::Game_Controllers& gc = *Controller();
    // A copy of the reference, kept so that the ball can be asked after the shutdown whether it
    // still exists.
    engine::ObjectRef ball = gc.ball;
    // The pool must hold something first, or finding it empty afterwards would prove nothing.
    ASSERT_FALSE(gc.BallPool.empty());
    Engine().Shutdown();
    EXPECT_TRUE(gc.BallPool.empty());
    EXPECT_FALSE(ball.Alive());
}

struct SmallBallAtCompletionCase {
    int level;
    bool shownAfter;
};

class SmallBallAtCompletionTest : public PlaySceneTest,
                                  public ::testing::WithParamInterface<SmallBallAtCompletionCase> {};

// The gun can take the small ball out of the field; completing level 17 brings it back.
TEST_P(SmallBallAtCompletionTest, OnlyCompletingLevelSeventeenShowsTheSmallBall) {
    const auto& c = GetParam();
    Boot(c.level);
    StartLevel();
    // Hidden beforehand, so if it is showing after the completion, the completion itself brought
    // it back.
    Controller()->SmallBall->SetActive(false);
    // Sets the count straight to the level's target, for example 17 + 2 = 19, so that one frame
    // completes the level.
    Manager().BallCounter = c.level + 2;
    Frame();
    EXPECT_EQ(Save().Level, c.level + 1);
    EXPECT_EQ(Controller()->SmallBall->ActiveSelf(), c.shownAfter);
}

INSTANTIATE_TEST_SUITE_P(Levels, SmallBallAtCompletionTest,
                         ::testing::Values(SmallBallAtCompletionCase{16, false},
                                           SmallBallAtCompletionCase{17, true}),
                         [](const auto& p) { return "Level" + std::to_string(p.param.level); });

}  // namespace
}  // namespace playtest
