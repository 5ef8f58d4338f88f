/*
 * Checks the conversions between calendar dates and ticks, where one tick is 100 ns and zero is
 * the start of 0001-01-01, and then the clocks that report such ticks. Fixed dates with known tick
 * counts anchor the scale, and a walk over 101 years checks each day against the one before it.
 * The conversions return an empty optional for anything outside the calendar, so the tests
 * dereference a result directly only where the date is known to exist. The last test changes the
 * process's TZ setting and restores it after each reading.
 */
#include "engine/platform/WallClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/ParamName.h"

namespace engine {
namespace {

struct KnownDate {
    CivilDateTime civil;
    std::int64_t ticks;  // worked out independently of this code
};

// 2024_12_31_235959_1234567: the date, the time of day and the sub-second ticks.
std::string DateName(const CivilDateTime& c) {
    // The fill character stays set but a width applies only to the next value, so setw is repeated
    // for each field. GoogleTest wants unique names of letters, digits and underscores, hence the
    // separators.
    std::ostringstream name;
    name << std::setfill('0') << std::setw(4) << c.year << '_' << std::setw(2) << c.month << '_'
         << std::setw(2) << c.day << '_' << std::setw(2) << c.hour << std::setw(2) << c.minute << std::setw(2)
         << c.second << '_' << std::setw(7) << c.subsecondTicks;
    return name.str();
}

class WallClockKnownDates : public testing::TestWithParam<KnownDate> {};

TEST_P(WallClockKnownDates, ConvertsBothWays) {
    const KnownDate& known = GetParam();
    // Both directions are held against the fixed number, since a round trip alone would miss an
    // error that the two conversions share.
    EXPECT_EQ(TicksFromCivil(known.civil), known.ticks);
    EXPECT_EQ(CivilFromTicks(known.ticks), known.civil);
}

// The dates sit on the edges of the leap rule: 1600 and 2000 have a 29 February, 1900 does not.
// The first and last rows are the two ends of the range, 0 and kMaxTicks.
INSTANTIATE_TEST_SUITE_P(
    Dates, WallClockKnownDates,
    testing::Values(KnownDate{{1, 1, 1, 0, 0, 0, 0}, 0},
                    KnownDate{{1970, 1, 1, 0, 0, 0, 0}, 621'355'968'000'000'000},
                    KnownDate{{1600, 2, 29, 6, 0, 1, 0}, 504'646'200'010'000'000},
                    KnownDate{{1900, 3, 1, 0, 0, 0, 0}, 599'317'056'000'000'000},
                    KnownDate{{2000, 1, 1, 0, 0, 0, 0}, 630'822'816'000'000'000},
                    KnownDate{{2000, 2, 29, 12, 34, 56, 0}, 630'874'244'960'000'000},
                    KnownDate{{2024, 12, 31, 23, 59, 59, 1234567}, 638'712'863'991'234'567},
                    // 739972 days from 0001-01-01 to 2026-12-23, times the ticks of a day
                    KnownDate{{2026, 12, 23, 0, 0, 0, 0}, 739'972LL * 864'000'000'000LL},
                    KnownDate{{9999, 12, 31, 23, 59, 59, 9'999'999}, kMaxTicks}),
    [](const testing::TestParamInfo<KnownDate>& c) { return DateName(c.param.civil); });

TEST(WallClock, ShortFormMatchesTheFullForm) {
    // Leaving out the time of day means midnight.
    EXPECT_EQ(TicksFromCivil(1985, 1, 1), 626'089'824'000'000'000);
    EXPECT_EQ(TicksFromCivil(2000, 2, 29, 12, 34, 56), 630'874'244'960'000'000);
}

struct BadDate {
    const char* what;
    CivilDateTime civil;
};

class WallClockBadDates : public testing::TestWithParam<BadDate> {};

TEST_P(WallClockBadDates, HaveNoTicks) {
    EXPECT_EQ(TicksFromCivil(GetParam().civil), std::nullopt) << GetParam().what;
}

// Each row breaks a single field, so a date let through points to the check that failed.
// Sub-second ticks run to 9999999; 10000000 would already be the next second.
INSTANTIATE_TEST_SUITE_P(
    Dates, WallClockBadDates,
    testing::Values(
        BadDate{"year 0", {0, 12, 31, 0, 0, 0, 0}}, BadDate{"year 10000", {10000, 1, 1, 0, 0, 0, 0}},
        BadDate{"month 13", {2026, 13, 1, 0, 0, 0, 0}}, BadDate{"day 0", {2026, 1, 0, 0, 0, 0, 0}},
        BadDate{"29 Feb of a common year", {1900, 2, 29, 0, 0, 0, 0}},
        BadDate{"31 April", {2026, 4, 31, 0, 0, 0, 0}}, BadDate{"hour 24", {2026, 1, 1, 24, 0, 0, 0}},
        BadDate{"minute 60", {2026, 1, 1, 0, 60, 0, 0}}, BadDate{"second -1", {2026, 1, 1, 0, 0, -1, 0}},
        BadDate{"a whole second of sub-ticks", {2026, 1, 1, 0, 0, 0, 10'000'000}}),
    testsupport::ByField<&BadDate::what>{});

// Zero and kMaxTicks are themselves valid, so these are the nearest values outside on either side.
TEST(WallClock, TicksOutsideTheCalendarHaveNoDate) {
    EXPECT_EQ(CivilFromTicks(-1), std::nullopt);
    EXPECT_EQ(CivilFromTicks(kMaxTicks + 1), std::nullopt);
}

TEST(WallClock, EveryDayOfALeapCenturyRoundTrips) {
    // Walks 2000-01-01 to 2100-12-31 at noon; each day is one day after the last.
    std::int64_t previous = *TicksFromCivil(1999, 12, 31, 12);
    for (int year = 2000; year <= 2100; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31; ++day) {
                const std::optional<std::int64_t> ticks = TicksFromCivil(year, month, day, 12);
                // Skips days such as 30 February. A real day refused by mistake would not slip by:
                // the next step would then measure two days.
                if (!ticks) continue;
                // ASSERT stops at the first bad day, where EXPECT could go on to report thousands.
                ASSERT_EQ(*ticks - previous, kTicksPerDay) << year << "-" << month << "-" << day;
                ASSERT_EQ(CivilFromTicks(*ticks), (CivilDateTime{year, month, day, 12, 0, 0, 0}));
                previous = *ticks;
            }
        }
    }
    // Catches days refused at the very end of the walk, where no later step would notice the gap.
    EXPECT_EQ(previous, *TicksFromCivil(2100, 12, 31, 12));
}

TEST(WallClock, UnixTimeIsShiftedByTheZoneOffset) {
    EXPECT_EQ(TicksFromUnixTime(0, 0, 0), kUnixEpochTicks);
    // 150 ns is one and a half ticks, and the half is dropped.
    EXPECT_EQ(TicksFromUnixTime(0, 150, 0), kUnixEpochTicks + 1);
    // 2026-12-23 00:00 in a zone one hour ahead of UTC is 2026-12-22 23:00 UTC.
    const std::int64_t unixSeconds = (*TicksFromCivil(2026, 12, 22, 23) - kUnixEpochTicks) / kTicksPerSecond;
    // The offset is added to UTC: 23:00 on the 22nd plus 3600 s is midnight on the 23rd.
    EXPECT_EQ(TicksFromUnixTime(unixSeconds, 0, 3600), *TicksFromCivil(2026, 12, 23));
    // Ten seconds before the first representable moment gives 0, not a negative count.
    EXPECT_EQ(TicksFromUnixTime(-kUnixEpochTicks / kTicksPerSecond - 10, 0, 0), 0);
}

TEST(WallClock, ManualClockSetsAndAdvances) {
    ManualWallClock clock(*TicksFromCivil(2026, 12, 23));
    clock.AdvanceMilliseconds(5000);
    EXPECT_EQ(clock.NowTicks(), *TicksFromCivil(2026, 12, 23, 0, 0, 5));
    // From 00:00:05 back ten seconds crosses midnight, giving 23:59:55 on the day before.
    clock.AdvanceSeconds(-10);
    EXPECT_EQ(clock.NowTicks(), *TicksFromCivil(2026, 12, 22, 23, 59, 55));
    clock.AdvanceTicks(1);
    EXPECT_EQ(clock.NowTicks(), *TicksFromCivil(2026, 12, 22, 23, 59, 55) + 1);
    clock.SetTicks(42);
    const WallClock& asInterface = clock;
    EXPECT_EQ(asInterface.NowTicks(), 42);
}

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // Copied into a string because the pointer from getenv may not survive the setenv that
        // follows.
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        // An unset TZ and an empty one are different settings, so a variable that was absent is
        // removed again.
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::optional<std::string> old_;
};

struct ZoneReading {
    std::int64_t ticks;
    std::int64_t offset;
};

ZoneReading SystemClockIn(const char* zone) {
    // Stays in force until the result has been built, so the ticks and the offset are both read in
    // the same zone.
    ScopedTimeZone scoped(zone);
    const SystemWallClock clock;
    return {clock.NowTicks(), clock.UtcOffsetSeconds()};
}

// Real time: a hop across the date line moves the reported offset, never the ticks (a timer
// counting in local ticks would give a day's refills for two starts).
TEST(WallClock, SystemClockIsRealTimeWhateverTheZone) {
    // time() gives whole seconds and so can lag the real moment by almost one. That is why the
    // check below allows two seconds.
    const std::int64_t utcBefore =
        kUnixEpochTicks + static_cast<std::int64_t>(std::time(nullptr)) * kTicksPerSecond;
    const ZoneReading utc = SystemClockIn("UTC0");
    const ZoneReading east = SystemClockIn("KIR-14");  // POSIX: fourteen hours ahead of UTC
    const ZoneReading west = SystemClockIn("XYZ+12");  // twelve hours behind
    // Read last on purpose: the two UTC readings enclose the other two, so a zone shift of hours
    // in the ticks would fall outside them.
    const ZoneReading utcAfter = SystemClockIn("UTC0");

    EXPECT_GE(utc.ticks, utcBefore);
    EXPECT_LT(utc.ticks - utcBefore, 2 * kTicksPerSecond);
    for (const ZoneReading& reading : {east, west}) {
        EXPECT_GE(reading.ticks, utc.ticks);
        EXPECT_LE(reading.ticks, utcAfter.ticks);
    }
    EXPECT_EQ(utc.offset, 0);
    EXPECT_EQ(east.offset, 14 * 3600);
    EXPECT_EQ(west.offset, -12 * 3600);
}

}  // namespace
}  // namespace engine
