// The splash and the main menu: the splash's next scene, the energy and level texts, Play at
// each energy, the reset with its confirmation, the exit dialogue and the back key, the rewarded
// video and the tutorial control.

#include "game/frontend/MainMenu.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/FileFaults.h"
#include "engine/ui/Image.h"
#include "game/frontend/SplashScreen.h"
#include "tests/frontend/FrontEndFixture.h"
#include "tests/support/Must.h"

namespace frontendtest {
namespace {

// Drives the splash and the main menu as a player would: a test prepares a save file or
// preferences, boots a scene by name, taps controls and lets frames pass. It then compares the
// shown texts, the shared record in memory and the record read back from the file, since a change
// can reach one of these and not the others. WriteSave uses a session of its own to write the
// file, so the tests here that call it launch again before they boot the menu. Two parameterized
// groups cover where the splash leads and when Play is refused.
class MainMenuTest : public FrontEndTest {};

TEST_F(MainMenuTest, FirstRunGoesFromTheSplashToTheMenuWithTheDefaults) {
    Boot("SplashScreen");
    EXPECT_TRUE(std::filesystem::exists(folder_ / game::SaveLoad::kFileName));
    EXPECT_TRUE(Manager().Initialized);
    // The splash is still up after 1.9 s and gone by 2.1 s, which brackets its wait without tying
    // the test to one exact frame.
    RunSeconds(1.9);
    EXPECT_EQ(Engine().Scenes().CurrentName(), "SplashScreen");
    RunSeconds(0.2);
    EXPECT_EQ(Engine().Scenes().CurrentName(), "MainMenu");
    Frame();
    EXPECT_EQ(TextOf("EnergyText"), "5/5");
    EXPECT_EQ(TextOf("LevelText"), "1");
    EXPECT_EQ(TextOf("CoinsText"), "100");
}

// The hooks bought in the shop were paid with coins the reset takes back.
TEST_F(MainMenuTest, ResetAlsoLocksTheBoughtHooksAgainButKeepsTheEnergyClock) {
    Launch();
    Boot("MainMenu");
    Prefs().SetInt("Unlocked.Hook2", 1);
    Prefs().SetInt("Unlocked.Hook3", 1);
    const std::string anchor = StoredAnchor();
    Tap("ResetButton");
    Tap("ResetConfirmButton");
    EXPECT_FALSE(Prefs().HasKey("Unlocked.Hook2"));
    EXPECT_FALSE(Prefs().HasKey("Unlocked.Hook3"));
    EXPECT_EQ(StoredAnchor(), anchor);
    // A second store opened on the same data folder shows that the removal reached the disk and
    // not just the live store's memory.
    engine::Preferences reopened(Engine().Data(), Engine().Logger());
    EXPECT_FALSE(reopened.HasKey("Unlocked.Hook2"));
}

TEST_F(MainMenuTest, ShowsTheSharedRecordWithoutLoadingItAgain) {
    WriteSave([](game::SaveData& save) {
        save.Energy = 3;
        save.Level = 12;
    });
    Launch();
    Boot("MainMenu");
    EXPECT_EQ(TextOf("EnergyText"), "3/5");
    EXPECT_EQ(TextOf("LevelText"), "12");
    // Back in the menu within the run: the record in memory counts, not the file.
    Save().Energy = 7;
    Engine().Scenes().Load("MainMenu");
    Frame(2);
    // 7 is neither the 3 in the file nor cut to the 5 after the slash, so an energy above that
    // number is shown as it stands.
    EXPECT_EQ(TextOf("EnergyText"), "7/5");
}

// One target for the splash. With warned set, the target cannot be used: a log line and the main
// menu are expected instead of the target's own scene.
struct SplashCase {
    const char* name;
    game::Scenes next;
    bool warned;
};

class SplashNextSceneTest : public FrontEndTest, public ::testing::WithParamInterface<SplashCase> {};

// Builds a scene holding just a splash, with a wait of 0.5 s so that the 0.6 s run in the test is
// enough to pass it.
void BuildSplashTo(engine::Engine& engine, game::Scenes next) {
    auto& splash = engine.Objects().Create("SplashScreen").AddComponent<game::SplashScreen>();
    splash.NextScene = next;
    splash.WaitTime = 0.5f;
}

TEST_P(SplashNextSceneTest, OpensTheMainMenuWhenTheNextSceneCannotBeOpened) {
    Launch();
    const game::Scenes next = GetParam().next;
    // Registered after Launch, because Launch replaces the session and its scene list with it. The
    // lambda keeps its own copy of next, as it runs later, when Boot opens the scene.
    Engine().Scenes().Register(9, "TestSplash",
                               [next](engine::Engine& engine) { BuildSplashTo(engine, next); });
    Boot("TestSplash");
    RunSeconds(0.6);
    // The conditional looks up a name just for the targets that open, so the value 42 is not
    // passed to SceneName here.
    const std::string expected = GetParam().warned ? "MainMenu" : std::string(game::SceneName(next));
    EXPECT_EQ(Engine().Scenes().CurrentName(), expected);
    EXPECT_EQ(LogHas("Splash: scene"), GetParam().warned);
    // Twice the splash's wait: a splash that opened itself again or went on trying would have
    // moved the scene by now.
    RunSeconds(1);
    EXPECT_EQ(Engine().Scenes().CurrentName(), expected);  // and it stays there
}

// The refused targets fail in different ways: LevelSelection has an enumerator but no registered
// scene, SplashScreen would lead back to a splash without end, and 42 is a number cast to the
// enum.
INSTANTIATE_TEST_SUITE_P(Next, SplashNextSceneTest,
                         ::testing::Values(SplashCase{"MainMenu", game::Scenes::MainMenu, false},
                                           SplashCase{"Selection", game::Scenes::PlayerSelection, false},
                                           SplashCase{"NotInTheList", game::Scenes::LevelSelection, true},
                                           SplashCase{"ItselfForEver", game::Scenes::SplashScreen, true},
                                           SplashCase{"OutOfRange", static_cast<game::Scenes>(42), true}),
                         [](const ::testing::TestParamInfo<SplashCase>& param) { return param.param.name; });

// One energy at the moment Play is tapped. With panel set, Play is refused: the menu stays open
// and the energy notice appears.
struct PlayCase {
    const char* name;
    int energy;
    const char* scene;
    bool panel;
};

class MainMenuPlayTest : public FrontEndTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(MainMenuPlayTest, PlaysOnlyWithEnergyAndOtherwiseShowsTheNoticeForFiveSeconds) {
    const PlayCase c = GetParam();
    Boot("MainMenu");
    AnsweredTutorialOffer();
    // Set between two steps, as a lost game leaves it (before the menu's clamp).
    Save().Energy = c.energy;
    Tap("PlayButton");
    EXPECT_EQ(LogCount(std::to_string(c.energy)), 1);
    Frame();
    EXPECT_EQ(Engine().Scenes().CurrentName(), c.scene);
    if (!c.panel) return;
    EXPECT_TRUE(IsShown("EnergyPanel"));
    EXPECT_EQ(Save().Energy, 0);
    if (c.energy < 0) {
        EXPECT_EQ(SavedRecord().Energy, 0);  // the clamp is saved
    }
    EXPECT_EQ(TextOf("EnergyText"), "0/5");
    RunSeconds(4.8);
    EXPECT_TRUE(IsShown("EnergyPanel"));
    RunSeconds(0.3);
    EXPECT_FALSE(IsShown("EnergyPanel"));
}

// The values sit around the limit: 0 is refused, 1 is the least that plays, and -1 must be treated
// like 0.
INSTANTIATE_TEST_SUITE_P(Energy, MainMenuPlayTest,
                         ::testing::Values(PlayCase{"Negative", -1, "MainMenu", true},
                                           PlayCase{"None", 0, "MainMenu", true},
                                           PlayCase{"One", 1, "GamePlay", false}),
                         [](const ::testing::TestParamInfo<PlayCase>& param) { return param.param.name; });

TEST_F(MainMenuTest, ResetAsksFirstAndThenWipesTheProgressAndTheLevelsCounters) {
    WriteSave([](game::SaveData& save) {
        save.Level = 9;
        save.Coins = 777;
        save.Energy = 2;
    });
    Launch();
    Boot("MainMenu");
    // Set by hand to values other than their cleared ones, so that the zeroes and false flags
    // checked after the confirmation show the reset's work.
    Manager().BallCounter = 4;
    Manager().BallMissed = 3;
    Manager().Over = true;
    Manager().SpecialballCount = true;

    // One tap asks; cancel keeps everything.
    Tap("ResetButton");
    EXPECT_TRUE(IsShown("ResetDialogue"));
    EXPECT_EQ(Save().Level, 9);
    Tap("ResetCancelButton");
    EXPECT_FALSE(IsShown("ResetDialogue"));
    EXPECT_EQ(SavedRecord().Coins, 777);

    Tap("ResetButton");
    Tap("ResetConfirmButton");
    EXPECT_FALSE(IsShown("ResetDialogue"));
    // The new game's values replace 9, 777 and 2 in memory; the same level and coins are then read
    // from the file, so the reset does not wait for a later save.
    EXPECT_EQ(Save().Level, 1);
    EXPECT_EQ(Save().Coins, 100);
    EXPECT_EQ(Save().Energy, 5);
    const game::SaveData saved = SavedRecord();
    EXPECT_EQ(saved.Level, 1);
    EXPECT_EQ(saved.Coins, 100);
    EXPECT_TRUE(LogHas("New Game Creation Successful --> "));
    EXPECT_EQ(Manager().BallCounter, 0);
    EXPECT_EQ(Manager().BallMissed, 0);
    EXPECT_FALSE(Manager().Over);
    EXPECT_FALSE(Manager().SpecialballCount);
    // The manager stays marked as initialized although the counters and flags beside it are
    // cleared.
    EXPECT_TRUE(Manager().Initialized);
    Frame();
    EXPECT_EQ(TextOf("EnergyText"), "5/5");
    EXPECT_EQ(TextOf("LevelText"), "1");
    EXPECT_EQ(TextOf("CoinsText"), "100");
}

// A save file that cannot be deleted must not bring the old progress back at the next load.
TEST_F(MainMenuTest, AResetWhoseDeleteFailsStillWritesTheNewGameOverTheOldFile) {
    WriteSave([](game::SaveData& save) {
        save.Level = 9;
        save.Coins = 777;
    });
    Launch();
    Boot("MainMenu");
    {
        engine::platform::FileFaults faults;
        // Just the removal of the save file is made to fail, with a permission error, so writing
        // the new record can still succeed. The enclosing block limits the fault to the reset
        // itself, ending it before the file is read back.
        faults.Add({engine::platform::FileCall::Remove, EACCES, game::SaveLoad::kFileName});
        Tap("ResetButton");
        Tap("ResetConfirmButton");
    }
    const game::SaveData saved = SavedRecord();
    // 1 and 100 in place of 9 and 777 show that the reset writes the new record even when the old
    // file could not be removed first.
    EXPECT_EQ(saved.Level, 1);
    EXPECT_EQ(saved.Coins, 100);
    EXPECT_EQ(Save().Level, 1);
}

TEST_F(MainMenuTest, TheBackKeyAsksWhetherToQuitAndCancelKeepsTheGameRunning) {
    Boot("MainMenu");
    EXPECT_FALSE(IsShown("ExitDialogue"));
    Input().BackKey();
    Frame();
    EXPECT_TRUE(IsShown("ExitDialogue"));
    // The dialogue covers the menu: Play under it is not pressed.
    Engine().Service<engine::InputService>().PointerDownWorld(1, {0, 0});
    Engine().Service<engine::InputService>().PointerUpWorld(1, {0, 0});
    // Two frames leave time for a scene change to happen if the press had reached Play.
    Frame(2);
    EXPECT_EQ(Engine().Scenes().CurrentName(), "MainMenu");
    Tap("ExitCancelButton");
    EXPECT_FALSE(IsShown("ExitDialogue"));
    EXPECT_FALSE(Engine().QuitRequested());
    // The back key again on the open dialogue is its cancel, for a player on the keys.
    Input().BackKey();
    Frame();
    EXPECT_TRUE(IsShown("ExitDialogue"));
    Input().BackKey();
    Frame();
    EXPECT_FALSE(IsShown("ExitDialogue"));

    Tap("ExitButton");
    EXPECT_TRUE(IsShown("ExitDialogue"));
    // Confirming sets the engine's quit request; the session goes on until the test shuts it down,
    // after which the file is read to show that leaving kept the record.
    Tap("ExitConfirmButton");
    EXPECT_TRUE(Engine().QuitRequested());
    Engine().Shutdown();
    EXPECT_EQ(SavedRecord().Energy, 5);  // the file is whole
}

// A page cannot end itself: no EXIT, no quit question; its back leaves (the host's quit
// request), while on an open dialogue it is still the dialogue's cancel.
TEST_F(MainMenuTest, AHostThatCannotQuitShowsNoExitAndItsBackKeyLeavesWithoutAsking) {
    Launch();
    Engine().Host().canQuit = false;
    Boot("MainMenu");
    EXPECT_FALSE(IsShown("ExitButton"));
    EXPECT_TRUE(IsShown("ResetButton"));  // the menu's other controls stay

    Tap("ResetButton");
    ASSERT_TRUE(IsShown("ResetDialogue"));
    Input().BackKey();
    Frame();
    EXPECT_FALSE(IsShown("ResetDialogue"));
    EXPECT_FALSE(Engine().QuitRequested());

    Input().BackKey();
    Frame();
    EXPECT_FALSE(IsShown("ExitDialogue"));
    EXPECT_TRUE(Engine().QuitRequested());
    // The page stayed (nothing to go back to): the game plays on, and asks nothing later either.
    Engine().CancelQuit();
    Frame();
    EXPECT_EQ(Engine().Scenes().CurrentName(), "MainMenu");
    EXPECT_FALSE(Engine().QuitRequested());
}

// The bottom row's controls (RESET, the sound, PROGRESS and, where the host can quit, EXIT) sit
// in the middle of the view, with or without EXIT.
TEST_F(MainMenuTest, TheBottomRowIsCentredWithOrWithoutExit) {
    for (const bool canQuit : {true, false}) {
        Launch();
        Engine().Host().canQuit = canQuit;
        Boot("MainMenu");
        float left = 1e9f;
        float right = -1e9f;
        for (const char* name : {"ResetButton", "SoundButton", "ProgressButton", "ExitButton"}) {
            const engine::GameObject* control = Shown(name);
            if (!control || !control->ActiveInHierarchy()) continue;  // EXIT where the host cannot quit
            const auto& face = testsupport::MustHave<engine::Image>(*control, name);
            const float x = control->transform().localPosition.x;
            left = std::min(left, x - face.size.x / 2);
            right = std::max(right, x + face.size.x / 2);
        }
        EXPECT_GT(right - left, 700.0f) << "RESET, the sound and PROGRESS at least";
        EXPECT_NEAR(left + right, 0.0f, 1.0f) << (canQuit ? "with EXIT" : "without EXIT");
        Engine().Shutdown();
    }
}

// The page lets the browser's own back act where the game's back would leave: on the main
// menu with nothing open, and nowhere else (a dialogue, another scene, a host that asks first).
TEST_F(MainMenuTest, TheHostIsToldWhereTheBackKeyWouldLeave) {
    Launch();
    Engine().Host().canQuit = false;
    Boot("MainMenu");
    Frame();
    EXPECT_TRUE(Engine().Host().backLeaves);
    Tap("ResetButton");
    Frame();
    EXPECT_FALSE(Engine().Host().backLeaves) << "a back on the reset question is its cancel";
    Input().BackKey();
    Frame(2);
    EXPECT_TRUE(Engine().Host().backLeaves);
    Tap("PlayButton");
    Frame();
    EXPECT_FALSE(Engine().Host().backLeaves) << "a back on the tutorial offer puts it off";
    Tap("TutorialOfferPlayButton");
    Frame(2);
    ASSERT_EQ(Engine().Scenes().CurrentName(), "GamePlay");
    EXPECT_FALSE(Engine().Host().backLeaves) << "in play the back is MENU";

    Engine().Host().canQuit = true;
    Engine().Scenes().Load("MainMenu");
    Frame(2);
    EXPECT_FALSE(Engine().Host().backLeaves) << "a host that can quit asks first";
}

TEST_F(MainMenuTest, TheRewardedVideoGivesOneEnergyThroughTheMenusOwnAdvertising) {
    WriteSave([](game::SaveData& save) { save.Energy = 0; });
    Launch();
    Boot("MainMenu");
    AnsweredTutorialOffer();
    RunSeconds(1);  // the video loads
    Tap("VideoButton");
    Frame();
    auto* provider = Engine().Service<engine::AdService>().TestProvider();
    ASSERT_TRUE(provider->Overlay().has_value());
    // The ad takes all input while it is shown.
    Tap("PlayButton");
    EXPECT_EQ(Engine().Scenes().CurrentName(), "MainMenu");
    RunSeconds(5.1);
    EXPECT_EQ(Save().Energy, 1);
    EXPECT_EQ(SavedRecord().Energy, 1);
    ASSERT_TRUE(Engine().Service<engine::AdService>().TapClose());
    Frame(2);
    EXPECT_FALSE(provider->Overlay().has_value());
    Tap("PlayButton");
    Frame();
    EXPECT_EQ(Engine().Scenes().CurrentName(), "GamePlay");
}

TEST_F(MainMenuTest, TheVideoBeforeItHasLoadedChangesNothing) {
    Boot("MainMenu");
    // Tapped straight after the boot, without the second of loading time that the reward test
    // allows.
    Tap("VideoButton");
    Frame();
    EXPECT_EQ(LogCount("Reward based video ad is not ready yet"), 1);
    EXPECT_EQ(Save().Energy, 5);
}

TEST_F(MainMenuTest, TheTutorialControlOpensSceneThreeWhateverTheEnergy) {
    WriteSave([](game::SaveData& save) { save.Energy = 0; });
    Launch();
    Boot("MainMenu");
    Tap("TutorialButton");
    Frame();
    // Energy is 0 here, at which Play would be refused, so reaching the tutorial shows that its
    // control does not apply that rule.
    EXPECT_EQ(Engine().Scenes().CurrentIndex(), scenes::kTutorialSceneIndex);
}

TEST_F(MainMenuTest, TheShopControlOpensTheSelectionScreen) {
    Boot("MainMenu");
    Tap("ShopButton");
    Frame();
    EXPECT_EQ(Engine().Scenes().CurrentName(), "PlayerSelection");
}

}  // namespace
}  // namespace frontendtest

namespace frontendtest {
namespace {

TEST_F(MainMenuTest, PlayWithoutEnergyLooksLockedWithTheReasonAndStillAnswersWithTheNotice) {
    WriteSave([](game::SaveData& save) { save.Energy = 0; });
    Boot("MainMenu");
    Frame();
    const auto label = [&]() -> engine::Text& {
        return *Shown("PlayButtonLabel")->GetComponent<engine::Text>();
    };
    ASSERT_TRUE(IsShown("PlayButtonLabel"));
    EXPECT_TRUE(label().look.locked);
    EXPECT_EQ(TextOf("PlayReason"), "NO ENERGY LEFT");
    EXPECT_TRUE(Interactable("PlayButton"));  // still answers
    Tap("PlayButton");
    EXPECT_TRUE(IsShown("EnergyPanel"));
    EXPECT_EQ(Engine().Scenes().CurrentName(), "MainMenu");

    // Energy back (a video, a pack, the timer): PLAY unlocks at the next step.
    Save().Energy = 1;
    Frame(2);
    EXPECT_FALSE(label().look.locked);
    EXPECT_FALSE(IsShown("PlayReason"));
}

}  // namespace
}  // namespace frontendtest
