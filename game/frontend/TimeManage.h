#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/platform/WallClock.h"
#include "engine/ui/Text.h"

namespace engine {
class Preferences;
}

namespace game {

// The energy timer: one energy every msTowait of wall-clock time after the anchor, which is kept
// in the preference store so that it runs on while the game is closed; the countdown to the next
// refill; and energy bought with coins.
//
// A long absence gives one energy, not one per wait, and energy has no upper limit. Only real
// time refills: the wait is counted in UTC, so a time-zone or daylight-saving change gives and
// takes nothing, and the anchor never moves backwards. A clock set back behind the anchor (or an
// anchor found in the future, kept at most a day ahead of now) gives nothing until the clock
// has passed it and the wait. An anchor that cannot be read or cannot be a real time starts
// the wait again from now, with a warning and no grant.
//
// "LastOpen" keeps its form, a decimal tick count. Files of older games count it in local
// time; once this timer has written it, it counts UTC and kRealTimeKey says so.
class TimeManage : public engine::Cloneable<TimeManage, engine::Behaviour> {
public:
    static constexpr const char* kFirstRunKey = "LifTim";
    static constexpr const char* kAnchorKey = "LastOpen";
    // Present (integer 1) once "LastOpen" holds UTC ticks; without it, they are local ticks.
    static constexpr const char* kRealTimeKey = "LastOpenUtc";
    // The boot-time clock at the anchor, "BOOTID TICKS": within the same boot only the time both
    // clocks agree has passed counts, so a wall clock set forward gives nothing. Missing (a
    // machine without one, an older file, a replay) or from another boot: the wall clock alone.
    static constexpr const char* kBootKey = "LastOpenBoot";
    // How far ahead of now an anchor is kept: a clock set forward and corrected waits at most
    // this plus the wait.
    static constexpr std::int64_t kMaxAnchorAheadTicks = engine::kTicksPerDay;
    static constexpr int kCoinsPerEnergy = 10;

    float msTowait = 5000;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Text> CoinsTxt;
    engine::Ref<engine::Text> EnergyTxt;
    engine::ObjectRef SorryImg;
    engine::ObjectRef CongratsImg;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Whether the wait since the anchor is over; if so, grants one energy and re-anchors.
    bool isReady();
    // Sets the anchor to now and stores it.
    void Check();
    void ShowCoinEnergy();
    // Buys `energy` units for kCoinsPerEnergy coins each; bound to the pack buttons.
    void EnergyPack(int energy);
    void OpenRefillEnergy() {}
    void CloseRefillEnergy() {}

    std::uint64_t Anchor() const { return lastopen; }
    bool Stopped() const { return Go; }
    // The countdown text for that many seconds left: whole minutes and seconds, "MMm SSs".
    static std::string CountdownText(float remainingSeconds);

protected:
    engine::Sequence CreateSequence(std::string_view name) override;

private:
    engine::Sequence SaySorry();
    engine::Sequence SayCongo();
    engine::Preferences& Prefs() const;
    std::int64_t NowTicks() const;
    std::optional<engine::BootTime> BootNow() const;
    // Seconds left until the next refill, from the anchor and now (wall and boot-time clocks).
    float Remaining(std::uint64_t now, const std::optional<engine::BootTime>& bootNow) const;
    void FirstRunSetUp();
    // Stores the anchor as UTC ticks with the boot-time clock at it (none: the key goes), in one
    // write; false when the store could not write it.
    bool StoreAnchor(std::uint64_t ticks, const std::optional<engine::BootTime>& boot);
    // Reads the stored anchor as UTC ticks, clamped to kMaxAnchorAheadTicks; nullopt when there
    // is none that can be real.
    std::optional<std::uint64_t> StoredAnchor(std::int64_t nowTicks);
    void SetText(const engine::Ref<engine::Text>& text, std::string value) const;

    std::uint64_t lastopen = 0;
    std::optional<engine::BootTime> bootAnchor_;  // the boot-time clock at lastopen, when known
    bool Go = false;
    bool aheadLogged_ = false;  // the clock behind the anchor was logged in this visit
};

// The earliest anchor a real clock could have written (1 January 2000).
inline constexpr std::uint64_t kEarliestAnchorTicks = 630'822'816'000'000'000;

// The stored anchor: a decimal tick count without sign or separators, from kEarliestAnchorTicks
// to engine::kMaxTicks; nullopt for anything else (missing, empty, not a number, "1"). Inline,
// so that readers of progress files use the same rule without the timer's code.
inline std::optional<std::uint64_t> ParseAnchor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < kEarliestAnchorTicks || value > static_cast<std::uint64_t>(engine::kMaxTicks))
        return std::nullopt;
    return value;
}

// The stored boot-time reading, "BOOTID TICKS" (an id of printable characters without spaces,
// ticks a decimal count from 0); nullopt for anything else.
std::optional<engine::BootTime> ParseBootAnchor(const std::string& text);
std::string FormatBootAnchor(const engine::BootTime& boot);

}  // namespace game
