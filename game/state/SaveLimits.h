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
    // A timed tool lasts 5 s more with every purchase: this is 200,000 purchases.
    static constexpr float kMaxToolSeconds = 1000000.0f;
    // The bars grow by a hundredth a level until they pass 1.2.
    static constexpr float kMaxBarSize = 10.0f;
    // Every hit on the hook takes 0.2 of its health and grows its crack by 0.2 until a repair,
    // and a broken hook that is not repaired breaks again at its next hit: tens of thousands
    // of hits without one repair.
    static constexpr float kMinHookHealth = -10000.0f;
    static constexpr float kMaxCrackSize = 10000.0f;

    // The name of the first field of record outside its range (integers, then floats), or
    // nullopt. A float that is not a number is outside every range.
    static std::optional<std::string> FirstFieldOutOfRange(const SaveData& record);
};

// value + amount, held inside [low, high] instead of overflowing: coins, prices and counters
// saturate at their limits.
int AddWithin(int value, int amount, int low = INT_MIN, int high = INT_MAX);
// The same for the record's floats (tool durations, the hook's crack and health).
float AddWithin(float value, float amount, float low, float high);

// A level completion: the level and every counter raised once per completion go up by one,
// within their limits. The special ball's own completions do not count towards the next
// special ball (raiseSpecialCount false).
void RaiseLevelCounters(SaveData& record, bool raiseSpecialCount = true);

}  // namespace game
