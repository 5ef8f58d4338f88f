// The tutorial played through its real guide buttons: each step's banner, dialogue, timing and
// the button it unlocks, the order kept by which button takes a press, and the end.

#include <vector>

#include "tests/tutorial/TutorialSceneFixture.h"

namespace tutorialtest {
namespace {

using game::GameTutorial;

constexpr engine::Vec3 kFreezeHand{-2.03f, -4.75f, 100};
constexpr engine::Vec3 kNetHand{0.68f, -4.75f, 100};
constexpr engine::Vec3 kDeaccHand{-0.68f, -4.75f, 100};
constexpr engine::Vec3 kGunHand{2.03f, -4.75f, 100};
constexpr engine::Vec3 kAimHand{0.25f, -2.69f, 100};
constexpr engine::Vec3 kHookHand{-2.2f, -4.4f, 100};
constexpr engine::Vec3 kBallSizeHand{0, 0, 100};

// Kept in the order of the steps. Unlocked walks this array, so its result comes out in the same
// order.
const char* const kGuideButtons[] = {"FreezeBtn", "NetBtn", "DeAccBtn", "GunBtn", "HookBtn"};

class TutorialStepsTest : public TutorialSceneTest {
protected:
    // The guide buttons that take a press now.
    std::vector<std::string> Unlocked() {
        std::vector<std::string> names;
        for (const char* name : kGuideButtons)
            if (Interactable(name)) names.push_back(name);
        return names;
    }
};

TEST_F(TutorialStepsTest, TheStartUnlocksOnlyTheFreezeAndPointsTheHandAtIt) {
    Boot();
    Frame();
    EXPECT_EQ(Unlocked(), std::vector<std::string>{"FreezeBtn"});
    EXPECT_TRUE(HandShown());
    EXPECT_EQ(HandLocal(), kFreezeHand);
    // The balls hang at their start.
    EXPECT_TRUE(Kinematic(Tut().ball));
    EXPECT_EQ(Of(Tut().ball).transform().localPosition, Guide()->StartPlace(game::Tutorial::kBallStart));
    EXPECT_EQ(Of(Tut().SmallBall).transform().localPosition,
              Guide()->StartPlace(game::Tutorial::kSmallBallStart));
    // The hand pulses.
    RunSeconds(0.25);
    EXPECT_LT(Of(Tut().Hand).transform().localScale.x, 1.0f);
    EXPECT_FALSE(BannerShown());
}

// One step as the player meets it: the button, what it shows, how long before its tool runs,
// and where the hand goes and which button opens when it is done.
struct Step {
    const char* button;
    const char* banner;
    // A member pointer and not a reference, because the table is built before a scene exists. The
    // test applies it to the controller of the booted scene.
    engine::ObjectRef GameTutorial::*dialogue;
    const char* text;
    float dialogueX;
    double leadIn;
    // Counted from the end of the lead-in; zero means the next button opens as soon as the lead-in
    // is over.
    double toolSeconds;
    const char* next;
    engine::Vec3 nextHand;
};

// Each row's next is the button of the row after it. The freeze, for example, opens NetBtn after 2
// + 5 = 7 seconds, and the net opens DeAccBtn after 3 + 5 = 8.
const Step kSteps[] = {
    {"FreezeBtn", "BALL FREEZING", &GameTutorial::DescriptionDialogue2, "FREEZE ALL BALLS", 208, 2, 5,
     "NetBtn", kNetHand},
    {"NetBtn", "NET PURCHASED", &GameTutorial::DescriptionDialogue2, "COLLECT BALLS IN NET", 0, 3, 5,
     "DeAccBtn", kDeaccHand},
    {"DeAccBtn", "BALL SPEED SLOWING", &GameTutorial::DescriptionDialogue1, "DE-ACCELERATE ALL BALLS", 0, 3,
     5, "GunBtn", kGunHand},
    {"GunBtn", "GUN PURCHASED", &GameTutorial::DescriptionDialogue1, "USE CROSSHAIR TO COLLECT BALLS", -189,
     3, 0, "HookBtn", kAimHand},
};

TEST_F(TutorialStepsTest, EveryStepShowsItsBannerAndDialogueThenRunsItsToolAndUnlocksTheNext) {
    Boot();
    Frame();
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.button);
        Press(step.button);
        EXPECT_TRUE(BannerShown());
        EXPECT_EQ(Banner(), step.banner);
        EXPECT_FALSE(HandShown());
        EXPECT_TRUE(Unlocked().empty());
        const engine::ObjectRef& dialogue = Tut().*step.dialogue;
        EXPECT_EQ(DialogueText(dialogue), step.text);
        RunSeconds(1.0);
        EXPECT_FLOAT_EQ(Of(dialogue).transform().localPosition.y, GameTutorial::kDialogueIn);
        EXPECT_FLOAT_EQ(Of(dialogue).transform().localPosition.x, step.dialogueX);

