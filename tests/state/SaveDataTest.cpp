/*
 * Checks the saved-progress record by itself, without any file: its new-game values, its full
 * constructor, its JSON form and the reading of JSON back into it. Writing must give the same
 * members in the same order each time, because the save store takes its digest over this text.
 * Reading is all or nothing: named fields are replaced, absent ones stay and unknown ones are
 * ignored, but one unusable member leaves the whole record as it was.
 */
#include "game/state/SaveData.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace game {
namespace {

// The 37 members in the order they are written. Renaming or moving one changes the text, so
// digests stored in existing saves would no longer match and those saves would be reset.
const std::vector<std::string> kMemberOrder = {"RemoveAds",
                                               "Level",
                                               "Zone",
                                               "Coins",
                                               "BallCount",
                                               "First",
                                               "SideBarSize",
                                               "LevelCount",
                                               "SlowCounter",
                                               "RightWind",
                                               "LeftWind",
                                               "DeaccelerationCoins",
                                               "InflatorCoins",
                                               "NetCollectorCoins",
                                               "FreezeCoins",
                                               "FreezeTime",
                                               "DeaccelerationTime",
                                               "NetCollectorTime",
                                               "SizeCoins",
                                               "GunCoins",
                                               "SmallBallCount",
                                               "Hookhealth",
                                               "DeaccelerationCount",
                                               "InflatorCount",
                                               "NetCollectorCount",
                                               "FreezeCount",
                                               "GunCount",
                                               "FireBallCount",
                                               "SawFishCount",
                                               "FireBallCoins",
                                               "Size",
                                               "HookRepairCoins",
                                               "Energy",
                                               "hashOfSaveData",
                                               "Fire",
                                               "SpecialCount",
                                               "Health"};

// These defaults also stand in for members a save file lacks, so changing one affects the loading
// of older files as well as new games.
TEST(SaveDataTest, NewRecordHoldsTheNewGameValues) {
    const SaveData r;
    EXPECT_FALSE(r.RemoveAds);
    EXPECT_EQ(r.Level, 1);
    EXPECT_EQ(r.Zone, 1);
    EXPECT_EQ(r.Coins, 100);
    EXPECT_EQ(r.BallCount, 1);
    EXPECT_FALSE(r.First);
    EXPECT_EQ(r.SideBarSize, 0.0f);
    EXPECT_EQ(r.DeaccelerationCoins, 100);
    EXPECT_EQ(r.InflatorCoins, 50);
    EXPECT_EQ(r.NetCollectorCoins, 100);
    EXPECT_EQ(r.FreezeCoins, 100);
    EXPECT_EQ(r.FreezeTime, 5.0f);
    EXPECT_EQ(r.DeaccelerationTime, 5.0f);
    EXPECT_EQ(r.NetCollectorTime, 5.0f);
    EXPECT_EQ(r.SizeCoins, 50);
    EXPECT_EQ(r.GunCoins, 500);
    EXPECT_EQ(r.SmallBallCount, 1);
    EXPECT_EQ(r.FireBallCoins, 50);
    EXPECT_EQ(r.Size, 0.2f);
    EXPECT_EQ(r.HookRepairCoins, 50);
    EXPECT_EQ(r.Energy, 5);
    EXPECT_TRUE(r.hashOfSaveData.empty());
    EXPECT_FALSE(r.Fire);
    EXPECT_EQ(r.Health, 1.0f);
    // Thirteen counters start at zero. BallCount and SmallBallCount are checked apart because they
    // start at 1.
    for (int counter : {r.LevelCount, r.SlowCounter, r.RightWind, r.LeftWind, r.Hookhealth,
                        r.DeaccelerationCount, r.InflatorCount, r.NetCollectorCount, r.FreezeCount,
                        r.GunCount, r.FireBallCount, r.SawFishCount, r.SpecialCount}) {
        EXPECT_EQ(counter, 0);
    }
}

// The constructor takes 35 arguments for 37 fields. Zone and the digest have no argument, so from
// Level on each value must be matched with care: the second argument, 2, is Level, and the third,
// 3, is Coins, not Zone.
TEST(SaveDataTest, FullValueConstructorCopiesEveryArgumentButKeepsZoneAndDigest) {
    // Distinct values, so a swapped pair of arguments shows.
    const SaveData r(true, 2, 3, 4, true, 5.5f, 6, 7, 8, 9, 10, 11, 12, 13, 14.5f, 15.5f, 16.5f, 17, 18, 19,
                     20, 21, 22, 23, 24, 25, 26, 27, 28, 29.5f, 30, 31, true, 32, 33.5f);
    EXPECT_TRUE(r.RemoveAds);
    EXPECT_EQ(r.Level, 2);
    // Still the default, as no argument sets it; a caller that wants another zone assigns it
    // afterwards.
    EXPECT_EQ(r.Zone, 1);
    EXPECT_EQ(r.Coins, 3);
    EXPECT_EQ(r.BallCount, 4);
    EXPECT_TRUE(r.First);
    EXPECT_EQ(r.SideBarSize, 5.5f);
    EXPECT_EQ(r.LevelCount, 6);
    EXPECT_EQ(r.SlowCounter, 7);
    EXPECT_EQ(r.RightWind, 8);
    EXPECT_EQ(r.LeftWind, 9);
    EXPECT_EQ(r.DeaccelerationCoins, 10);
    EXPECT_EQ(r.InflatorCoins, 11);
    EXPECT_EQ(r.NetCollectorCoins, 12);
    EXPECT_EQ(r.FreezeCoins, 13);
    EXPECT_EQ(r.FreezeTime, 14.5f);
    EXPECT_EQ(r.DeaccelerationTime, 15.5f);
    EXPECT_EQ(r.NetCollectorTime, 16.5f);
    EXPECT_EQ(r.SizeCoins, 17);
    EXPECT_EQ(r.GunCoins, 18);
    EXPECT_EQ(r.SmallBallCount, 19);
    EXPECT_EQ(r.Hookhealth, 20);
    EXPECT_EQ(r.DeaccelerationCount, 21);
    EXPECT_EQ(r.InflatorCount, 22);
    EXPECT_EQ(r.NetCollectorCount, 23);
    EXPECT_EQ(r.FreezeCount, 24);
    EXPECT_EQ(r.GunCount, 25);
    EXPECT_EQ(r.FireBallCount, 26);
    EXPECT_EQ(r.SawFishCount, 27);
    EXPECT_EQ(r.FireBallCoins, 28);
    EXPECT_EQ(r.Size, 29.5f);
    EXPECT_EQ(r.HookRepairCoins, 30);
    EXPECT_EQ(r.Energy, 31);
    EXPECT_TRUE(r.hashOfSaveData.empty());
    EXPECT_TRUE(r.Fire);
    EXPECT_EQ(r.SpecialCount, 32);
    EXPECT_EQ(r.Health, 33.5f);
}

TEST(SaveDataTest, JsonHasEveryFieldInDeclarationOrder) {
    SaveData r;
    // ToJson writes the live zone and digest as they stand. Leaving them out of the digest is done
    // elsewhere, on a copy.
    r.Zone = 3;
    r.hashOfSaveData = "abc";
    const engine::Json json = r.ToJson();
    std::vector<std::string> keys;
    for (const auto& member : json.items()) keys.push_back(member.key());
    EXPECT_EQ(keys, kMemberOrder);
    EXPECT_EQ(json["Zone"], 3);
    EXPECT_EQ(json["hashOfSaveData"], "abc");

    // The text keeps that order too, one member per line.
    const std::string text = r.ToJsonText();
    // Zero works as the start because the first match comes after the opening brace, at a position
    // above 0.
    std::size_t last = 0;
    for (const std::string& key : kMemberOrder) {
        // The line break and four spaces pin the match to the start of a member's line, and the
        // quotes keep Size from matching inside SideBarSize.
        const std::size_t at = text.find("\n    \"" + key + "\": ");
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }
}

TEST(SaveDataTest, SameRecordGivesTheSameText) {
    SaveData r;
    r.SideBarSize = 1.05f;
    // 1.05 has no exact float form, so this would show a copy or a formatting step that changed
    // the value.
    EXPECT_EQ(r.ToJsonText(), SaveData(r).ToJsonText());
}

TEST(SaveDataTest, OverwriteSetsNamedFieldsKeepsOthersAndIgnoresStrangers) {
    SaveData r;
    // Differs from the default of 100, so the check below can tell a field left alone from one set
    // back to its default.
    r.Coins = 640;
    const auto json = engine::ParseJson(R"({"Level": 7, "Size": 0.6, "Unknown": [1, 2], "Fire": true})");
    ASSERT_TRUE(json);
    ASSERT_TRUE(r.OverwriteFrom(*json));
    EXPECT_EQ(r.Level, 7);
    // The number 0.6 is narrowed to the float nearest to it, which is the same one the literal
    // 0.6f names.
    EXPECT_EQ(r.Size, 0.6f);
    EXPECT_TRUE(r.Fire);
    EXPECT_EQ(r.Coins, 640);
    EXPECT_EQ(r.Energy, 5);
}

// A JSON text that must be refused as a whole, with the name its test case gets.
struct BadMember {
    const char* name;
    const char* json;
};

// GoogleTest finds this overload by the argument's namespace and uses it in failure messages;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const BadMember& c, std::ostream* os) {
    *os << c.name;
}

