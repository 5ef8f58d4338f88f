/*
 * Converts between calendar dates, Unix times and ticks, and reads the system's clocks. Both
 * calendar directions go through a day count relative to 1970, shifted by
 * kDaysFromYear1ToUnixEpoch to start at year 1. Calendar conversions reject values out of range,
 * while TicksFromUnixTime clamps them. SystemWallClock feeds the system time through that clamping
 * conversion, and its boot clock pairs a tick count with an id fixed for the life of the process.
 */
#include "engine/platform/WallClock.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>

namespace engine {

namespace {

constexpr std::int64_t kDaysFromYear1ToUnixEpoch = kUnixEpochTicks / kTicksPerDay;  // 719162

bool IsLeapYear(int year) {
    // 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    // Years are counted from March, so the leap day falls at the end. January and February belong
    // to the year before: 1970-01-01 becomes year 1969.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // Gives the day within the March-based year, from 0. For 1 January the shifted month is 10:
    // (1530 + 2) / 5 = 306.
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era is 400 years, or 146097 days. For 1970-01-01, era 4 and day 135080 of it make 584388
    // + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

// The inverse: the date of a day count since 1970-01-01 (H. Hinnant's civil_from_days).
void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    days += 719468;
    // Division truncates towards zero, so negative counts are shifted first to round down.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on an era's final day:
    // 146096 gives 399, where it would otherwise give 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

std::optional<std::int64_t> TicksFromCivil(const CivilDateTime& t) {
    // The month is checked before the day because DaysInMonth relies on it.
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12) return std::nullopt;
    if (t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return std::nullopt;
    if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59) {
        return std::nullopt;
    }
    if (t.subsecondTicks < 0 || t.subsecondTicks >= kTicksPerSecond) return std::nullopt;
    const std::int64_t days = DaysFromCivil(t.year, t.month, t.day) + kDaysFromYear1ToUnixEpoch;
    const std::int64_t seconds = (static_cast<std::int64_t>(t.hour) * 60 + t.minute) * 60 + t.second;
    return days * kTicksPerDay + seconds * kTicksPerSecond + t.subsecondTicks;
}

std::optional<std::int64_t> TicksFromCivil(int year, int month, int day, int hour, int minute, int second) {
    return TicksFromCivil(CivilDateTime{year, month, day, hour, minute, second, 0});
}

std::optional<CivilDateTime> CivilFromTicks(std::int64_t ticks) {
    // With negative ticks excluded, the division and remainder below split cleanly into a whole
    // day and a time within it.
    if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
    CivilDateTime t;
    CivilFromDays(ticks / kTicksPerDay - kDaysFromYear1ToUnixEpoch, t.year, t.month, t.day);
    const std::int64_t inDay = ticks % kTicksPerDay;
    const std::int64_t seconds = inDay / kTicksPerSecond;
    t.hour = static_cast<int>(seconds / 3600);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.second = static_cast<int>(seconds % 60);
    t.subsecondTicks = static_cast<std::int32_t>(inDay % kTicksPerSecond);
    return t;
}

std::int64_t TicksFromUnixTime(std::int64_t unixSeconds, std::int64_t nanoseconds,
                               std::int64_t utcOffsetSeconds) {
    // Work in whole seconds first so that no product can overflow before the range check.
    constexpr std::int64_t kMaxSeconds = kMaxTicks / kTicksPerSecond;
    // Shifts the count to start at year 1 and applies the zone, so the limits are tested on local
    // time.
    const std::int64_t localSeconds = unixSeconds + utcOffsetSeconds + kUnixEpochTicks / kTicksPerSecond;
    if (localSeconds < 0) return 0;
    if (localSeconds > kMaxSeconds) return kMaxTicks;
    const std::int64_t ticks = localSeconds * kTicksPerSecond + nanoseconds / 100;
    // The nanoseconds can still carry a value at the edge past a limit, hence the second clamp.
    return ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks);
}

std::int64_t SystemWallClock::NowTicks() const {
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    // floor rounds down even before 1970: -0.5 s becomes -1 s plus 500,000,000 ns, so the fraction
    // is never negative.
    const std::int64_t unixSeconds = floor<seconds>(sinceEpoch).count();
    // The type is fully qualified because the variable being declared hides the name nanoseconds
    // in its own initializer.
    const std::int64_t nanoseconds = duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() -
                                     unixSeconds * std::int64_t{1'000'000'000};
    return TicksFromUnixTime(unixSeconds, nanoseconds, 0);
}

std::int64_t SystemWallClock::UtcOffsetSeconds() const {
    // The zone's offset at this very moment, so daylight saving is followed. If the zone cannot
    // be read, UTC rather than a failure.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    return localtime_r(&now, &local) != nullptr ? local.tm_gmtoff : 0;
}

std::optional<BootTime> SystemWallClock::BootNow() const {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // The id does not change while the machine runs: read once.
    static const std::string bootId = [] {
        // If the file cannot be read, the id stays empty, and this call and later ones return
        // nullopt.
        std::ifstream in("/proc/sys/kernel/random/boot_id");
        std::string id;
        std::getline(in, id);
        return id;
    }();
    if (bootId.empty()) return std::nullopt;
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
    // One tick is 100 ns, so 2 s and 500 ns make 20,000,005 ticks.
    return BootTime{bootId, static_cast<std::int64_t>(now.tv_sec) * kTicksPerSecond + now.tv_nsec / 100};
#elif defined(__EMSCRIPTEN__)
    // A page has no boot-time clock that outlives it: its monotonic clock, under an id of this
    // load only, so within one load the same rule holds and across loads the wall clock decides.
    static const std::string loadId = [] {
        std::random_device random;
        char id[32];
        std::snprintf(id, sizeof id, "page-%08x%08x", random(), random());
        return std::string(id);
    }();
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return std::nullopt;
    return BootTime{loadId, static_cast<std::int64_t>(now.tv_sec) * kTicksPerSecond + now.tv_nsec / 100};
#else
    return std::nullopt;
#endif
}

}  // namespace engine
