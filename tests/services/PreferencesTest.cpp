#include "engine/services/Preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

class PreferencesTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "hookfall-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        path_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(path_); }

    DataFolder Folder() const { return DataFolder(path_); }
    bool HasWarning() const {
        for (const LogLine& line : log_.Lines()) {
            if (line.level == LogLevel::Warning) return true;
        }
        return false;
    }

    std::string path_;
    Log log_;
};

TEST_F(PreferencesTest, ValuesSurviveARestart) {
    {
        Preferences prefs(Folder(), log_);
        EXPECT_FALSE(prefs.HasKey("LifTim"));
        prefs.SetInt("LifTim", 0);
        prefs.SetString("LastOpen", "639335808000000000");
        prefs.SetInt("Negative", -7);
        // No Save: every change is already on disk.
    }
    Preferences reopened(Folder(), log_);
    EXPECT_TRUE(reopened.HasKey("LifTim"));
    EXPECT_EQ(reopened.GetInt("LifTim", 99), 0);
    EXPECT_EQ(reopened.GetString("LastOpen"), "639335808000000000");
    EXPECT_EQ(reopened.GetInt("Negative"), -7);
    EXPECT_FALSE(HasWarning());
}

TEST_F(PreferencesTest, MissingKeysGiveTheDefault) {
    Preferences prefs(Folder(), log_);
    EXPECT_EQ(prefs.GetInt("nothing", 12), 12);
    EXPECT_EQ(prefs.GetString("nothing", "fallback"), "fallback");
    EXPECT_FALSE(prefs.HasKey("nothing"));
    EXPECT_FALSE(Folder().Exists(Preferences::kFileName));  // reading writes nothing
}

TEST_F(PreferencesTest, AKeyOfTheOtherKindGivesTheDefault) {
    Preferences prefs(Folder(), log_);
    prefs.SetString("text", "5");
    prefs.SetInt("number", 5);
    EXPECT_EQ(prefs.GetInt("text", -1), -1);
    EXPECT_EQ(prefs.GetString("number", "none"), "none");
    EXPECT_TRUE(prefs.HasKey("text"));
    EXPECT_TRUE(prefs.HasKey("number"));

    // Setting the other kind replaces the value and its kind.
    prefs.SetInt("text", 8);
    Preferences reopened(Folder(), log_);
    EXPECT_EQ(reopened.GetInt("text", -1), 8);
    EXPECT_EQ(reopened.GetString("text", "none"), "none");
}

TEST_F(PreferencesTest, ExtremeIntegersAndOddTextsRoundTrip) {
    {
        Preferences prefs(Folder(), log_);
        prefs.SetInt("min", INT32_MIN);
        prefs.SetInt("max", INT32_MAX);
        prefs.SetString("quotes", "a \"b\" \\ c\n");
        prefs.SetString("", "empty key");
    }
    Preferences reopened(Folder(), log_);
    EXPECT_EQ(reopened.GetInt("min"), INT32_MIN);
    EXPECT_EQ(reopened.GetInt("max"), INT32_MAX);
    EXPECT_EQ(reopened.GetString("quotes"), "a \"b\" \\ c\n");
    EXPECT_EQ(reopened.GetString(""), "empty key");
}

struct DamagedFile {
    const char* what;
    const char* content;
};

class PreferencesDamaged : public PreferencesTest, public testing::WithParamInterface<DamagedFile> {};

TEST_P(PreferencesDamaged, IsTreatedAsEmptyAndReplacedByTheNextWrite) {
    ASSERT_TRUE(Folder().WriteAllText(Preferences::kFileName, GetParam().content));
    Preferences prefs(Folder(), log_);
    EXPECT_TRUE(HasWarning()) << GetParam().what;
    EXPECT_FALSE(prefs.HasKey("LifTim"));
    EXPECT_FALSE(prefs.HasKey("LastOpen"));
    EXPECT_EQ(prefs.GetString("LastOpen", "none"), "none");

    prefs.SetInt("LifTim", 0);
    log_.Clear();
    Preferences reopened(Folder(), log_);
    EXPECT_FALSE(HasWarning());
    EXPECT_EQ(reopened.GetInt("LifTim", 99), 0);
    EXPECT_FALSE(reopened.HasKey("LastOpen"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PreferencesDamaged,
    testing::Values(DamagedFile{"empty file", ""},
                    DamagedFile{"cut short", R"({"LifTim": 0, "LastOpen": "63)"},
                    DamagedFile{"not JSON", "LifTim=0"}, DamagedFile{"an array", R"([{"LifTim": 0}])"},
                    DamagedFile{"null", "null"},
                    DamagedFile{"a boolean value", R"({"LifTim": 0, "LastOpen": true})"},
                    DamagedFile{"a fraction", R"({"LifTim": 0.5, "LastOpen": "1"})"},
                    DamagedFile{"beyond 32 bits", R"({"LifTim": 4294967296, "LastOpen": "1"})"},
                    DamagedFile{"a nested object", R"({"LifTim": 0, "LastOpen": {"ticks": 1}})"},
                    DamagedFile{"a null value", R"({"LifTim": null, "LastOpen": "1"})"}));

TEST_F(PreferencesTest, AFailedWriteIsReportedAndKeptForTheNextSave) {
    // A data folder that cannot be created: its parent is a plain file.
    const std::string blocker = path_ + "/blocker";
    ASSERT_TRUE(Folder().WriteAllText("blocker", "x"));
    Preferences prefs(DataFolder(blocker + "/data"), log_);

    prefs.SetInt("LifTim", 0);
    EXPECT_TRUE(HasWarning());
    EXPECT_EQ(prefs.GetInt("LifTim", 99), 0);  // still there for this run
    EXPECT_FALSE(prefs.Save());

    // Once the folder can be made, the pending change reaches the disk.
    std::filesystem::remove(blocker);
    EXPECT_TRUE(prefs.Save());
    Preferences reopened(DataFolder(blocker + "/data"), log_);
    EXPECT_EQ(reopened.GetInt("LifTim", 99), 0);
}

}  // namespace
}  // namespace engine
