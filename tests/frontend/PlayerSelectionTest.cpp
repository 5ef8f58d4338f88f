// The selection and shop screen with no, one and several entries: paging, the lock table, the
// buy control, unlocks kept across visits, Play through the loading screen under the energy
// rule, and Back.

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/particles/ParticleEmitter.h"
#include "game/frontend/PlayerSelection.h"
#include "tests/support/Must.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "scenes/PlayerSelectionSceneBuilder.h"
#include "tests/frontend/FrontEndFixture.h"

namespace frontendtest {
namespace {

using scenes::SelectionEntryDesign;

// The three numbers after the colour are speed, handling and acceleration out of 100: 10, 20 and
// 30 fill the bars to 0.1, 0.2 and 0.3. The flag and the last number are the lock and its price,
// and the first name prefixes the model object, here FreeModel.
const SelectionEntryDesign kFree{"Free", "FREE", engine::Color::White(), 10, 20, 30, false, 0};
// The coin counts in the lock and purchase tests are chosen around this price of 500, so a change
// here has to be carried into them.
const SelectionEntryDesign kCostly{"Costly", "COSTLY", engine::Color::White(), 70, 80, 90, true, 500};
const SelectionEntryDesign kDear{"Dear", "DEAR", engine::Color::White(), 90, 90, 90, true, 1500};

class PlayerSelectionTest : public FrontEndTest {
protected:
    // The screen with these entries, as scene "Shop".
    void BootShop(std::vector<SelectionEntryDesign> entries) {
        // A test that has written a save and launched by itself keeps that session. A second
        // BootShop in the same test also reuses the running one.
        if (!session_) Launch();
        // The entries live in the fixture because the registered builder captures just the fixture
        // pointer and reads them each time the scene is built, which can be after this call has
        // returned.
        entries_ = std::move(entries);
        Engine().Scenes().Register(9, "Shop", [this](engine::Engine& engine) {
            scenes::BuildPlayerSelectionScene(engine, entries_);
        });
        Boot("Shop");
    }
    // Valid while the screen is shown: the lookup is dereferenced directly, so boot the shop first
    // and do not call this after leaving it.
    game::PlayerSelection& Screen() {
        return *Shown("PlayerSelection")->GetComponent<game::PlayerSelection>();
    }
    float Fill(const std::string& bar) {
        return testsupport::Must(Shown(bar)->GetComponent<engine::Image>(), "bar image").FillAmount();
    }

