/*
 * Keeps the numbers of a save record inside the ranges that the store accepts. Changes made in
 * play go through the AddWithin overloads, which saturate at a limit, and RaiseLevelCounters
 * applies them to a completed level. FirstFieldOutOfRange checks the same limits when a record is
 * read, and SaveLoad refuses a record for which it returns a name. The two sides have to agree: a
 * counter raised past its checked range would be saved and then rejected at the next load.
 */
#include "game/state/SaveLimits.h"

#include <algorithm>
#include <cstdint>

#include "game/state/SaveData.h"

namespace game {

int AddWithin(int value, int amount, int low, int high) {
    // Widening one operand makes the whole addition 64-bit, so it cannot overflow: 2147483647 + 1
    // gives 2147483648, which the clamp brings back to high.
    const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, low, high));
}

float AddWithin(float value, float amount, float low, float high) {
    return std::clamp(value + amount, low, high);
}

void RaiseLevelCounters(SaveData& r, bool raiseSpecialCount) {
    constexpr int kMax = SaveLimits::kMaxLevelCounter;
    // BallCount starts at 1 and the other counters at 0, so its limit is one higher: after 100000
    // completions it holds 100001 while they hold 100000.
    r.BallCount = AddWithin(r.BallCount, 1, 0, kMax + 1);
    r.SawFishCount = AddWithin(r.SawFishCount, 1, 0, kMax);
    r.FireBallCount = AddWithin(r.FireBallCount, 1, 0, kMax);
    r.Level = AddWithin(r.Level, 1, 1, SaveLimits::kMaxLevel);
    r.LevelCount = AddWithin(r.LevelCount, 1, 0, kMax);
    r.SlowCounter = AddWithin(r.SlowCounter, 1, 0, kMax);
    r.RightWind = AddWithin(r.RightWind, 1, 0, kMax);
    r.LeftWind = AddWithin(r.LeftWind, 1, 0, kMax);
    if (raiseSpecialCount) r.SpecialCount = AddWithin(r.SpecialCount, 1, 0, kMax);
}

std::optional<std::string> SaveLimits::FirstFieldOutOfRange(const SaveData& r) {
    struct Range {
        const char* name;
        int value;
        int low;
        int high;
    };
    const Range ranges[] = {
        {"Level", r.Level, 1, kMaxLevel},
        // Coins are compared before they are spent, except by the selection screen's entry, which
        // relies on its button: a negative balance is odd but not impossible.
        {"Coins", r.Coins, INT_MIN, INT_MAX},
        {"BallCount", r.BallCount, 0, kMaxLevelCounter + 1},
        {"LevelCount", r.LevelCount, 0, kMaxLevelCounter},
        {"SlowCounter", r.SlowCounter, 0, kMaxLevelCounter},
        {"RightWind", r.RightWind, 0, kMaxLevelCounter},
        {"LeftWind", r.LeftWind, 0, kMaxLevelCounter},
        {"DeaccelerationCoins", r.DeaccelerationCoins, 0, INT_MAX},
        {"InflatorCoins", r.InflatorCoins, 0, INT_MAX},
        {"NetCollectorCoins", r.NetCollectorCoins, 0, INT_MAX},
        {"FreezeCoins", r.FreezeCoins, 0, INT_MAX},
        {"SizeCoins", r.SizeCoins, 0, INT_MAX},
        {"GunCoins", r.GunCoins, 0, INT_MAX},
        {"SmallBallCount", r.SmallBallCount, 0, kMaxSmallBalls},
        {"Hookhealth", r.Hookhealth, 0, kMaxHookDamage},
        {"DeaccelerationCount", r.DeaccelerationCount, 0, INT_MAX},
        {"InflatorCount", r.InflatorCount, 0, INT_MAX},
        {"NetCollectorCount", r.NetCollectorCount, 0, INT_MAX},
        {"FreezeCount", r.FreezeCount, 0, INT_MAX},
        {"GunCount", r.GunCount, 0, INT_MAX},
        {"FireBallCount", r.FireBallCount, 0, kMaxLevelCounter},
        {"SawFishCount", r.SawFishCount, 0, kMaxLevelCounter},
        {"FireBallCoins", r.FireBallCoins, 0, INT_MAX},
        {"HookRepairCoins", r.HookRepairCoins, 0, INT_MAX},
        {"Energy", r.Energy, kMinEnergy, INT_MAX},
        {"SpecialCount", r.SpecialCount, 0, kMaxLevelCounter},
    };
    // Both ends belong to the range: a Hookhealth of 3 passes and 4 returns its name. With several
    // bad fields, the table order decides which is named.
    for (const Range& range : ranges)
        if (range.value < range.low || range.value > range.high) return std::string(range.name);

    struct FloatRange {
        const char* name;
        float value;
        float low;
        float high;
    };
    const FloatRange floatRanges[] = {
        {"SideBarSize", r.SideBarSize, 0.0f, kMaxBarSize},
        // The tools wait this long: an absurd wait would never end, or end at once.
        {"FreezeTime", r.FreezeTime, 0.0f, kMaxToolSeconds},
        {"DeaccelerationTime", r.DeaccelerationTime, 0.0f, kMaxToolSeconds},
        {"NetCollectorTime", r.NetCollectorTime, 0.0f, kMaxToolSeconds},
        {"Size", r.Size, 0.0f, kMaxCrackSize},
        {"Health", r.Health, kMinHookHealth, 1.0f},
    };
    // The test is negated so that a NaN is refused: every comparison with it is false, so asking
    // for value < low or value > high would let it through.
    for (const FloatRange& range : floatRanges)
        if (!(range.value >= range.low && range.value <= range.high)) return std::string(range.name);
    return std::nullopt;
}

}  // namespace game
