// What the play scene shows a player on top of the game's own rules: the count-in, the HOLD
// cue until the first catch, the level-complete panel's celebration, and the tool pause's card
// with the hook and push out of use while it is up and in gun mode.

#include <string>

#include "engine/particles/ParticleEmitter.h"
#include "engine/services/PreferenceService.h"
#include "engine/ui/Button.h"
#include "game/play/HoldCue.h"
#include "tests/play/PlaySceneFixture.h"

namespace playtest {
namespace {

class FirstPlayCuesTest : public PlaySceneTest {
protected:
    engine::GameObject* Shown(const std::string& name) { return Engine().Objects().Find(name); }
    std::string Text(const std::string& name) {
        engine::GameObject* object = Shown(name);
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<not shown>";
    }
    bool Usable(const std::string& name) {
        engine::GameObject* object = Shown(name);
        auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
        return button && button->Receives();
    }
    engine::Preferences& Prefs() { return Engine().Service<engine::PreferenceService>().Store(); }
};

TEST_F(FirstPlayCuesTest, TheCountInReadsReadyThreeTwoOneThenGoAsTheBallsFall) {
    Boot(1);
    EXPECT_EQ(Shown("CountIn"), nullptr);
    Press("StartButton");
    struct Beat {
        double at;  // seconds after START
        const char* number;
        bool ready;
    };
    const Beat beats[] = {{0.1, "3", true}, {0.5, "2", true}, {0.9, "1", true}, {1.3, "GO!", false}};
    double now = 0.02;
    for (const Beat& beat : beats) {
        RunSeconds(beat.at - now);
        now = beat.at;
        SCOPED_TRACE(beat.at);
        EXPECT_EQ(Text("CountInNumber"), beat.number);
        EXPECT_EQ(Text("CountInCaption") == "READY", beat.ready);
    }
    EXPECT_FALSE(Kinematic(Controller()->ball));  // GO! as the ball falls
    RunSeconds(0.5);
    EXPECT_EQ(Shown("CountIn"), nullptr);
}

TEST_F(FirstPlayCuesTest, TheHoldCueShowsInPlayOnLevelOneUntilTheFirstCatchEver) {
    Boot(1);
    EXPECT_EQ(Shown("HoldCue"), nullptr);  // not on the start panel
    StartLevel();
    EXPECT_EQ(Text("HoldCue"), "HOLD");
    Hold("HookButton");
    Frame(4);
    EXPECT_EQ(Shown("HoldCue"), nullptr);  // held: the player is doing it
    Release("HookButton");
    Frame(3);
    EXPECT_NE(Shown("HoldCue"), nullptr);
    ASSERT_TRUE(PlayUntilCaughtOrMissed(20) || PlayUntilCaughtOrMissed(20));
    Frame();
    EXPECT_EQ(Shown("HoldCue"), nullptr);
    EXPECT_EQ(Prefs().GetInt(game::HoldCue::kCaughtKey), 1);

    // Learned for good: a new visit of level 1 shows no cue.
    ASSERT_TRUE(Engine().Scenes().LoadImmediately(scenes::kPlaySceneIndex));
    Frame();
    StartLevel();
    EXPECT_EQ(Shown("HoldCue"), nullptr);
}

TEST_F(FirstPlayCuesTest, NoHoldCueAfterLevelOne) {
    Boot(2);
    StartLevel();
    EXPECT_EQ(Shown("HoldCue"), nullptr);
}

TEST_F(FirstPlayCuesTest, TheLevelCompletePanelShowsTheCoinsTheLevelEarnedWithABurst) {
    Boot(1, 1, [](game::SaveData& save) { save.Coins = 500; });
    StartLevel();
    Save().Coins += 30;  // three catches' pay
    Frame();
    Press("FreezeButton");  // spending is not earning
    RunSeconds(0.2);
    ASSERT_LT(Save().Coins, 530);
    Manager().BallCounter = Save().Level + 2;
    RunSeconds(0.6);
    ASSERT_NE(Shown("LevelUp"), nullptr);
    EXPECT_EQ(Text("LevelCoinsText"), "+30 COINS");
    engine::GameObject& burst = testsupport::Must(Engine().Objects().Find("LevelBurst"), "burst");
    EXPECT_GT(testsupport::Must(burst.GetComponent<engine::ParticleEmitter>(), "emitter").Particles().size(),
              0u);

    // The next level counts afresh.
    Press("ContinueButton");
    StartLevel();
    Manager().BallCounter = Save().Level + 2;
    RunSeconds(0.6);
    EXPECT_EQ(Text("LevelCoinsText"), "+0 COINS");
}

TEST_F(FirstPlayCuesTest, TheToolPauseShowsItsCardAndRestsHookAndPushAsGunModeDoes) {
    Boot(1, 1, [](game::SaveData& save) { save.Coins = 5000; });
    StartLevel();
    EXPECT_TRUE(Usable("HookButton"));
    EXPECT_TRUE(Usable("PushButton"));
    Hold("HookButton");
    Press("ToolPauseButton");
    EXPECT_EQ(Text("PauseTitle"), "PAUSED");
    EXPECT_TRUE(Usable("UnpauseBtn"));
    EXPECT_NE(Shown("SoundButton"), nullptr);
    EXPECT_FALSE(Usable("HookButton"));
    EXPECT_FALSE(Usable("PushButton"));
    // The held hook was let go with the pause.
    EXPECT_FALSE(Manager().UseGun);
    RunSeconds(0.2);
    EXPECT_NEAR(testsupport::Must(Controller()->hookBg.Get(), "hookBg").transform().localScale.x, 0, 1e-3);
    Release("HookButton");
    Press("UnpauseBtn");
    EXPECT_EQ(Shown("PausePanel"), nullptr);
    EXPECT_TRUE(Usable("HookButton"));

    Press("GunButton");
    Frame();
    EXPECT_FALSE(Usable("HookButton"));
    EXPECT_FALSE(Usable("PushButton"));
    RunSeconds(0.5);
    Press("UseHookBtn");
    Frame();
    EXPECT_TRUE(Usable("HookButton"));
    EXPECT_TRUE(Usable("PushButton"));
}

}  // namespace
}  // namespace playtest
