/*
 * Turns the player's progress into JSON and back, with one field list that both directions walk
 * through a visitor. Writing appends the members in list order; reading looks each name up and
 * lets the field's type choose the ReadField overload. A new field has to be added to that list as
 * well as to the class, otherwise it is neither saved nor loaded. The text functions only wrap the
 * JSON ones with printing and parsing.
 */
#include "game/state/SaveData.h"

#include <type_traits>
#include <utility>

namespace game {

// Begins with the default of every field, so it reads as a new game until something is loaded or
// assigned.
SaveData SaveData::Instance;

namespace {

// The one list of the record's fields, in file order, shared by the writer and the reader.
template <class Record, class Visit>
void ForEachField(Record& r, Visit&& visit) {
    // Record is deduced as const for the writer and as mutable for the reader, which is how one
    // list serves both. The strings are the keys in the save file: after renaming one, a load
    // skips the value stored under the old key.
    visit("RemoveAds", r.RemoveAds);
    visit("Level", r.Level);
    visit("Zone", r.Zone);
    visit("Coins", r.Coins);
    visit("BallCount", r.BallCount);
    visit("First", r.First);
    visit("SideBarSize", r.SideBarSize);
    visit("LevelCount", r.LevelCount);
    visit("SlowCounter", r.SlowCounter);
    visit("RightWind", r.RightWind);
    visit("LeftWind", r.LeftWind);
    visit("DeaccelerationCoins", r.DeaccelerationCoins);
    visit("InflatorCoins", r.InflatorCoins);
    visit("NetCollectorCoins", r.NetCollectorCoins);
    visit("FreezeCoins", r.FreezeCoins);
    visit("FreezeTime", r.FreezeTime);
    visit("DeaccelerationTime", r.DeaccelerationTime);
    visit("NetCollectorTime", r.NetCollectorTime);
    visit("SizeCoins", r.SizeCoins);
    visit("GunCoins", r.GunCoins);
    visit("SmallBallCount", r.SmallBallCount);
    visit("Hookhealth", r.Hookhealth);
    visit("DeaccelerationCount", r.DeaccelerationCount);
    visit("InflatorCount", r.InflatorCount);
    visit("NetCollectorCount", r.NetCollectorCount);
    visit("FreezeCount", r.FreezeCount);
    visit("GunCount", r.GunCount);
    visit("FireBallCount", r.FireBallCount);
    visit("SawFishCount", r.SawFishCount);
    visit("FireBallCoins", r.FireBallCoins);
    visit("Size", r.Size);
    visit("HookRepairCoins", r.HookRepairCoins);
    visit("Energy", r.Energy);
    visit("hashOfSaveData", r.hashOfSaveData);
    visit("Fire", r.Fire);
    visit("SpecialCount", r.SpecialCount);
    visit("Health", r.Health);
}

// Reads one member into field; false when the value is of the wrong kind.
bool ReadField(const engine::Json& value, bool& field) {
    // Strictly true or false: a 0, a 1 or the text "true" is refused.
    if (!value.is_boolean()) return false;
    field = value.get<bool>();
    return true;
}

bool ReadField(const engine::Json& value, int& field) {
    const auto number = engine::JsonToInt32(value);
    // The field is written only after the conversion gave a number, so a refused value leaves it
    // as it was.
    if (!number) return false;
    field = *number;
    return true;
}

bool ReadField(const engine::Json& value, float& field) {
    const auto number = engine::JsonToFloat(value);
    if (!number) return false;
    field = *number;
    return true;
}

bool ReadField(const engine::Json& value, std::string& field) {
    if (!value.is_string()) return false;
    // The kind check above must come first, since get_ref throws on a value that is not a string.
    field = value.get_ref<const std::string&>();
    return true;
}

}  // namespace

// Arguments are matched by position and long runs of them are int, so two swapped ones compile
// without complaint. Keep the order here, in the header and at the callers the same.
SaveData::SaveData(bool ads, int levels, int coins, int b_count, bool first, float sizebar, int levelcount,
                   int slowcount, int rwind, int lwind, int Dcoins, int Icoins, int Ncoins, int Fcoins,
                   float f_time, float d_time, float n_time, int s_coins, int g_coins, int s_ball,
                   int hookhealth, int Dcount, int Icount, int Ncount, int Fcount, int Gcount,
                   int fireballcount, int sawfishballcount, int fireballcoins, float size,
                   int hookrepaircoins, int energy, bool fire, int specialcount, float health)
    : RemoveAds(ads),
      Level(levels),
      Coins(coins),
      BallCount(b_count),
      First(first),
      SideBarSize(sizebar),
      LevelCount(levelcount),
      SlowCounter(slowcount),
      RightWind(rwind),
      LeftWind(lwind),
      DeaccelerationCoins(Dcoins),
      InflatorCoins(Icoins),
      NetCollectorCoins(Ncoins),
      FreezeCoins(Fcoins),
      FreezeTime(f_time),
      DeaccelerationTime(d_time),
      NetCollectorTime(n_time),
      SizeCoins(s_coins),
      GunCoins(g_coins),
      SmallBallCount(s_ball),
      Hookhealth(hookhealth),
      DeaccelerationCount(Dcount),
      InflatorCount(Icount),
      NetCollectorCount(Ncount),
      FreezeCount(Fcount),
      GunCount(Gcount),
      FireBallCount(fireballcount),
      SawFishCount(sawfishballcount),
      FireBallCoins(fireballcoins),
      Size(size),
      HookRepairCoins(hookrepaircoins),
      Energy(energy),
      Fire(fire),
      SpecialCount(specialcount),
      Health(health) {}

engine::Json SaveData::ToJson() const {
    engine::Json json = engine::Json::object();
    // The names are unique, so members are appended without the map's search for an
    // existing key (saving is frequent).
    auto& members = static_cast<engine::Json::object_t::Container&>(json.get_ref<engine::Json::object_t&>());
    // One slot for each of the 37 visits in ForEachField, so the members are not moved while they
    // are appended. A longer list would still work, at the cost of a reallocation.
    members.reserve(37);
    ForEachField(*this, [&members](const char* name, const auto& field) {
        using Field = std::decay_t<decltype(field)>;
        // Stored directly, a float would be widened to double, and a Size of 0.2 would be written
        // as 0.20000000298023224.
        if constexpr (std::is_same_v<Field, float>) {
            members.emplace_back(name, engine::JsonFromFloat(field));
        } else {
            members.emplace_back(name, field);
        }
    });
    return json;
}

std::string SaveData::ToJsonText() const {
    return engine::DumpJson(ToJson());
}

bool SaveData::OverwriteFrom(const engine::Json& json) {
    if (!json.is_object()) return false;
    // Fill a copy and take it only when every member was good, so a bad member never
    // leaves the record half overwritten.
    SaveData updated = *this;
    bool good = true;
    ForEachField(updated, [&json, &good](const char* name, auto& field) {
        const auto member = json.find(name);
        // A missing member is no error, which lets a file without a newer field still load. The
        // walk goes on after a bad member: with Coins 50 and a text for Level, the copy does get
        // the 50, but the live record keeps its old coins because the copy is dropped.
        if (member != json.end() && !ReadField(*member, field)) good = false;
    });
    if (!good) return false;
    *this = std::move(updated);
    return true;
}

bool SaveData::OverwriteFromText(std::string_view text) {
    const auto json = engine::ParseJson(text);
    // The parse result is tested first, so it is never dereferenced when the text was not JSON.
    return json && OverwriteFrom(*json);
}

}  // namespace game
