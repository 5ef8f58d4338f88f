// The guide's signal rows, the skip control, the stale state a visit must not inherit, and a
// second visit.

#include "engine/core/Log.h"
#include "tests/support/ParamName.h"
#include "tests/tutorial/TutorialSceneFixture.h"

namespace tutorialtest {
namespace {

// Checks how the tutorial's guide answers signals, and how a visit begins and ends. Most tests
// raise a flag on the manager or call the guide, run a frame, and read the result from the hand's
// place, the buttons and the balls. A handled flag is lowered again, so a flag still up means its
// signal was missed. The remaining tests leave through the skip button or enter with old state in
// place, since the manager outlives the scene.
class TutorialGuideTest : public TutorialSceneTest {};

TEST_F(TutorialGuideTest, APushRequestThenTheFreezeSignalMoveTheHandInTurn) {
    Boot();
    Frame();
    game::Tutorial& guide = *Guide();
    guide.PushTutorial();
    Frame();
    EXPECT_EQ(HandLocal(), (engine::Vec3{-2.25f, 0.72f, 100}));
    // The push request leaves the balls where they are.
    Of(Tut().ball).transform().localPosition = {0, 1, 100};
    // The call itself drops the push request and opens the freeze button, which is checked before
    // any frame runs. The hand and the balls follow in the next frame, when the guide handles the
    // signal.
    guide.BallFreezing();
    EXPECT_FALSE(guide.Pushbar);
    EXPECT_TRUE(Interactable("FreezeBtn"));
    Frame();
    EXPECT_EQ(HandLocal(), (engine::Vec3{-2.03f, -4.75f, 100}));
    EXPECT_EQ(Of(Tut().ball).transform().localPosition, Guide()->StartPlace(game::Tutorial::kBallStart));
    EXPECT_TRUE(Kinematic(Tut().ball));
}

TEST_F(TutorialGuideTest, TwoSignalsOfOneFrameAreHandledInRowOrderAndTheLaterWinsTheHand) {
    Boot();
    Frame();
    Manager().DeaAccTutorial = true;
    Manager().NetTutorial = true;
    // One frame must lower both flags, so neither signal waits for the next. The hand can hold one
    // place, which is why the row handled last decides it.
    Frame();
    EXPECT_FALSE(Manager().NetTutorial);
    EXPECT_FALSE(Manager().DeaAccTutorial);
    EXPECT_EQ(HandLocal(), (engine::Vec3{-0.68f, -4.75f, 100}));
}

TEST_F(TutorialGuideTest, ATapOnABallHidesTheHandAndTheHintUntilTheNextSignal) {
    Boot();
    Frame();
    Manager().BallSize = true;
    Frame();
    // The hint has to be seen first, or its absence after the tap would prove nothing.
    ASSERT_NE(Object("balltext"), nullptr);
    // The tap lands on the ball even while it hangs at the start, above the screen's top.
    Of(Tut().ball).transform().localPosition = {0, 1, 100};
    Press("Ball");
    Frame();
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(Object("balltext"), nullptr);
    EXPECT_EQ(Of(Tut().ball).transform().localPosition, Guide()->StartPlace(game::Tutorial::kBallStart));
    Manager().GunUse = true;
    Frame();
    EXPECT_TRUE(HandShown());
}

struct SkipCase {
    int energy;
    int scene;
};

// The scene fixture is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class TutorialSkipTest : public TutorialSceneTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(TutorialSkipTest, SkipOpensPlayOnlyWithEnergyElseTheMenu) {
    // Energy is set before the scene boots. The cases 0, -1 and 1 sit on both sides of the limit:
    // play opens above zero, and a negative value counts as none.
    game::SaveData::Instance.Energy = GetParam().energy;
    Boot();
    Press("FreezeBtn");
    RunSeconds(1.0);
    EXPECT_EQ(Comp<engine::Text>(Obj("SkipButtonLabel")).text, "SKIP");
    Press("SkipButton");
    Frame();
    EXPECT_EQ(Engine().Scenes().CurrentIndex(), GetParam().scene);
    // Left before its end, the tutorial is not offered again.
    EXPECT_EQ(Prefs().GetInt(game::tutorial_offer::kKey),
              static_cast<int>(game::tutorial_offer::Answer::Skipped));
}

// The field's value is spelt into the name, so -1 becomes "Minus1" and the case ends in
// "EnergyMinus1", as a minus sign is not allowed there.
INSTANTIATE_TEST_SUITE_P(Energy, TutorialSkipTest,
                         ::testing::Values(SkipCase{0, scenes::kMainMenuSceneIndex},
                                           SkipCase{-1, scenes::kMainMenuSceneIndex},
                                           SkipCase{1, scenes::kPlaySceneIndex}),
                         testsupport::ByField<&SkipCase::energy>{"Energy"});

TEST_F(TutorialGuideTest, AVisitStartsCleanWhateverTheLastOneOrThePlaySceneLeftRaised) {
    game::GameManager& manager = Manager();
    // Everything is raised before booting, together with a weak gravity of -0.2, so the scene's
    // own start has to undo it. The hand at the freeze button's place shows that no old signal was
    // acted on.
    manager.NetTutorial = manager.DeaAccTutorial = manager.GunUse = manager.HookUse = true;
    manager.BallSize = manager.finish = manager.UseGun = manager.net = true;
    Engine().Service<engine::PhysicsWorld>().SetGravity({0, -0.2f});
    Boot();
    Frame();
    EXPECT_FLOAT_EQ(GravityY(), -5.0f);
    EXPECT_FALSE(manager.UseGun);
    EXPECT_FALSE(manager.net);
    EXPECT_TRUE(HandShown());
    EXPECT_EQ(HandLocal(), (engine::Vec3{-2.03f, -4.75f, 100}));
    EXPECT_EQ(Object("balltext"), nullptr);
    EXPECT_EQ(Object("GunArea"), nullptr);
}

TEST_F(TutorialGuideTest, ASecondVisitHasItsOwnGuideAndStartsAgainFromTheFreeze) {
    Boot();
    Press("FreezeBtn");
    // The wait is long enough for the freeze lesson to end and open the net button, which the last
    // check of this test confirms for the second visit.
    RunSeconds(7.2);
    Press("NetBtn");
    RunSeconds(1.0);
    ASSERT_NE(Guide(), nullptr);
    // Held weakly: a new guide may be made at the old one's address once it is freed.
    const engine::Ref<game::Tutorial> first(*Guide());
    Press("SkipButton");
    Frame();
    ASSERT_EQ(Engine().Scenes().CurrentIndex(), scenes::kPlaySceneIndex);

    ASSERT_TRUE(Engine().Scenes().Load(scenes::kTutorialSceneIndex));
    Frame(2);
    ASSERT_NE(Guide(), nullptr);
    EXPECT_EQ(first.Get(), nullptr);  // the first visit's guide went with its scene
    // Comparing addresses shows that the new guide is tied to this scene's button, not to one from
    // the first visit.
    EXPECT_EQ(Guide()->Freezebtn.Get(), &ButtonOf("FreezeBtn"));
    EXPECT_TRUE(Interactable("FreezeBtn"));
    EXPECT_FALSE(Interactable("NetBtn"));
    EXPECT_EQ(HandLocal(), (engine::Vec3{-2.03f, -4.75f, 100}));
    Press("FreezeBtn");
    EXPECT_EQ(Banner(), "BALL FREEZING");
    RunSeconds(7.2);
    EXPECT_TRUE(Interactable("NetBtn"));
}

}  // namespace
}  // namespace tutorialtest