        // The lead-in: the banner stays up until it is over, then the dialogue slides out.
        RunSeconds(step.leadIn - 1.0 - 0.1);
        EXPECT_TRUE(BannerShown());
        RunSeconds(0.2);
        EXPECT_FALSE(BannerShown());
        EXPECT_TRUE(Unlocked().empty() == (step.toolSeconds > 0));
        RunSeconds(step.toolSeconds + 0.1);
        EXPECT_EQ(Unlocked(), std::vector<std::string>{step.next});
        EXPECT_TRUE(HandShown());
        EXPECT_EQ(HandLocal(), step.nextHand);
        RunSeconds(1.0);
        EXPECT_FLOAT_EQ(Of(dialogue).transform().localPosition.y, GameTutorial::kDialogueOut);
    }

    // Gun mode: the side bar and push bar are out and the gun in, then a shot moves the hand on.
    EXPECT_FLOAT_EQ(Of(Tut().sidebar).transform().localPosition.x, 864);
    EXPECT_FLOAT_EQ(Of(Tut().pushbar).transform().localPosition.x, -1159);
    // The guide's USE HOOK is the one control that ends gun mode, shown only now.
    EXPECT_TRUE(Object("HookBtn") != nullptr);
    EXPECT_EQ(Object("UseHookBtn"), nullptr);
    const int caught = Manager().BallCounter;
    ASSERT_TRUE(ShootABall());
    Frame();
    EXPECT_EQ(HandLocal(), kHookHand);
    // The tutorial's catches are not the play scene's.
    EXPECT_EQ(Manager().BallCounter, caught);

    Press("HookBtn");
    EXPECT_EQ(Banner(), "HOOK USE");
    EXPECT_EQ(DialogueText(Tut().DescriptionDialogue1), "USE HOOK AND PUSHER TO COLLECT BALLS");
    EXPECT_EQ(Object("HookBtn"), nullptr);
    EXPECT_FALSE(Manager().UseGun);
    Frame();
    EXPECT_EQ(HandLocal(), kBallSizeHand);
    EXPECT_TRUE(Object("balltext") != nullptr);
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(Of(Tut().sidebar).transform().localPosition.x, 505);
    EXPECT_FLOAT_EQ(Of(Tut().pushbar).transform().localPosition.x, -505);
    EXPECT_FLOAT_EQ(Of(Tut().Gun).transform().localPosition.x, -859);

    RunSeconds(2.1);
    EXPECT_FALSE(BannerShown());
    EXPECT_FALSE(HandShown());
    EXPECT_TRUE(Unlocked().empty());
    EXPECT_FLOAT_EQ(Of(Tut().DescriptionDialogue1).transform().localPosition.y, GameTutorial::kDialogueOut);
    EXPECT_FLOAT_EQ(Of(Tut().DescriptionDialogue2).transform().localPosition.y, GameTutorial::kDialogueOut);
    EXPECT_FALSE(Kinematic(Tut().ball));
    // The skip control pulses.
    RunSeconds(0.25);
    EXPECT_GT(Of(Tut().skip).transform().localScale.x, 1.0f);

