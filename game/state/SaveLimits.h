#pragma once

#include <climits>
#include <optional>
#include <string>

namespace game {

class SaveData;

// The values a real game can reach. A record outside them was not written by the game (or
// would make it misbehave: a level in the billions sets up billions of balls), so the store
// treats it like a damaged file; the game's own changes stay inside them (AddWithin).
struct SaveLimits {
    // A level takes at least a few seconds per ball to catch: this is centuries of play.
    static constexpr int kMaxLevel = 100000;
    // Counters raised once per completed level.
    static constexpr int kMaxLevelCounter = kMaxLevel;
    // Energy goes below 0 by lost games until the menu clamps it.
    static constexpr int kMinEnergy = -1000000;
    static constexpr int kMaxHookDamage = 3;
    static constexpr int kMaxSmallBalls = 1000;

    // The name of the first integer field of record outside its range, or nullopt.
    static std::optional<std::string> FirstFieldOutOfRange(const SaveData& record);
};

// value + amount, held inside [low, high] instead of overflowing: coins, prices and counters
// saturate at their limits.
int AddWithin(int value, int amount, int low = INT_MIN, int high = INT_MAX);

// A level completion: the level and every counter raised once per completion go up by one,
// within their limits. The special ball's own completions do not count towards the next
// special ball (raiseSpecialCount false).
void RaiseLevelCounters(SaveData& record, bool raiseSpecialCount = true);

}  // namespace game
