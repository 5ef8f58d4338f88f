// Keys of the main menu and the shop through the window's key mapping: each presses its control
// on its screen, and none reaches a control that is hidden, disabled or covered.

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdService.h"
#include "engine/ui/Button.h"
#include "game/frontend/PlayerSelection.h"
#include "game/state/SaveData.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/Must.h"

namespace desktoptest {
namespace {

using events::Key;

// Presses keys through the desktop host on the main menu and the shop, and checks which controls
// they click. Click counters are listeners added to the buttons beside the scene's own handlers,
// so a counted click also has its real effect on the save data or the scene. Each counter starts
// at zero when attached, so tests first bring the screen into the wanted state and attach
// afterwards. The parametrised suite checks one key against one control; the other tests follow
// longer paths, including controls that are hidden, disabled or covered by a dialogue, the loading
// screen or an ad.
class FrontEndKeysTest : public DesktopTest {
protected:
    void Tap(SDL_Keycode key) {
        // Both events arrive before any frame runs, so a press shorter than a frame has to count
        // as well.
        host_->HandleEvent(Key(SDL_KEYDOWN, key));
        host_->HandleEvent(Key(SDL_KEYUP, key));
        Frames(2);
    }
    // Counts the clicks of a control from now on.
    int* Clicks(const std::string& control) { return Clicks(Object(control)); }
    // Hidden objects cannot be found by name: the screen's own references reach them.
    int* Clicks(engine::GameObject& control) {
        // Each counter has its own allocation because the listener keeps its address: growing the
        // vector moves the pointers, not the integers. As a fixture member the vector also
        // outlives the session, which TearDown destroys first.
        counters_.push_back(std::make_unique<int>(0));
        int* count = counters_.back().get();
        auto& button = testsupport::Must(control.GetComponent<engine::Button>(), "Button");
        button.onClick.Add([count] { ++*count; });
        return count;
    }
    game::PlayerSelection& Shop() {
        return testsupport::Must(Object("PlayerSelection").GetComponent<game::PlayerSelection>(), "shop");
    }
    // False means hidden or not in the scene at all, so a misspelt name would pass a check for a
    // hidden control.
    bool Shown(const std::string& name) { return Engine().Objects().Find(name) != nullptr; }
    std::vector<std::unique_ptr<int>> counters_;
};

struct KeyCase {
    const char* name;
    const char* scene;
    std::vector<SDL_Keycode> before;  // keys that lead to the screen's state
    int coins;                        // the record's coins once booted
    SDL_Keycode key;
    const char* control;
};

// Joins the key helpers of the fixture with gtest's parameter access, which the plain fixture
// lacks.
class FrontEndKeyTest : public FrontEndKeysTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FrontEndKeyTest, PressesItsControl) {
    const KeyCase& c = GetParam();
    Boot(c.scene);
    // Set after Boot, which creates the session, and before the leading keys, because the shop
    // offers Buy only when the coins suffice. In ShopBuy, 1000 coins and one Right reach an entry
    // that costs 500.
    game::SaveData::Instance.Coins = c.coins;
    for (SDL_Keycode key : c.before) Tap(key);
    // Attached after the leading keys: a control such as ResetConfirmButton can be found by name
    // only once its dialogue is open.
    int* clicks = Clicks(c.control);
    host_->HandleEvent(Key(SDL_KEYDOWN, c.key));
    // Only the key-down has been sent so far, so the click must come from the press and not from
    // the release.
    Frames(1);
    EXPECT_EQ(*clicks, 1);
    host_->HandleEvent(Key(SDL_KEYUP, c.key));
    Frames(1);
    EXPECT_EQ(*clicks, 1);  // one press, one click
}

// The number keys follow the packs' order, not their names: 2 presses Pack3Button and 3 presses
// Pack5Button. Return changes with the screen's state, from Play on the menu to Cancel in the
// reset dialogue. Each case's name becomes part of the gtest name, so it must be unique and hold
// no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Screens, FrontEndKeyTest,
    ::testing::Values(KeyCase{"MenuPlay", "MainMenu", {}, 100, SDLK_RETURN, "PlayButton"},
                      KeyCase{"MenuTutorial", "MainMenu", {}, 100, SDLK_t, "TutorialButton"},
                      KeyCase{"MenuShop", "MainMenu", {}, 100, SDLK_s, "ShopButton"},
                      KeyCase{"MenuVideo", "MainMenu", {}, 100, SDLK_v, "VideoButton"},
                      KeyCase{"MenuPackOne", "MainMenu", {}, 100, SDLK_1, "Pack1Button"},
                      KeyCase{"MenuPackThree", "MainMenu", {}, 100, SDLK_2, "Pack3Button"},
                      KeyCase{"MenuPackFive", "MainMenu", {}, 100, SDLK_3, "Pack5Button"},
                      KeyCase{"MenuReset", "MainMenu", {}, 100, SDLK_r, "ResetButton"},
                      KeyCase{"ResetYes", "MainMenu", {SDLK_r}, 100, SDLK_y, "ResetConfirmButton"},
                      KeyCase{"ResetNo", "MainMenu", {SDLK_r}, 100, SDLK_RETURN, "ResetCancelButton"},
                      KeyCase{"ExitYes", "MainMenu", {SDLK_ESCAPE}, 100, SDLK_y, "ExitConfirmButton"},
                      KeyCase{"ShopNext", "PlayerSelection", {}, 100, SDLK_RIGHT, "NextButton"},
                      KeyCase{"ShopPrevious", "PlayerSelection", {SDLK_RIGHT}, 100, SDLK_LEFT, "PrevButton"},
                      KeyCase{"ShopBuy", "PlayerSelection", {SDLK_RIGHT}, 1000, SDLK_b, "BuyButton"},
                      KeyCase{"ShopPlay", "PlayerSelection", {}, 100, SDLK_RETURN, "SelectionPlayButton"},
                      KeyCase{"ShopBackByEscape", "PlayerSelection", {}, 100, SDLK_ESCAPE, "BackButton"},
                      KeyCase{
                          "ShopBackByBackspace", "PlayerSelection", {}, 100, SDLK_BACKSPACE, "BackButton"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(FrontEndKeysTest, TheShopPagesBuysAndGoesBackByKeys) {
    Boot("PlayerSelection");
    // Enough for entry 1 but not for entry 2: the purchase below costs 500 and leaves 100, while
    // entry 2 asks 1500.
    game::SaveData::Instance.Coins = 600;
    Tap(SDLK_RIGHT);
    Tap(SDLK_RIGHT);
    EXPECT_EQ(Shop().Current(), 2);
    EXPECT_FALSE(Shown("NextButton"));
    Tap(SDLK_RIGHT);  // no next entry: its control is hidden, the key does nothing
    EXPECT_EQ(Shop().Current(), 2);
    Tap(SDLK_b);  // 1500 coins asked: no buy control
    EXPECT_EQ(game::SaveData::Instance.Coins, 600);
    Tap(SDLK_LEFT);
    EXPECT_EQ(Shop().Current(), 1);
    Tap(SDLK_b);
    EXPECT_EQ(game::SaveData::Instance.Coins, 100);
    EXPECT_FALSE(Shop().Players[1].Locked);
    // Kept for the end, since Shop() looks its object up in the current scene and this key leaves
    // the shop.
    Tap(SDLK_ESCAPE);
    EXPECT_EQ(Engine().Scenes().CurrentName(), "MainMenu");
}

TEST_F(FrontEndKeysTest, KeysReachNoHiddenOrDisabledControlOnTheShop) {
    Boot("PlayerSelection");
    game::SaveData::Instance.Coins = 100;
    // Entry 0: nothing before it, nothing to buy.
    ASSERT_FALSE(Shown("PrevButton"));
    // Confirms that both controls really are hidden; otherwise the zero counts below would say
    // nothing about hidden controls.
    ASSERT_FALSE(Shown("BuyButton"));
    int* previous = Clicks(*Shop().Selection_UI.PrevBtn);
    int* buy = Clicks(*Shop().buybutton);
    Tap(SDLK_LEFT);
    Tap(SDLK_b);
    EXPECT_EQ(*previous, 0);
    EXPECT_EQ(*buy, 0);
    EXPECT_EQ(Shop().Current(), 0);
    // A locked entry the coins do not reach: Play is shown but disabled.
    Tap(SDLK_RIGHT);
    // The name lookup succeeds here because the disabled button is still shown, so this covers a
    // different case from the hidden ones above.
    int* play = Clicks("SelectionPlayButton");
    Tap(SDLK_RETURN);
    EXPECT_EQ(*play, 0);
    EXPECT_FALSE(Shown("LoadingScreen"));
    // The loading screen covers the rest: paging and back are left alone.
    Tap(SDLK_LEFT);
    // Left has gone back to entry 0, which is playable, so the same key that did nothing on the
    // locked entry now starts loading.
    Tap(SDLK_RETURN);
    ASSERT_TRUE(Shown("LoadingScreen"));
    // Both controls are still found by name under the loading screen: they are covered, not
    // hidden.
    int* next = Clicks("NextButton");
    int* back = Clicks("BackButton");
    Tap(SDLK_RIGHT);
    Tap(SDLK_ESCAPE);
    EXPECT_EQ(*next, 0);
    EXPECT_EQ(*back, 0);
}

TEST_F(FrontEndKeysTest, AnOpenDialogueKeepsTheMenusKeysFromTheMenu) {
    Boot("MainMenu");
    const int coins = game::SaveData::Instance.Coins;
    const int energy = game::SaveData::Instance.Energy;
    Tap(SDLK_ESCAPE);
    ASSERT_TRUE(Shown("ExitDialogue"));
    std::vector<int*> counts;
    for (const char* control : {"TutorialButton", "ShopButton", "VideoButton", "Pack1Button", "Pack3Button",
                                "Pack5Button", "ResetButton", "PlayButton"})
        counts.push_back(Clicks(control));
    // Return is left out although PlayButton is counted, because in the dialogue it means cancel
    // and would close it halfway through the loop.
    for (SDL_Keycode key : {SDLK_t, SDLK_s, SDLK_v, SDLK_1, SDLK_2, SDLK_3, SDLK_r}) Tap(key);
    for (int* count : counts) EXPECT_EQ(*count, 0);
    EXPECT_EQ(game::SaveData::Instance.Coins, coins);
    EXPECT_EQ(game::SaveData::Instance.Energy, energy);
    EXPECT_EQ(Engine().Scenes().CurrentName(), "MainMenu");
    // Return is the dialogue's cancel, and then the menu's keys work again.
    Tap(SDLK_RETURN);
    EXPECT_FALSE(Shown("ExitDialogue"));
    Tap(SDLK_1);
    // Index 3 is Pack1Button in the list above, so reordering that list would break this line. The
    // count is 1 because the earlier press of the same key, under the dialogue, was not counted.
    EXPECT_EQ(*counts[3], 1);
    EXPECT_EQ(game::SaveData::Instance.Energy, energy + 1);
}

TEST_F(FrontEndKeysTest, ResetByKeysAsksFirstAndErasesOnYes) {
    Boot("MainMenu");
    game::SaveData::Instance.Coins = 777;
    Tap(SDLK_r);
    ASSERT_TRUE(Shown("ResetDialogue"));
    // Opening the dialogue must not erase anything yet; only the confirming key may.
    EXPECT_EQ(game::SaveData::Instance.Coins, 777);
    Tap(SDLK_y);
    EXPECT_FALSE(Shown("ResetDialogue"));
    // Compared with a freshly made record, so the test keeps holding if the starting coins change.
    EXPECT_EQ(game::SaveData::Instance.Coins, game::SaveData().Coins);
}

TEST_F(FrontEndKeysTest, TheShopKeyOpensTheShop) {
    Boot("MainMenu");
    Tap(SDLK_s);
    // Checks the result of the click, where the parametrised MenuShop case checks only that the
    // click happened.
    EXPECT_EQ(Engine().Scenes().CurrentName(), "PlayerSelection");
}

TEST_F(FrontEndKeysTest, AFullScreenAdTakesTheMenusKeys) {
    Boot("MainMenu");
    engine::TestAdProvider* provider = Engine().Service<engine::AdService>().TestProvider();
    auto interstitial = provider->CreateInterstitial("unit-under-test");
    interstitial->LoadAd(engine::AdRequest());
    Frames(40);
    interstitial->Show();
    Frames(1);
    Draw();
    ASSERT_TRUE(provider->Overlay().has_value());
    std::vector<int*> counts;
    for (const char* control : {"ShopButton", "VideoButton", "Pack1Button", "ResetButton", "PlayButton"})
        counts.push_back(Clicks(control));
    // Escape is not among these keys because it closes the ad, and the keys after it would then
    // reach the menu.
    for (SDL_Keycode key : {SDLK_s, SDLK_v, SDLK_1, SDLK_r, SDLK_RETURN}) Tap(key);
    for (int* count : counts) EXPECT_EQ(*count, 0);
    EXPECT_EQ(Engine().Scenes().CurrentName(), "MainMenu");
}

}  // namespace
}  // namespace desktoptest