    // The end says the tutorial is done, over the last step's hint, and the pulsing control now
    // reads PLAY; a practice catch's tap keeps that line.
    EXPECT_EQ(Object("balltext"), nullptr);
    const auto caption = [&] { return Comp<engine::Text>(Obj("GuideCaption")).text; };
    EXPECT_NE(caption().find("TUTORIAL DONE"), std::string::npos);
    EXPECT_EQ(Comp<engine::Text>(Obj("SkipButtonLabel")).text, "PLAY");
    EXPECT_EQ(Prefs().GetInt(game::tutorial_offer::kKey),
              static_cast<int>(game::tutorial_offer::Answer::Finished));
    Manager().finish = true;
    Frame();
    EXPECT_NE(caption().find("TUTORIAL DONE"), std::string::npos);
    Press("SkipButton");
    Frame();
    EXPECT_EQ(Engine().Scenes().CurrentIndex(), scenes::kPlaySceneIndex);
    EXPECT_EQ(Prefs().GetInt(game::tutorial_offer::kKey),
              static_cast<int>(game::tutorial_offer::Answer::Finished));
}

TEST_F(TutorialStepsTest, AButtonThatIsNotUnlockedYetDoesNothing) {
    Boot();
    Frame();
    for (const char* early : {"NetBtn", "DeAccBtn", "GunBtn", "HookBtn"}) {
        SCOPED_TRACE(early);
        Press(early);
        EXPECT_FALSE(BannerShown());
        EXPECT_TRUE(HandShown());
    }
    Press("FreezeBtn");
    RunSeconds(0.5);
    // Nor a second press of the step already running.
    Press("FreezeBtn");
    Press("NetBtn");
    RunSeconds(1.6);
    EXPECT_FALSE(BannerShown());
}

TEST_F(TutorialStepsTest, TheFreezeReleasesTheBallsAtOnceAndHoldsThemFromTwoToSevenSeconds) {
    Boot();
    Frame();
    Press("FreezeBtn");
    // Released by the press itself: the balls fall during the lead-in and are caught in mid-air by
    // the freeze.
    EXPECT_FALSE(Kinematic(Tut().ball));
    EXPECT_FALSE(Kinematic(Tut().SmallBall));
    RunSeconds(1.9);
    EXPECT_FALSE(Kinematic(Tut().ball));
    RunSeconds(0.2);
    EXPECT_TRUE(Kinematic(Tut().ball));
    const engine::Vec3 held = Of(Tut().ball).transform().Position();
    // Reaches 1.9 + 0.2 + 4.7 = 6.8 seconds. The exact position match below shows that a held ball
    // does not drift at all.
    RunSeconds(4.7);
    EXPECT_TRUE(Kinematic(Tut().SmallBall));
    EXPECT_EQ(Of(Tut().ball).transform().Position(), held);
    EXPECT_FALSE(Interactable("NetBtn"));
    RunSeconds(0.2);
    EXPECT_FALSE(Kinematic(Tut().ball));
    EXPECT_TRUE(Interactable("NetBtn"));
}

