/*
 * Checks how ad settings are put together from three layers: built-in test identifiers, then a
 * JSON file in the data folder, then environment variables named after the application. The
 * fixture supplies a temporary folder, a log and a map that stands in for the environment, so a
 * test fills the file and the map, loads, and compares the identifiers and the number of warnings.
 * A damaged file is dropped as a whole with one warning, while the variables still apply.
 */
#include "engine/ads/AdSettings.h"
#include "tests/support/ParamName.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace engine {
namespace {

constexpr const char* kApp = "hookfall";

class AdSettingsTest : public testing::Test {
protected:
    void SetUp() override { path_ = testsupport::FreshTestFolder("ads-").string(); }
    void TearDown() override { std::filesystem::remove_all(path_); }

    // Returns void because ASSERT_TRUE leaves the function with a plain return when it fails.
    void WriteFile(const std::string& text) {
        ASSERT_TRUE(DataFolder(path_).WriteAllText(AdSettings::kFileName, text));
    }

    // Looks names up in environment_ instead of the process environment, so variables set on the
    // machine cannot change a result. A name not in the map gives nullopt.
    AdSettings Load() {
        return LoadAdSettings(DataFolder(path_), log_, kApp,
                              [this](const std::string& name) -> std::optional<std::string> {
                                  const auto found = environment_.find(name);
                                  if (found == environment_.end()) return std::nullopt;
                                  return found->second;
                              });
    }

    // Counts over the whole log, which is not cleared between loads, so a test that loads twice
    // sees the sum.
    int Warnings() const {
        int count = 0;
        for (const LogLine& line : log_.Lines()) count += line.level == LogLevel::Warning ? 1 : 0;
        return count;
    }

    std::string path_;
    Log log_;
    std::map<std::string, std::string> environment_;
};

TEST_F(AdSettingsTest, WithoutFileOrVariablesTheTestIdentifiersApply) {
    const AdSettings settings = Load();
    EXPECT_EQ(settings, AdSettings::TestIdentifiers());
    for (const std::string* id :
         {&settings.appId, &settings.bannerId, &settings.interstitialId, &settings.rewardedId}) {
        // rfind with position 0 can match only at the start of the text, which makes this a prefix
        // test.
        EXPECT_EQ(id->rfind("ca-app-pub-3940256099942544", 0), 0u) << *id;
    }
    EXPECT_NE(settings.bannerId, settings.interstitialId);
    EXPECT_NE(settings.interstitialId, settings.rewardedId);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(AdSettingsTest, VariablesOverrideTheFileWhichOverridesTheDefaults) {
    WriteFile(R"({"appId": "file-app", "bannerId": "file-banner", "interstitialId": ""})");
    // The banner is named in both the file and a variable, so the variable must win; the rewarded
    // identifier is named only in a variable and must still be taken.
    environment_[AdSettings::BannerIdVariable(kApp)] = "env-banner";
    environment_[AdSettings::RewardedIdVariable(kApp)] = "env-rewarded";
    environment_[AdSettings::AppIdVariable(kApp)] = "";  // empty counts as not set

    const AdSettings settings = Load();
    EXPECT_EQ(settings.appId, "file-app");
    EXPECT_EQ(settings.bannerId, "env-banner");
    EXPECT_EQ(settings.interstitialId, AdSettings::TestIdentifiers().interstitialId);
    EXPECT_EQ(settings.rewardedId, "env-rewarded");
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(AdSettingsTest, TheVariablesAreNamedAfterTheApplication) {
    EXPECT_EQ(AdSettings::AppIdVariable(kApp), "HOOKFALL_ADS_APP_ID");
    // The application name is put in upper case before the suffix is added: "Other" gives
    // OTHER_ADS_REWARDED_ID.
    EXPECT_EQ(AdSettings::RewardedIdVariable("Other"), "OTHER_ADS_REWARDED_ID");
    environment_["HOOKFALL_ADS_BANNER_ID"] = "ours";
    environment_["OTHER_ADS_BANNER_ID"] = "theirs";
    EXPECT_EQ(Load().bannerId, "ours");
    // Same folder and same map, only the application name differs, so a different banner proves
    // that the name selects the variable.
    const AdSettings other = LoadAdSettings(DataFolder(path_), log_, "other",
                                            [this](const std::string& name) -> std::optional<std::string> {
                                                const auto found = environment_.find(name);
                                                if (found == environment_.end()) return std::nullopt;
                                                return found->second;
                                            });
    EXPECT_EQ(other.bannerId, "theirs");
}

TEST_F(AdSettingsTest, TheProcessEnvironmentIsReadByDefault) {
    ::setenv(AdSettings::InterstitialIdVariable(kApp).c_str(), "process-interstitial", 1);
    // No lookup function is passed here, so the real environment is used. The variable is removed
    // before the check, so that it does not reach later tests in the process.
    const AdSettings settings = LoadAdSettings(DataFolder(path_), log_, kApp);
    ::unsetenv(AdSettings::InterstitialIdVariable(kApp).c_str());
    EXPECT_EQ(settings.interstitialId, "process-interstitial");
}

TEST_F(AdSettingsTest, AnUnknownMemberIsReportedAndTheRestUsed) {
    // Member names are case-sensitive: "bannerID" is not "bannerId". Unlike a value of the wrong
    // type, an unknown name costs only itself, and the rewarded identifier beside it is still
    // used.
    WriteFile(R"({"bannerID": "typo", "rewardedId": "file-rewarded"})");
    const AdSettings settings = Load();
    EXPECT_EQ(settings.bannerId, AdSettings::TestIdentifiers().bannerId);
    EXPECT_EQ(settings.rewardedId, "file-rewarded");
    EXPECT_EQ(Warnings(), 1);
}

struct DamagedSettings {
    const char* name;
    const char* content;
};

class AdSettingsDamaged : public AdSettingsTest, public testing::WithParamInterface<DamagedSettings> {};

TEST_P(AdSettingsDamaged, FileIsIgnoredWithAWarningAndVariablesStillApply) {
    WriteFile(GetParam().content);
    environment_[AdSettings::AppIdVariable(kApp)] = "env-app";
    const AdSettings settings = Load();
    // Compares the complete settings, so a "bannerId" that is well formed but sits in a damaged
    // file must not get through.
    AdSettings expected = AdSettings::TestIdentifiers();
    expected.appId = "env-app";
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(Warnings(), 1);
}

// The last two cases pair a usable "bannerId" with a member of the wrong type, to show that such a
// file is not taken in part.
INSTANTIATE_TEST_SUITE_P(
    Files, AdSettingsDamaged,
    testing::Values(DamagedSettings{"Empty", ""}, DamagedSettings{"CutShort", "{\"bannerId\": \"cut"},
                    DamagedSettings{"AnArray", "[\"file-banner\"]"},
                    DamagedSettings{"AText", "\"file-banner\""},
                    DamagedSettings{"ANumberForAnId", R"({"bannerId": "file-banner", "rewardedId": 5})"},
                    DamagedSettings{"ANullId", R"({"interstitialId": null, "bannerId": "file-banner"})"}),
    testsupport::ByName{});

}  // namespace
}  // namespace engine