    std::vector<SelectionEntryDesign> entries_;
};

// One list of entries with what the paging controls should show at each stop. A row for a stop
// past the end repeats the last entry's row: "Three" has four rows, for entries 0, 1, 2 and 2
// again.
struct PagingCase {
    const char* name;
    std::vector<SelectionEntryDesign> entries;
    // After the start and then after each Next (or each attempt): prev shown, next shown.
    std::vector<std::pair<bool, bool>> pages;
    // Whether entry 0 can be played, since the test pages back to the front before it tries Play.
    bool playable;
};

class SelectionPagingTest : public PlayerSelectionTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(SelectionPagingTest, ShowsThePagingControlsOnlyWhereANeighbourExists) {
    const PagingCase& c = GetParam();
    BootShop(c.entries);
    const int count = static_cast<int>(c.entries.size());
    // Each row is checked before the step, so row 0 is the screen as it opened, and one more Next
    // follows the last row.
    for (std::size_t page = 0; page < c.pages.size(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_EQ(IsShown("PrevButton"), c.pages[page].first);
        EXPECT_EQ(IsShown("NextButton"), c.pages[page].second);
        EXPECT_GE(Screen().Current(), 0);
        // With no entries the upper bound is 0 and not -1: the index rests at 0 even though
        // nothing stands there.
        EXPECT_LE(Screen().Current(), count > 0 ? count - 1 : 0);
        // Stepping past the end reads nothing outside the list.
        Screen().Next();
        Frame();
    }
    // Two more steps than there are entries, to run past the front from wherever paging ended.
    // With three entries that is five calls from index 2, three of them at the front already.
    for (int i = 0; i < count + 2; ++i) Screen().Previous();
    EXPECT_EQ(Screen().Current(), 0);
    EXPECT_EQ(Interactable("SelectionPlayButton"), c.playable);
    // The tap is made for the empty list too: a control that only looks disabled but still starts
    // loading would fail the next check.
    Tap("SelectionPlayButton");
    Frame();
    EXPECT_EQ(IsShown("LoadingScreen"), c.playable);
}

// The last argument turns each row's name into the test's suffix, so the names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Lists, SelectionPagingTest,
                         ::testing::Values(PagingCase{"None", {}, {{false, false}, {false, false}}, false},
                                           PagingCase{"One", {kFree}, {{false, false}, {false, false}}, true},
                                           PagingCase{
                                               "Three",
                                               {kFree, kCostly, kDear},
                                               {{false, true}, {true, true}, {true, false}, {true, false}},
                                               true}),
                         [](const ::testing::TestParamInfo<PagingCase>& param) { return param.param.name; });

TEST_F(PlayerSelectionTest, ShowsEachEntrysModelAndRatings) {
    BootShop({kFree, kCostly});
    EXPECT_TRUE(IsShown("FreeModel"));
    EXPECT_FALSE(IsShown("CostlyModel"));
    EXPECT_FLOAT_EQ(Fill("SpeedBar"), 0.1f);
    EXPECT_FLOAT_EQ(Fill("HandlingBar"), 0.2f);
    EXPECT_FLOAT_EQ(Fill("AccelerationBar"), 0.3f);
    Tap("NextButton");
    EXPECT_FALSE(IsShown("FreeModel"));
    EXPECT_TRUE(IsShown("CostlyModel"));
    EXPECT_FLOAT_EQ(Fill("SpeedBar"), 0.7f);
    // This test writes no save, so 100 is the starting balance, and merely looking at a 500-coin
    // entry leaves it alone.
    EXPECT_EQ(TextOf("CoinsText"), "100");
}

// One balance held against the 500-coin entry. The button and the status line exclude each other:
// rows with buyShown set have an empty status.
struct LockCase {
    const char* name;
    int coins;
    bool buyShown;
    const char* status;  // the line in BUY's place; "" when BUY stands there
};

class SelectionLockTest : public PlayerSelectionTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(SelectionLockTest, ALockedEntryShowsItsLockAndPriceAndTheBuyControlOnlyWhenAffordable) {
    // Written before Launch so that the new run starts from this balance. BootShop then finds a
    // session and does not launch again.
    WriteSave([&](game::SaveData& save) { save.Coins = GetParam().coins; });
    Launch();
    // The locked entry is the sole one, so it is the current entry as soon as the screen opens.
    BootShop({kCostly});
    EXPECT_TRUE(IsShown("LockSymbol"));
    EXPECT_TRUE(IsShown("InfoBox"));
    EXPECT_EQ(TextOf("InfoText"), "LOCKED: 500 COINS");
    EXPECT_EQ(IsShown("BuyButton"), GetParam().buyShown);
    EXPECT_FALSE(Interactable("SelectionPlayButton"));
    const std::string status = GetParam().status;
    EXPECT_EQ(IsShown("StatusText"), !status.empty());
    if (!status.empty()) {
        EXPECT_EQ(TextOf("StatusText"), status);
    }
}

// 499 and 500 straddle the price. One short gives 500 - 499 = 1 and the singular COIN; at exactly
// 500 the button takes the line's place.
INSTANTIATE_TEST_SUITE_P(Coins, SelectionLockTest,
                         ::testing::Values(LockCase{"Empty", 0, false, "COLLECT 500 MORE COINS"},
                                           LockCase{"OneShort", 499, false, "COLLECT 1 MORE COIN"},
                                           LockCase{"Exactly", 500, true, ""},
                                           LockCase{"Plenty", 2000, true, ""}),
                         [](const ::testing::TestParamInfo<LockCase>& param) { return param.param.name; });

TEST_F(PlayerSelectionTest, BuyingUnlocksForGoodAndTakesTheCoinsOnce) {
    // Exactly the price, so one purchase leaves 0 and the later unlocked state cannot come from
    // paying a second time.
    WriteSave([](game::SaveData& save) { save.Coins = 500; });
    Launch();
    BootShop({kFree, kCostly});
    Tap("NextButton");
    Tap("BuyButton");
    EXPECT_EQ(Save().Coins, 0);
    // Save() is the running game's record and SavedRecord() the stored one. Both are checked
    // because a purchase held in memory alone would be gone in the next run.
    EXPECT_EQ(SavedRecord().Coins, 0);
    EXPECT_FALSE(IsShown("LockSymbol"));
    EXPECT_FALSE(IsShown("BuyButton"));
    EXPECT_FALSE(IsShown("InfoBox"));
    EXPECT_TRUE(Interactable("SelectionPlayButton"));
    // Paging away and back, and a new visit in a new run: still unlocked, not paid again.
    Tap("PrevButton");
    Tap("NextButton");
    EXPECT_FALSE(IsShown("LockSymbol"));
    // A new run has nothing of the old one in memory, so the unlock seen below has to come from
    // storage.
    Launch();
    BootShop({kFree, kCostly});
    Tap("NextButton");
    EXPECT_FALSE(IsShown("LockSymbol"));
    EXPECT_TRUE(Interactable("SelectionPlayButton"));
    EXPECT_EQ(Save().Coins, 0);
}

// The numbers alone changed before: the purchase now shows itself.
TEST_F(PlayerSelectionTest, APurchaseIsConfirmedWithANoticeConfettiAndAFanfare) {
    WriteSave([](game::SaveData& save) { save.Coins = 500; });
    Launch();
    BootShop({kFree, kCostly});
    // A backend of another kind makes the cast null and keeps its own clip lengths. The length is
    // set before the purchase so that it is in place when the fanfare is checked.
    if (auto* silent =
            dynamic_cast<engine::SilentAudioBackend*>(&Engine().Service<engine::AudioService>().Backend()))
        silent->SetClipLength("win", 1.4);
    Tap("NextButton");
    EXPECT_FALSE(IsShown("UnlockNotice"));
    Tap("BuyButton");
    EXPECT_TRUE(IsShown("UnlockNotice"));
    engine::GameObject& burst = testsupport::Must(Shown("UnlockBurst"), "unlock burst");
    EXPECT_TRUE(testsupport::MustHave<engine::AudioSource>(burst, "fanfare").IsPlaying());
    // The notice and the sound are checked straight after the tap; the confetti is given a further
    // frame in which to emit its first particles.
    Frame();
    EXPECT_FALSE(testsupport::MustHave<engine::ParticleEmitter>(burst, "confetti").Particles().empty());
    // This bounds the notice from above: it must be gone 2.1 seconds later, while its exact length
    // is left open.
    RunSeconds(2.1);
    EXPECT_FALSE(IsShown("UnlockNotice"));
}

TEST_F(PlayerSelectionTest, BuysNothingThatCannotBePaidEvenWithTheControlStillShown) {
    WriteSave([](game::SaveData& save) { save.Coins = 500; });
    Launch();
    BootShop({kCostly});
    ASSERT_TRUE(IsShown("BuyButton"));
    Save().Coins = 499;  // spent elsewhere since the screen was drawn
    Tap("BuyButton");
    EXPECT_EQ(Save().Coins, 499);
    EXPECT_FALSE(IsShown("UnlockNotice"));
    EXPECT_TRUE(IsShown("LockSymbol"));
    // The refused tap also redraws the entry: with 499 coins against 500 the control that was
    // still standing goes away.
    EXPECT_FALSE(IsShown("BuyButton"));
    EXPECT_FALSE(Interactable("SelectionPlayButton"));
    // Nor an unlocked entry, nor a negative price.
    Screen().Players[0].Locked = false;
    // The handler is called directly because the control is hidden by now and could not be tapped.
    Screen().buyButtonPressed();
    EXPECT_EQ(Save().Coins, 499);
    Screen().Players[0].Locked = true;
    // A plain comparison would let this through, as 499 is more than -100, and subtracting the
    // price would then raise the balance to 599.
    Screen().Players[0].CoinsRequired = -100;
    Screen().buyButtonPressed();
    EXPECT_EQ(Save().Coins, 499);
}

struct SelectionPlayCase {
    const char* name;
    int energy;
    bool plays;
};

class SelectionPlayTest : public PlayerSelectionTest,
                          public ::testing::WithParamInterface<SelectionPlayCase> {};

TEST_P(SelectionPlayTest, PlayGoesThroughTheLoadingScreenIntoPlayOnlyWithEnergy) {
    WriteSave([&](game::SaveData& save) { save.Energy = GetParam().energy; });
    Launch();
    // Two free entries, so that the second one can be played and the choice differs from the
    // default first one.
    BootShop({kFree, kFree});
    Tap("NextButton");
    Tap("SelectionPlayButton");
    if (!GetParam().plays) {
        EXPECT_TRUE(IsShown("EnergyPanel"));
        EXPECT_FALSE(IsShown("LoadingScreen"));
        EXPECT_FALSE(IsShown("StatusText")) << "the notice stands in the status line's place";
        // After 5.1 seconds the energy notice has gone and the status line is back in its place,
        // with the scene unchanged.
        RunSeconds(5.1);
        EXPECT_FALSE(IsShown("EnergyPanel"));
        EXPECT_TRUE(IsShown("StatusText"));
        EXPECT_EQ(TextOf("StatusText"), "READY TO PLAY");
        EXPECT_EQ(Engine().Scenes().CurrentName(), "Shop");
        return;
    }
    EXPECT_TRUE(IsShown("LoadingScreen"));
    // The chosen entry has index 1 and is handed on as 2: the manager counts from one.
    EXPECT_EQ(Manager().CurrentGun, 2);
    EXPECT_EQ(Manager().SessionStatus, 1);
    // Halfway through, the bar has moved but the shop is still the current scene. By 1.5 + 1.6 =
    // 3.1 seconds the play scene must have opened.
    RunSeconds(1.5);
    EXPECT_GT(Fill("LoadingFill"), 0.3f);
    EXPECT_EQ(Engine().Scenes().CurrentName(), "Shop");
    RunSeconds(1.6);
    EXPECT_EQ(Engine().Scenes().CurrentName(), "GamePlay");
}

// Zero and one straddle the rule: a single energy is enough to play.
INSTANTIATE_TEST_SUITE_P(Energy, SelectionPlayTest,
                         ::testing::Values(SelectionPlayCase{"None", 0, false},
                                           SelectionPlayCase{"One", 1, true}),
                         [](const ::testing::TestParamInfo<SelectionPlayCase>& param) {
                             return param.param.name;
                         });

TEST_F(PlayerSelectionTest, BackOpensThePreviousSceneOrTheMenuWhenItCannotBeOpened) {
    BootShop({kFree});
    Tap("BackButton");
    // The scene change asked for by the tap gets a frame to take place before the name is read.
    Frame();
    EXPECT_EQ(Engine().Scenes().CurrentName(), "MainMenu");
    BootShop({kFree});
    // Set after the boot, because building the scene makes a new screen component with its own
    // value.
    Screen().PreviousScene = game::Scenes::LevelSelection;  // not in the scene list
    Tap("BackButton");
    Frame();
    EXPECT_EQ(Engine().Scenes().CurrentName(), "MainMenu");
    EXPECT_TRUE(LogHas("Selection: scene \"LevelSelection\""));
}

TEST_F(PlayerSelectionTest, TheGamesOwnScreenIsRegisteredWithItsThreeHooks) {
    // Boots the scene the game registers itself instead of the fixture's "Shop", so the entries
    // come from the game's own design.
    Boot("PlayerSelection");
    EXPECT_EQ(Screen().Players.size(), 3u);
    EXPECT_TRUE(IsShown("ClassicHookModel"));
    EXPECT_TRUE(Interactable("SelectionPlayButton"));
}

}  // namespace
}  // namespace frontendtest
