#include <string>

#include "engine/input/Key.h"
#include "tests/play/PlaySceneFixture.h"

namespace playtest {
namespace {

constexpr int kKeyPointer = 77;

// A key presses its control only where a finger could: the repair control waits beside the
// view while the hook is whole, and R must not buy a repair through it.
TEST_F(PlaySceneTest, AKeyDoesNotPressAControlWaitingOutsideTheView) {
    Boot(1, 1, [](game::SaveData& save) { save.Coins = 500; });
    StartLevel();
    const int price = Save().HookRepairCoins;
    EXPECT_FALSE(Input().ClickKey(engine::Key::R, kKeyPointer));
    RunSeconds(0.1);
    EXPECT_EQ(Save().Coins, 500);
    EXPECT_EQ(Save().HookRepairCoins, price);
    EXPECT_EQ(LogCount("HOOK REPAIRED"), 0);
}

TEST_F(PlaySceneTest, TheBackKeyLeavesALevelInPlayForTheMenu) {
    Boot(1);
    StartLevel();
    ASSERT_TRUE(Input().ClickKey(engine::Key::Back, kKeyPointer));
    Frame(2);
    EXPECT_EQ(Engine().Scenes().CurrentName(), "MainMenu");
}

TEST_F(PlaySceneTest, TheBackKeyOnTheGameOverPanelOpensTheMenu) {
    Boot(1);
    StartLevel();
    Manager().BallMissed = 2;  // level 1 allows one miss
    Frame();
    ASSERT_TRUE(Manager().Over);
    RunSeconds(1.5);
    CloseAnyAd();  // the game over's interstitial covers every control until it is closed
    ASSERT_TRUE(Input().ClickKey(engine::Key::Back, kKeyPointer));
    Frame(2);
    EXPECT_EQ(Engine().Scenes().CurrentName(), "MainMenu");
}

TEST_F(PlaySceneTest, HLeavesGunModeForTheHook) {
    Boot(1, 1, [](game::SaveData& save) { save.Coins = 1000; });
    StartLevel();
    EXPECT_FALSE(Input().ClickKey(engine::Key::H, kKeyPointer)) << "no gun mode yet: nothing to press";
    Press("GunButton");
    ASSERT_TRUE(Manager().UseGun);
    RunSeconds(0.2);
    ASSERT_TRUE(Input().ClickKey(engine::Key::H, kKeyPointer));
    RunSeconds(0.2);
    EXPECT_FALSE(Manager().UseGun);
    EXPECT_FALSE(testsupport::Must(Controller()->UseHookBtn.Get(), "hook switch").ActiveSelf());
}

}  // namespace
}  // namespace playtest
