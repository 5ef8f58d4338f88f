#pragma once

// The device's wall clock, counted as 100-nanosecond ticks since midnight at the start of
// 1 January of the year 1 in the proleptic Gregorian calendar, in UTC: real time, which a
// time-zone or daylight-saving change does not move (the energy timer counts its waits in it).
// The zone's offset is read beside it for what must be shown or stored in local time. The
// system clock is the only place that asks the operating system for the time and the zone.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace engine {

inline constexpr std::int64_t kTicksPerMillisecond = 10'000;
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerDay = 864'000'000'000;
// 9999-12-31 23:59:59.9999999, the last representable moment.
inline constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
// 1970-01-01 00:00:00, the Unix epoch.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

struct CivilDateTime {
    int year = 1;  // 1 to 9999
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int32_t subsecondTicks = 0;  // 0 to 9 999 999

    bool operator==(const CivilDateTime&) const = default;
};

// Ticks of a local date and time; nullopt for a date or time that does not exist
// (month 13, 30 February, year 0, hour 24...).
std::optional<std::int64_t> TicksFromCivil(const CivilDateTime& dateTime);
std::optional<std::int64_t> TicksFromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0);

// The local date and time of a tick count; nullopt outside 0 to kMaxTicks.
std::optional<CivilDateTime> CivilFromTicks(std::int64_t ticks);

// Ticks of a Unix time (seconds and nanoseconds since the epoch, UTC) seen in a time zone that
// is utcOffsetSeconds ahead of UTC. Clamped to 0 to kMaxTicks.
std::int64_t TicksFromUnixTime(std::int64_t unixSeconds, std::int64_t nanoseconds,
                               std::int64_t utcOffsetSeconds);

// The machine's boot-time clock: ticks since this boot began, which no one can set, and the
// boot's identity (a new one at every boot, when the count starts again from zero). Within one
// boot it tells how much real time has passed, whatever was done to the wall clock.
struct BootTime {
    std::string bootId;
    std::int64_t ticks = 0;

    bool operator==(const BootTime&) const = default;
};

class WallClock {
public:
    virtual ~WallClock() = default;
    // Now, in UTC ticks.
    virtual std::int64_t NowTicks() const = 0;
    // How far the device's local time is ahead of UTC now (daylight saving included).
    virtual std::int64_t UtcOffsetSeconds() const { return 0; }
    // The boot-time clock now; nullopt where there is none (or its boot cannot be told).
    virtual std::optional<BootTime> BootNow() const { return std::nullopt; }
};

// The device's clock, and its current time zone for the offset; on Linux the boot-time clock
// (CLOCK_BOOTTIME, which counts suspended time too) with the kernel's boot id.
class SystemWallClock final : public WallClock {
public:
    std::int64_t NowTicks() const override;
    std::int64_t UtcOffsetSeconds() const override;
    std::optional<BootTime> BootNow() const override;
};

// A clock that stands still until told otherwise; for tests and replays. Safe to read from
// any thread while the test moves it.
class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(std::int64_t ticks = 0) : ticks_(ticks) {}

    std::int64_t NowTicks() const override { return ticks_.load(std::memory_order_relaxed); }
    std::int64_t UtcOffsetSeconds() const override { return offset_.load(std::memory_order_relaxed); }
    // A time-zone change: local time moves, real time does not.
    void SetUtcOffsetSeconds(std::int64_t seconds) { offset_.store(seconds, std::memory_order_relaxed); }

    void SetTicks(std::int64_t ticks) { ticks_.store(ticks, std::memory_order_relaxed); }
    // Negative amounts move the clock back, as a user setting the device's clock can.
    void AdvanceTicks(std::int64_t ticks) { ticks_.fetch_add(ticks, std::memory_order_relaxed); }
    void AdvanceMilliseconds(std::int64_t milliseconds) { AdvanceTicks(milliseconds * kTicksPerMillisecond); }
    void AdvanceSeconds(std::int64_t seconds) { AdvanceTicks(seconds * kTicksPerSecond); }

    // A boot-time clock beside the wall clock (none until set). Real time passing moves both
    // (PassRealTime); a player setting the wall clock moves only the wall clock.
    void SetBootTime(BootTime boot) {
        std::lock_guard<std::mutex> hold(bootMutex_);
        boot_ = std::move(boot);
    }
    void PassRealTime(std::int64_t ticks) {
        AdvanceTicks(ticks);
        std::lock_guard<std::mutex> hold(bootMutex_);
        if (boot_) boot_->ticks += ticks;
    }
    std::optional<BootTime> BootNow() const override {
        std::lock_guard<std::mutex> hold(bootMutex_);
        return boot_;
    }

private:
    std::atomic<std::int64_t> ticks_;
    std::atomic<std::int64_t> offset_{0};
    mutable std::mutex bootMutex_;
    std::optional<BootTime> boot_;
};

}  // namespace engine