TEST_F(TutorialStepsTest, TheNetIsInTheFieldFromThreeToEightSecondsAndHandsItsBallsBack) {
    Boot();
    Frame();
    Press("FreezeBtn");
    // Just past the freeze's 7 seconds, when the net button opens.
    RunSeconds(7.1);
    Press("NetBtn");
    auto* netBox = &Comp<engine::BoxCollider>(Of(Tut().net));
    RunSeconds(2.9);
    EXPECT_FALSE(netBox->IsEnabled());
    RunSeconds(0.2);
    EXPECT_TRUE(netBox->IsEnabled());
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(Of(Tut().net).transform().localPosition.y, -686);
    // A ball that falls into it is held there.
    Of(Tut().ball).transform().SetPosition(Of(Tut().net).transform().Position() + engine::Vec3{0, 0.4f, 0});
    // Ends as soon as the controller lists a ball in the net; after 100 frames without one, the
    // size check fails.
    for (int i = 0; i < 100 && Tut().NetBalls.empty(); ++i) Frame();
    ASSERT_EQ(Tut().NetBalls.size(), 1u);
    EXPECT_TRUE(Kinematic(Tut().ball));
    // At least 8.1 seconds since the press, so the net has stopped catching. Its balls are checked
    // a little later, once they have been handed back.
    RunSeconds(4.0);
    EXPECT_FALSE(netBox->IsEnabled());
    RunSeconds(0.2);
    EXPECT_TRUE(Tut().NetBalls.empty());
    EXPECT_EQ(Of(Tut().ball).transform().Parent(), nullptr);
    EXPECT_FALSE(Kinematic(Tut().ball));
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(Of(Tut().net).transform().localPosition.y, -1484);
}

TEST_F(TutorialStepsTest, TheSlowDownWeakensGravityForFiveSecondsAndLeavesItAtMinusFive) {
    Boot();
    Frame();
    Press("FreezeBtn");
    RunSeconds(7.1);
    Press("NetBtn");
    // Just past the net's 3 + 5 = 8 seconds, when the slow-down button opens.
    RunSeconds(8.1);
    Press("DeAccBtn");
    RunSeconds(2.9);
    EXPECT_FLOAT_EQ(GravityY(), -5.0f);
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(GravityY(), -0.2f);
    // Brings the time to 8.1 seconds, past the 3 second lead-in and the 5 seconds of weak gravity.
    RunSeconds(5.0);
    EXPECT_FLOAT_EQ(GravityY(), -5.0f);
    EXPECT_TRUE(Interactable("GunBtn"));
}

TEST_F(TutorialStepsTest, TheTutorialsHookAndPushMoveInATenthOfASecondAndSwitchNoCollider) {
    Boot();
    Frame();
    GameTutorial& gt = Tut();
    auto* pushBox = &Comp<engine::BoxCollider>(Must(Must(Of(gt.PushRod).Child(0)).Child(0)));
    // Two pointer ids, so that both controls are held at the same time, as by two fingers.
    Input().PointerDownWorld(1, At("HookButton"));
    Input().PointerDownWorld(2, At("PushButton"));
    Frame();
    EXPECT_TRUE(HookArmed());
    EXPECT_TRUE(pushBox->IsEnabled());
    // Still short of the tenth of a second, so the hook must be on its way and not there yet; the
    // next wait takes it past.
    RunSeconds(0.04);
    EXPECT_NE(Of(gt.Hook).transform().localPosition, Of(gt.HookTarget).transform().localPosition);
    RunSeconds(0.1);
    EXPECT_EQ(Of(gt.Hook).transform().localPosition.XY(), Of(gt.HookTarget).transform().localPosition.XY());
    EXPECT_EQ(Of(gt.PushRod).transform().localPosition.XY(),
              Of(gt.PushTarget).transform().localPosition.XY());
    EXPECT_FLOAT_EQ(Of(gt.PushBg).transform().localScale.x, 1.0f);
    Input().PointerUpWorld(1, At("HookButton"));
    Input().PointerUpWorld(2, At("PushButton"));
    // Twice the travel time, enough for both to come back. The colliders are checked again because
    // neither the move out nor the move back may switch them.
    RunSeconds(0.2);
    EXPECT_TRUE(HookArmed());
    EXPECT_TRUE(pushBox->IsEnabled());
    EXPECT_EQ(Of(gt.Hook).transform().localPosition.XY(), Of(gt.HookOriginal).transform().localPosition.XY());
    // Both highlights go right back to nothing.
    EXPECT_FLOAT_EQ(Of(gt.PushBg).transform().localScale.x, 0.0f);
    EXPECT_FLOAT_EQ(Of(gt.hookBg).transform().localScale.x, 0.0f);
}

}  // namespace
}  // namespace tutorialtest
