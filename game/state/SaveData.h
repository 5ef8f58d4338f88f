#pragma once

#include <string>
#include <string_view>

#include "engine/data/Json.h"

namespace game {

// The player's persisted progress. The field order below is the member order of the save
// file; every field is written under its own name.
class SaveData {
public:
    // The live record. Resets assign a new record to it, and loading overwrites its fields,
    // so a reference to it always sees the current progress.
    static SaveData Instance;

    // Every field at its default: the start of a new game.
    SaveData() = default;

    // Every field at its default, then each argument copied into its field. Zone and
    // hashOfSaveData are not taken: they keep 1 and the empty text.
    SaveData(bool ads, int levels, int coins, int b_count, bool first, float sizebar, int levelcount,
             int slowcount, int rwind, int lwind, int Dcoins, int Icoins, int Ncoins, int Fcoins,
             float f_time, float d_time, float n_time, int s_coins, int g_coins, int s_ball, int hookhealth,
             int Dcount, int Icount, int Ncount, int Fcount, int Gcount, int fireballcount,
             int sawfishballcount, int fireballcoins, float size, int hookrepaircoins, int energy, bool fire,
             int specialcount, float health);

    // All fields, in declaration order, floats in their shortest exact form.
    engine::Json ToJson() const;
    std::string ToJsonText() const;  // pretty-printed

    // Overwrites the fields that json names; fields it lacks keep their value and members
    // that are not fields are ignored. Returns false and changes nothing when json is not an
    // object or a member holds the wrong kind of value (for example a text for Coins, 1.5
    // for Level, a number beyond the 32-bit range).
    bool OverwriteFrom(const engine::Json& json);
    // The same from JSON text; false and nothing changed when the text is not JSON.
    bool OverwriteFromText(std::string_view text);

    bool operator==(const SaveData&) const = default;

    bool RemoveAds = false;
    int Level = 1;
    int Zone = 1;
    int Coins = 100;
    int BallCount = 1;
    bool First = false;
    float SideBarSize = 0.0f;
    int LevelCount = 0;
    int SlowCounter = 0;
    int RightWind = 0;
    int LeftWind = 0;
    int DeaccelerationCoins = 100;
    int InflatorCoins = 50;
    int NetCollectorCoins = 100;
    int FreezeCoins = 100;
    float FreezeTime = 5.0f;
    float DeaccelerationTime = 5.0f;
    float NetCollectorTime = 5.0f;
    int SizeCoins = 50;
    int GunCoins = 500;
    int SmallBallCount = 1;
    int Hookhealth = 0;
    int DeaccelerationCount = 0;
    int InflatorCount = 0;
    int NetCollectorCount = 0;
    int FreezeCount = 0;
    int GunCount = 0;
    int FireBallCount = 0;
    int SawFishCount = 0;
    int FireBallCoins = 50;
    float Size = 0.2f;
    int HookRepairCoins = 50;
    int Energy = 5;
    std::string hashOfSaveData;
    bool Fire = false;
    int SpecialCount = 0;
    float Health = 1.0f;
};

}  // namespace game
