// The energy timer on a settable wall clock: first run, refills after the wait and not before,
// one refill for a long absence, a clock set back, bad stored anchors, the load order, packs.

#include "game/frontend/TimeManage.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/FileFaults.h"
#include "scenes/MainMenuSceneBuilder.h"
#include "tests/frontend/FrontEndFixture.h"
#include "tests/support/Must.h"
#include "tests/support/ParamName.h"

namespace frontendtest {
namespace {

using game::TimeManage;

// Checks the energy countdown by moving a manual wall clock in steps and reading the timer text,
// the energy and the stored anchor after a frame. The state that outlives a session is a marker
// under "LifTim" and the last refill time in ticks under "LastOpen"; together they tell a first
// run from a later visit. Dropping the session and booting again stands for closing and reopening
// the game, while the clock object carries on. The wait is taken from the menu's own setting,
// converted to seconds, so these cases follow it. Energy packs and the countdown's text format are
// covered at the end.
constexpr std::int64_t kWaitSeconds = static_cast<std::int64_t>(scenes::kEnergyRefillMs / 1000);

class TimeManageTest : public FrontEndTest {
protected:
    // Looks for the timer on the "MainMenu" object, so it works in tests that have opened the menu
    // and not in the scene holding the timer alone.
    TimeManage& Timer() {
        engine::GameObject* menu = Shown("MainMenu");
        EXPECT_NE(menu, nullptr);
        return testsupport::MustHave<TimeManage>(menu, "menu's TimeManage");
    }
    std::string Now() const { return std::to_string(clock_->NowTicks()); }
    // A launch whose preference store already holds this anchor (an earlier visit).
    void LaunchWithAnchor(const std::string& anchor) {
        Launch();
        Prefs().SetInt("LifTim", 0);
        Prefs().SetString("LastOpen", anchor);
    }
};

TEST_F(TimeManageTest, FirstRunCreatesTheKeysAndCountsDownFromTheWholeWait) {
    Boot("MainMenu");
    EXPECT_EQ(LogCount("Life Time Ka Awake"), 1);
    EXPECT_TRUE(Prefs().HasKey("LifTim"));
    // The default of -1 separates a missing or unreadable marker from the stored 0.
    EXPECT_EQ(Prefs().GetInt("LifTim", -1), 0);
    EXPECT_EQ(StoredAnchor(), Now());
    Frame();
    EXPECT_EQ(TextOf("TimerText"), "10m 00s");
    EXPECT_EQ(Save().Energy, 5);
    clock_->AdvanceSeconds(125);
    Frame();
    // 600 s less 125 s leaves 475 s, which is 7 minutes and 55 seconds.
    EXPECT_EQ(TextOf("TimerText"), "07m 55s");

    // The marker is written once: a second launch does not set the timer up again.
    session_.reset();
    // Boot launches by itself here, as the session is gone. The new session has its own log, so
    // the count below concerns the second launch alone.
    Boot("MainMenu");
    EXPECT_EQ(LogCount("Life Time Ka Awake"), 0);
}

struct WaitCase {
    const char* name;
    std::int64_t seconds;
    bool refilled;
};

class TimeManageWaitTest : public TimeManageTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(TimeManageWaitTest, RefillsOnceTheWaitIsOverAndThenStops) {
    Boot("MainMenu");
    clock_->AdvanceSeconds(GetParam().seconds);
    Frame();
    if (!GetParam().refilled) {
        EXPECT_EQ(Save().Energy, 5);
        EXPECT_NE(TextOf("TimerText"), "Ready!");
        EXPECT_EQ(LogCount("Lives= 6"), 0);
        return;
    }
    EXPECT_EQ(Save().Energy, 6);
    EXPECT_EQ(SavedRecord().Energy, 6);
    EXPECT_EQ(LogCount("Lives= 6"), 1);
    EXPECT_EQ(TextOf("TimerText"), "Ready!");
    // A refill moves the anchor to the present, so the next wait is counted from the refill and
    // not from the old anchor.
    EXPECT_EQ(StoredAnchor(), Now());
    // The countdown stays stopped for the rest of the visit, however long.
    clock_->AdvanceSeconds(3 * kWaitSeconds);
    Frame(3);
    EXPECT_EQ(Save().Energy, 6);
    EXPECT_EQ(TextOf("TimerText"), "Ready!");
}

// The wait has to be exceeded, not just reached: with 600 s, nothing is given at 599 or 600, and
// the refill comes at 601.
INSTANTIATE_TEST_SUITE_P(Waits, TimeManageWaitTest,
                         ::testing::Values(WaitCase{"JustBefore", kWaitSeconds - 1, false},
                                           WaitCase{"ExactlyTheWait", kWaitSeconds, false},
                                           WaitCase{"JustAfter", kWaitSeconds + 1, true}),
                         [](const ::testing::TestParamInfo<WaitCase>& param) { return param.param.name; });

TEST_F(TimeManageTest, ReopeningAfterADayGivesExactlyOneEnergy) {
    Boot("MainMenu");
    // The session ends before the clock moves, so the day passes with the game closed.
    session_.reset();
    clock_->AdvanceSeconds(24 * 3600);
    Boot("MainMenu");
    // A day holds 144 waits of 600 s, yet the absence earns a single refill, taking 5 to 6.
    EXPECT_EQ(Save().Energy, 6);
    EXPECT_EQ(SavedRecord().Energy, 6);
    EXPECT_EQ(StoredAnchor(), Now());
    // The countdown restarts from the new anchor.
    clock_->AdvanceSeconds(60);
    Frame();
    // 600 s less 60 s gives nine minutes. Unlike a refill during a visit, one granted on opening
    // leaves the countdown running.
    EXPECT_EQ(TextOf("TimerText"), "09m 00s");
    EXPECT_EQ(Save().Energy, 6);
}

TEST_F(TimeManageTest, AClockSetBackGivesNothingAndKeepsTheAnchor) {
    Boot("MainMenu");
    const std::string anchor = StoredAnchor();
    clock_->AdvanceSeconds(-3600);  // the player's own hand
    Frame();
    EXPECT_EQ(Save().Energy, 5);
    EXPECT_TRUE(LogHas("the clock is before the last refill"));
    EXPECT_EQ(StoredAnchor(), anchor);
    // Again and again: never a free refill, and the anchor never moves back with the clock.
    for (int i = 0; i < 3; ++i) {
        clock_->AdvanceSeconds(-60);
        Frame();
    }
    EXPECT_EQ(Save().Energy, 5);
    EXPECT_EQ(LogCount("Lives= 6"), 0);
    EXPECT_EQ(StoredAnchor(), anchor);
    // The wait runs from the old anchor once the clock is back past it.
    clock_->SetTicks(kNoon + kWaitSeconds * engine::kTicksPerSecond);
    Frame();
    EXPECT_EQ(Save().Energy, 5);
    clock_->AdvanceSeconds(1);
    Frame();
    EXPECT_EQ(Save().Energy, 6);
}

struct AnchorCase {
    const char* name;
    const char* stored;  // nullptr: the marker without an anchor
};

class TimeManageBadAnchorTest : public TimeManageTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(TimeManageBadAnchorTest, IsReplacedByNowWithoutARefill) {
    Launch();
    Prefs().SetInt("LifTim", 0);
    if (GetParam().stored) Prefs().SetString("LastOpen", GetParam().stored);
    Boot("MainMenu");
    EXPECT_EQ(Save().Energy, 5);
    EXPECT_EQ(LogCount("Lives= 6"), 0);
    EXPECT_TRUE(LogHas("Energy timer: the stored anchor"));
    EXPECT_EQ(StoredAnchor(), Now());
    EXPECT_EQ(Timer().Anchor(), static_cast<std::uint64_t>(kNoon));
    // The first-run line belongs to a first run only.
    EXPECT_EQ(LogCount("Life Time Ka Awake"), 0);
    // The wait starts from now: nothing before it is over.
    clock_->AdvanceSeconds(kWaitSeconds);
    Frame();
    EXPECT_EQ(Save().Energy, 5);
}

INSTANTIATE_TEST_SUITE_P(Anchors, TimeManageBadAnchorTest,
                         ::testing::Values(AnchorCase{"Missing", nullptr}, AnchorCase{"Empty", ""},
                                           AnchorCase{"NotANumber", "yesterday"},
                                           AnchorCase{"Negative", "-5"}, AnchorCase{"Signed", "+5"},
                                           AnchorCase{"Spaced", " 5"}, AnchorCase{"Exponent", "6e17"},
                                           AnchorCase{"TooLarge", "18446744073709551616"},
                                           AnchorCase{"One", "1"},
                                           AnchorCase{"BeforeTheYear2000", "630822815999999999"},
                                           AnchorCase{"AfterTheYear9999", "3155378976000000000"}),
                         [](const ::testing::TestParamInfo<AnchorCase>& param) { return param.param.name; });

// Moving the clock or the zone about between starts, as a player farming the timer would: the
// energy a run of starts gives is what real time allows, no more.
struct FarmCase {
    const char* name;
    // Each start: where the clock stands (seconds from noon) and the zone's offset (hours).
    std::vector<std::pair<std::int64_t, int>> starts;
    int energyAfter;
};

class TimeManageFarmTest : public TimeManageTest, public ::testing::WithParamInterface<FarmCase> {};

TEST_P(TimeManageFarmTest, GivesOnlyWhatRealTimeAllows) {
    for (const auto& [seconds, hours] : GetParam().starts) {
        clock_->SetTicks(kNoon + seconds * engine::kTicksPerSecond);
        clock_->SetUtcOffsetSeconds(hours * 3600);
        session_.reset();
        Boot("MainMenu");
        Frame();
    }
    EXPECT_EQ(Save().Energy, GetParam().energyAfter);
    EXPECT_EQ(SavedRecord().Energy, GetParam().energyAfter);
}

constexpr std::int64_t kDay = 24 * 3600;

INSTANTIATE_TEST_SUITE_P(
    Starts, TimeManageFarmTest,
    ::testing::Values(
        FarmCase{"ZoneHops", {{0, 14}, {1, -12}, {2, 14}, {3, -12}, {4, 14}, {5, -12}}, 5},
        FarmCase{"DaylightSavingBack", {{0, 2}, {30, 1}, {60, 2}, {90, 1}}, 5},
        // A day forward gives one; back and forth again gives nothing more.
        FarmCase{"ClockForwardAndBack", {{0, 0}, {kDay, 0}, {1, 0}, {kDay + 1, 0}, {2, 0}, {kDay + 2, 0}}, 6},
        // The anchor a day ahead holds until the clock has passed it and the wait.
        FarmCase{"ClockBackWaitsForTheAnchor",
                 {{0, 0}, {kDay, 0}, {0, 0}, {kDay + kWaitSeconds, 0}, {kDay + kWaitSeconds + 1, 0}},
                 7},
        FarmCase{"RealWaits", {{0, 0}, {kWaitSeconds + 1, 0}, {2 * kWaitSeconds + 2, 0}}, 7}),
    [](const ::testing::TestParamInfo<FarmCase>& param) { return param.param.name; });

// With a boot-time clock beside the wall clock (which no one can set while the machine runs),
// starts within one boot get only what both clocks agree has passed; after a reboot (a new
// boot id) the wall clock decides alone, as without one.
struct BootStart {
    std::int64_t wallSeconds;  // the wall clock, from noon
    const char* bootId;
    std::int64_t bootSeconds;  // the boot-time clock
};

struct BootCase {
    const char* name;
    std::vector<BootStart> starts;
    int energyAfter;
};

class TimeManageBootClockTest : public TimeManageTest, public ::testing::WithParamInterface<BootCase> {};

TEST_P(TimeManageBootClockTest, GivesOnlyWhatBothClocksAgreeHasPassed) {
    for (const BootStart& start : GetParam().starts) {
        clock_->SetTicks(kNoon + start.wallSeconds * engine::kTicksPerSecond);
        clock_->SetBootTime({start.bootId, start.bootSeconds * engine::kTicksPerSecond});
        session_.reset();
        Boot("MainMenu");
        Frame();
    }
    EXPECT_EQ(Save().Energy, GetParam().energyAfter);
    EXPECT_EQ(SavedRecord().Energy, GetParam().energyAfter);
}

std::vector<BootStart> ClockForwardInSteps(int steps) {
    std::vector<BootStart> starts;
    for (int i = 0; i <= steps; ++i) starts.push_back({i * (kWaitSeconds + 60), "boot-a", 100 + i});
    return starts;
}

INSTANTIATE_TEST_SUITE_P(
    Starts, TimeManageBootClockTest,
    ::testing::Values(BootCase{"ClockForwardInSteps", ClockForwardInSteps(30), 5},
                      BootCase{"ClockADayForward", {{0, "boot-a", 100}, {kDay, "boot-a", 101}}, 5},
                      BootCase{"RealTimePasses",
                               {{0, "boot-a", 100}, {kWaitSeconds + 1, "boot-a", 100 + kWaitSeconds + 1}},
                               6},
                      // The boot-time clock alone does not grant either: the wall clock must agree.
                      BootCase{"OnlyTheBootClockMoves", {{0, "boot-a", 100}, {1, "boot-a", 100 + kDay}}, 5},
                      BootCase{"ForwardThenTheRealWait",
                               {{0, "boot-a", 100},
                                {kDay, "boot-a", 101},
                                {kDay + kWaitSeconds, "boot-a", 100 + kWaitSeconds + 1}},
                               6},
                      BootCase{"AfterAReboot", {{0, "boot-a", 100}, {kWaitSeconds + 1, "boot-b", 5}}, 6},
                      // A grant re-anchors both clocks: the next wait counts from there in each.
                      BootCase{"TwoRealWaits",
                               {{0, "boot-a", 100},
                                {kWaitSeconds + 1, "boot-a", 100 + kWaitSeconds + 1},
                                {kDay, "boot-a", 100 + kWaitSeconds + 2},
                                {kDay + 1, "boot-a", 100 + 2 * kWaitSeconds + 3}},
                               7}),
    [](const ::testing::TestParamInfo<BootCase>& param) { return param.param.name; });

// The running countdown too: a wall clock set forward during a visit does not end the wait;
// real time passing does.
TEST_F(TimeManageTest, TheCountdownFollowsRealTimeWhenTheWallClockJumps) {
    clock_->SetBootTime({"boot-a", 100 * engine::kTicksPerSecond});
    Boot("MainMenu");
    EXPECT_NE(Prefs().GetString(TimeManage::kBootKey, ""), "");
    clock_->AdvanceSeconds(kDay);
    Frame();
    EXPECT_EQ(Save().Energy, 5);
    EXPECT_EQ(TextOf("TimerText"), "10m 00s");
    clock_->PassRealTime((kWaitSeconds - 60) * engine::kTicksPerSecond);
    Frame();
    EXPECT_EQ(TextOf("TimerText"), "01m 00s");
    clock_->PassRealTime(61 * engine::kTicksPerSecond);
    Frame();
    EXPECT_EQ(Save().Energy, 6);
}

struct FutureCase {
    const char* name;
    std::int64_t aheadSeconds;  // how far ahead of noon the stored anchor is
    std::int64_t keptAhead;     // where it is kept
};

class TimeManageFutureAnchorTest : public TimeManageTest, public ::testing::WithParamInterface<FutureCase> {};

TEST_P(TimeManageFutureAnchorTest, IsKeptAtMostADayAheadAndGivesNothingUntilPassed) {
    LaunchWithAnchor(std::to_string(kNoon + GetParam().aheadSeconds * engine::kTicksPerSecond));
    Prefs().SetInt(TimeManage::kRealTimeKey, 1);
    Boot("MainMenu");
    const std::int64_t kept = kNoon + GetParam().keptAhead * engine::kTicksPerSecond;
    EXPECT_EQ(StoredAnchor(), std::to_string(kept));
    EXPECT_EQ(Timer().Anchor(), static_cast<std::uint64_t>(kept));
    clock_->SetTicks(kept + kWaitSeconds * engine::kTicksPerSecond);
    Frame();
    EXPECT_EQ(Save().Energy, 5);
    clock_->AdvanceSeconds(1);
    Frame();
    EXPECT_EQ(Save().Energy, 6);
}

INSTANTIATE_TEST_SUITE_P(Anchors, TimeManageFutureAnchorTest,
                         ::testing::Values(FutureCase{"AnHourAhead", 3600, 3600},
                                           FutureCase{"ADayAhead", kDay, kDay},
                                           FutureCase{"AMonthAhead", 30 * kDay, kDay}),
                         [](const ::testing::TestParamInfo<FutureCase>& param) { return param.param.name; });

// Files of older games hold the anchor in the local time of their day: read with the zone's
// offset, and written back in UTC with the marker.
TEST_F(TimeManageTest, AnOlderGamesLocalAnchorIsReadInRealTime) {
    constexpr std::int64_t kOffset = 2 * 3600;
    clock_->SetUtcOffsetSeconds(kOffset);
    const std::int64_t anchorUtc = kNoon - (kWaitSeconds - 60) * engine::kTicksPerSecond;
    LaunchWithAnchor(std::to_string(anchorUtc + kOffset * engine::kTicksPerSecond));
    Boot("MainMenu");
    // A minute of the wait is left: read as UTC, the anchor would look two hours ahead.
    EXPECT_EQ(Timer().Anchor(), static_cast<std::uint64_t>(anchorUtc));
    EXPECT_EQ(StoredAnchor(), std::to_string(anchorUtc));
    EXPECT_EQ(Prefs().GetInt(TimeManage::kRealTimeKey, 0), 1);
    EXPECT_EQ(TextOf("TimerText"), "01m 00s");
    clock_->AdvanceSeconds(61);
    Frame();
    EXPECT_EQ(Save().Energy, 6);
}

// A grant whose new anchor cannot be stored would be given again at the next start: none is
// given, and the wait starts again.
TEST_F(TimeManageTest, NoEnergyIsGrantedWhenItsAnchorCannotBeStored) {
    Boot("MainMenu");
    clock_->AdvanceSeconds(kWaitSeconds + 1);
    {
        engine::platform::FileFaults faults;
        faults.Add({engine::platform::FileCall::Rename, ENOSPC, "preferences"});
        Frame();
        EXPECT_EQ(Save().Energy, 5);
        EXPECT_EQ(SavedRecord().Energy, 5);
        EXPECT_EQ(
            LogCount("Energy timer: the new anchor cannot be stored, so no energy is granted this time"), 1);
        Frame(3);
        EXPECT_EQ(Save().Energy, 5);
    }
    clock_->AdvanceSeconds(kWaitSeconds + 1);
    Frame();
    EXPECT_EQ(Save().Energy, 6);
    EXPECT_EQ(StoredAnchor(), Now());
}

TEST_F(TimeManageTest, AnAnchorFromAnEarlierVisitGrantsOnceWhenDue) {
    // Puts the anchor five seconds past the end of the wait, so the refill is due when the menu
    // opens.
    LaunchWithAnchor(std::to_string(kNoon - (kWaitSeconds + 5) * engine::kTicksPerSecond));
    Boot("MainMenu");
    EXPECT_EQ(Save().Energy, 6);
    EXPECT_EQ(StoredAnchor(), Now());
}

// A scene with nothing but the timer, so that it starts before any other front-end behaviour.
void BuildTimerOnlyScene(engine::Engine& engine) {
    auto& timer = engine.Objects().Create("Timer").AddComponent<TimeManage>();
    // Given in milliseconds and equal to the menu's wait, so the anchor used with this scene is
    // overdue in the same way.
    timer.msTowait = scenes::kEnergyRefillMs;
}

TEST_F(TimeManageTest, ReadsThePlayersFileBeforeItsFirstGrant) {
    WriteSave([](game::SaveData& save) {
        save.Energy = 2;
        save.Coins = 300;
        save.Level = 7;
    });
    Launch();  // a new run: nothing loaded yet
    Prefs().SetInt("LifTim", 0);
    Prefs().SetString("LastOpen", std::to_string(kNoon - (kWaitSeconds + 5) * engine::kTicksPerSecond));
    Engine().Scenes().Register(9, "TimerOnly", BuildTimerOnlyScene);
    Boot("TimerOnly");
    EXPECT_TRUE(Manager().Initialized);
    const game::SaveData saved = SavedRecord();
    // One refill on the player's own 2 gives 3. A grant made before loading would start from the
    // defaults and could overwrite the saved coins and level with them.
    EXPECT_EQ(saved.Energy, 3);
    EXPECT_EQ(saved.Coins, 300);
    EXPECT_EQ(saved.Level, 7);
}

struct PackCase {
    const char* name;
    int amount;
    int coins;
    int coinsAfter;
    int energyAfter;
    const char* notice;  // nullptr: none
};

class TimeManagePackTest : public TimeManageTest, public ::testing::WithParamInterface<PackCase> {};

TEST_P(TimeManagePackTest, SellsEnergyForTenCoinsEach) {
    const PackCase c = GetParam();
    WriteSave([&](game::SaveData& save) { save.Coins = c.coins; });
    // The session that wrote the save is still there and Boot uses it, so the coins are already in
    // the shared record.
    Boot("MainMenu");
    // Called directly, so that amounts such as 0, -2 and very large ones can be tried without a
    // button for each.
    Timer().EnergyPack(c.amount);
    Frame();
    EXPECT_EQ(Save().Coins, c.coinsAfter);
    EXPECT_EQ(Save().Energy, c.energyAfter);
    // Kept: a purchase that is not saved would be lost at the next start.
    EXPECT_EQ(SavedRecord().Coins, c.coinsAfter);
    EXPECT_EQ(SavedRecord().Energy, c.energyAfter);
    // The null check comes first, so no string is built from a missing notice, and the texts are
    // compared by content and not by pointer.
    EXPECT_EQ(IsShown("SorryNotice"), c.notice && std::string(c.notice) == "sorry");
    EXPECT_EQ(IsShown("CongratsNotice"), c.notice && std::string(c.notice) == "congrats");
    // Long enough for either notice to have closed again by itself.
    RunSeconds(2.1);
    EXPECT_FALSE(IsShown("SorryNotice"));
    EXPECT_FALSE(IsShown("CongratsNotice"));
}

// Three packs cost 30, so 29 coins are refused and 30 leave 0. The two huge amounts need a price
// wider than 32 bits: ten times the largest int would wrap to -10, and ten times 429496730 to 4,
// either of which would look affordable.
INSTANTIATE_TEST_SUITE_P(Packs, TimeManagePackTest,
                         ::testing::Values(PackCase{"ThreeWith29Coins", 3, 29, 29, 5, "sorry"},
                                           PackCase{"ThreeWith30Coins", 3, 30, 0, 8, "congrats"},
                                           PackCase{"OneWithPlenty", 1, 500, 490, 6, "congrats"},
                                           PackCase{"Zero", 0, 500, 500, 5, nullptr},
                                           PackCase{"Negative", -2, 500, 500, 5, nullptr},
                                           PackCase{"PriceBeyondInt", std::numeric_limits<int>::max(),
                                                    2000000000, 2000000000, 5, "sorry"},
                                           PackCase{"PriceWrappingNegative", 429496730, 1000, 1000, 5,
                                                    "sorry"}),
                         [](const ::testing::TestParamInfo<PackCase>& param) { return param.param.name; });

TEST_F(TimeManageTest, APackBoughtFromItsButtonRestartsTheWaitAndStopsTheCountdown) {
    Boot("MainMenu");
    clock_->AdvanceSeconds(100);
    Tap("Pack3Button");
    // Three energy on top of the default 5 make 8, and three times ten coins off the default 100
    // leave 70.
    EXPECT_EQ(Save().Energy, 8);
    EXPECT_EQ(Save().Coins, 70);
    EXPECT_EQ(TextOf("CoinsText"), "70");
    EXPECT_TRUE(IsShown("CongratsNotice"));
    // The anchor checked below includes these five seconds, so it is written after this point and
    // not just at the moment of the tap.
    clock_->AdvanceSeconds(5);
    RunSeconds(2.1);
    EXPECT_FALSE(IsShown("CongratsNotice"));
    EXPECT_EQ(StoredAnchor(), Now());
    EXPECT_TRUE(Timer().Stopped());
    // The text is compared with itself 30 s later: a running countdown would have changed it,
    // whatever it showed when it stopped.
    const std::string shown = TextOf("TimerText");
    clock_->AdvanceSeconds(30);
    Frame();
    EXPECT_EQ(TextOf("TimerText"), shown);
}

struct CountdownCase {
    float seconds;
    const char* text;
};

class CountdownTextTest : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(CountdownTextTest, ShowsWholeMinutesAndRoundedSeconds) {
    EXPECT_EQ(TimeManage::CountdownText(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, CountdownTextTest,
                         ::testing::Values(CountdownCase{125.7f, "02m 06s"}, CountdownCase{59.6f, "00m 60s"},
                                           CountdownCase{0.2f, "00m 00s"}, CountdownCase{600.0f, "10m 00s"},
                                           CountdownCase{3599.0f, "59m 59s"}),
                         testsupport::ByField<&CountdownCase::text>{});

}  // namespace
}  // namespace frontendtest