class SaveDataBadMemberTest : public ::testing::TestWithParam<BadMember> {};

TEST_P(SaveDataBadMemberTest, ChangesNothing) {
    SaveData r;
    r.Coins = 640;
    // A value copy, taken after Coins was changed, so that a reset to defaults would also count as
    // a change.
    const SaveData before = r;
    // Level comes before the bad member and Energy after it: neither may be taken.
    EXPECT_FALSE(r.OverwriteFromText(GetParam().json));
    EXPECT_EQ(r, before);
}

// In the first nine cases a valid Level and Energy surround the bad member, so a partial update
// would show on either side. 2147483648 and -2147483649 lie one step outside a 32-bit int, and
// 1e39 is above the largest float, about 3.4e38. In the last two the text as a whole is unusable.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDataBadMemberTest,
    ::testing::Values(BadMember{"TextForInt", R"({"Level": 9, "Coins": "lots", "Energy": 1})"},
                      BadMember{"FractionForInt", R"({"Level": 9, "Coins": 1.5, "Energy": 1})"},
                      BadMember{"IntBeyondRange", R"({"Level": 9, "Coins": 2147483648, "Energy": 1})"},
                      BadMember{"IntBelowRange", R"({"Level": 9, "Coins": -2147483649, "Energy": 1})"},
                      BadMember{"NumberForBool", R"({"Level": 9, "RemoveAds": 1, "Energy": 1})"},
                      BadMember{"NullForFloat", R"({"Level": 9, "Size": null, "Energy": 1})"},
                      BadMember{"FloatBeyondRange", R"({"Level": 9, "Health": 1e39, "Energy": 1})"},
                      BadMember{"NumberForDigest", R"({"Level": 9, "hashOfSaveData": 12, "Energy": 1})"},
                      BadMember{"ObjectForInt", R"({"Level": 9, "Coins": {"v": 1}, "Energy": 1})"},
                      BadMember{"NotAnObject", R"([{"Level": 9}])"}, BadMember{"NotJson", R"({"Level": 9,)"}),
    [](const auto& p) { return std::string(p.param.name); });

// JSON writers may drop the fraction of a whole number, so 15 must do for 15.0. The reverse is
// refused: 1.5 for an int field fails above.
TEST(SaveDataTest, IntegerTextIsAcceptedForFloatFields) {
    SaveData r;
    ASSERT_TRUE(r.OverwriteFromText(R"({"FreezeTime": 15})"));
    EXPECT_EQ(r.FreezeTime, 15.0f);
}

}  // namespace
}  // namespace game
