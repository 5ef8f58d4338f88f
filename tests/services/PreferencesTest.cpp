/*
 * Checks the key-value store that keeps integers and texts in one JSON file in the data folder.
 * Changes are written as they are made, so most tests write through one store and read back
 * through a second one opened on the same folder. The failure tests separate two cases: a file
 * with damaged content is replaced by the next write, while a file that could not be read is left
 * alone until reading works, and the changes made meanwhile are then merged into it.
 */
#include "engine/services/Preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/FileFaults.h"
#include "tests/support/ParamName.h"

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
    // Looks through the whole log since the last Clear, so a test that expects a warning twice, or
    // none after an earlier one, has to clear the log in between.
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
        // Zero is stored on purpose: reading it back with a default of 99 tells a stored zero from
        // a missing key.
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

TEST_F(PreferencesTest, ADeletedKeyIsGoneAfterARestart) {
    {
        Preferences prefs(Folder(), log_);
        prefs.SetInt("Unlocked.Hook2", 1);
        prefs.SetInt("LifTim", 3);
        prefs.DeleteKey("Unlocked.Hook2");
        // Deleting a key that was never set is allowed and logs no warning.
        prefs.DeleteKey("never there");
        EXPECT_FALSE(prefs.HasKey("Unlocked.Hook2"));
    }
    Preferences reopened(Folder(), log_);
    EXPECT_FALSE(reopened.HasKey("Unlocked.Hook2"));
    EXPECT_EQ(reopened.GetInt("LifTim"), 3);
    EXPECT_FALSE(HasWarning());
}

// A key deleted while the file cannot be read must not come back with the file's values.
TEST_F(PreferencesTest, AKeyDeletedWhileTheFileIsUnreadableStaysDeleted) {
    {
        Preferences prefs(Folder(), log_);
        prefs.SetInt("Unlocked.Hook2", 1);
        prefs.SetInt("LifTim", 3);
    }
    auto faults = std::make_unique<platform::FileFaults>();
    // Reads of the preferences file fail with EIO for as long as the faults object lives.
    faults->Add({platform::FileCall::Read, EIO, "preferences"});
    Preferences prefs(Folder(), log_);
    // This store has not seen the key, since its read failed. The deletion must be remembered all
    // the same, to be applied once the file's values are known.
    prefs.DeleteKey("Unlocked.Hook2");
    // Saving now would mean writing without knowing what the file holds, so it reports failure.
    EXPECT_FALSE(prefs.Save());
    faults.reset();
    EXPECT_TRUE(prefs.Save());
    Preferences reopened(Folder(), log_);
    EXPECT_FALSE(reopened.HasKey("Unlocked.Hook2"));
    // LifTim was never loaded or touched by the second store; finding 3 here shows that the save
    // merged with the file and did not write just its own changes.
    EXPECT_EQ(reopened.GetInt("LifTim"), 3);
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
    // There is no conversion between kinds: the text "5" is not read as the number 5, nor the
    // number as text, though HasKey is true for both.
    EXPECT_EQ(prefs.GetInt("text", -1), -1);
    EXPECT_EQ(prefs.GetString("number", "none"), "none");
    EXPECT_TRUE(prefs.HasKey("text"));
    EXPECT_TRUE(prefs.HasKey("number"));

    // Setting the other kind replaces the value and its kind.
    prefs.SetInt("text", 8);
    // Opened while prefs is still alive, so the new value must have reached the disk at SetInt and
    // not in a destructor.
    Preferences reopened(Folder(), log_);
    EXPECT_EQ(reopened.GetInt("text", -1), 8);
    EXPECT_EQ(reopened.GetString("text", "none"), "none");
}

TEST_F(PreferencesTest, ExtremeIntegersAndOddTextsRoundTrip) {
    {
        Preferences prefs(Folder(), log_);
        prefs.SetInt("min", INT32_MIN);
        prefs.SetInt("max", INT32_MAX);
        // Quotes, a backslash and a line break all need escaping in JSON, so this checks writing
        // and parsing together.
        prefs.SetString("quotes", "a \"b\" \\ c\n");
        // An empty key is an ordinary key.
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

// Adds a parameter to the fixture, so each damaged content runs as its own test with its own
// folder and log.
class PreferencesDamaged : public PreferencesTest, public testing::WithParamInterface<DamagedFile> {};

TEST_P(PreferencesDamaged, IsTreatedAsEmptyAndReplacedByTheNextWrite) {
    ASSERT_TRUE(Folder().WriteAllText(Preferences::kFileName, GetParam().content));
    Preferences prefs(Folder(), log_);
    // Nothing has been asked of the store yet, so the warning comes from opening it.
    EXPECT_TRUE(HasWarning()) << GetParam().what;
    // Several of the files hold a valid LifTim or LastOpen beside the bad value. Neither key may
    // be present, because one bad value rejects the whole file.
    EXPECT_FALSE(prefs.HasKey("LifTim"));
    EXPECT_FALSE(prefs.HasKey("LastOpen"));
    EXPECT_EQ(prefs.GetString("LastOpen", "none"), "none");

    prefs.SetInt("LifTim", 0);
    // Removes the warning about the damaged file, so the next check sees only what reopening logs.
    log_.Clear();
    Preferences reopened(Folder(), log_);
    EXPECT_FALSE(HasWarning());
    EXPECT_EQ(reopened.GetInt("LifTim", 99), 0);
    EXPECT_FALSE(reopened.HasKey("LastOpen"));
}

// Each content breaks a different rule: valid JSON, an object at the top, or values that are texts
// or 32-bit integers. For example 4294967296 is 2 to the power 32, which would turn into 0 if it
// were cut to 32 bits.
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
                    DamagedFile{"a null value", R"({"LifTim": null, "LastOpen": "1"})"}),
    testsupport::ByField<&DamagedFile::what>{});

TEST_F(PreferencesTest, AFailedWriteIsReportedAndKeptForTheNextSave) {
    // A data folder that cannot be created: its parent is a plain file.
    const std::string blocker = path_ + "/blocker";
    ASSERT_TRUE(Folder().WriteAllText("blocker", "x"));
    Preferences prefs(DataFolder(blocker + "/data"), log_);

    // The failed write is logged but the value stays in memory, so the game can go on with it.
    prefs.SetInt("LifTim", 0);
    EXPECT_TRUE(HasWarning());
    EXPECT_EQ(prefs.GetInt("LifTim", 99), 0);  // still there for this run
    EXPECT_FALSE(prefs.Save());

    // Once the folder can be made, the pending change reaches the disk.
    std::filesystem::remove(blocker);
    // The folder is created as part of this save, and the value still waiting from SetInt is
    // written without being set again.
    EXPECT_TRUE(prefs.Save());
    Preferences reopened(DataFolder(blocker + "/data"), log_);
    EXPECT_EQ(reopened.GetInt("LifTim", 99), 0);
}

// A read that fails is not a damaged file: retried, and if it keeps failing the file is never
// written over; the changes of the run reach it once it can be read again.
struct FailedRead {
    const char* name;
    platform::FileFault fault;
    bool recovers;
};

class PreferencesFailedRead : public PreferencesTest, public testing::WithParamInterface<FailedRead> {};

// Stores two values, then opens a second store under a fault. A passing fault must go unnoticed; a
// lasting one must leave the file byte for byte as it was until it can be read.
TEST_P(PreferencesFailedRead, NeverReplacesTheFileItCouldNotRead) {
    {
        Preferences prefs(Folder(), log_);
        prefs.SetInt("LifTim", 7);
        prefs.SetString("LastOpen", "639335808000000000");
    }
    // The exact file content, kept for comparison after the failed save.
    const std::optional<std::string> stored = Folder().ReadAllText(Preferences::kFileName);
    log_.Clear();
    // Held by pointer so that the fault can be ended in the middle of the test.
    auto faults = std::make_unique<platform::FileFaults>();
    faults->Add(GetParam().fault);
    Preferences prefs(Folder(), log_);
    // The fault strikes once, so the retry during opening succeeds, with the old value there and
    // nothing logged.
    if (GetParam().recovers) {
        EXPECT_FALSE(HasWarning());
        EXPECT_EQ(prefs.GetInt("LifTim"), 7);
        return;
    }
    EXPECT_TRUE(HasWarning());
    prefs.SetInt("LifTim", 0);
    // The store still works from memory: the value set in this run is returned although the file
    // is out of reach.
    EXPECT_EQ(prefs.GetInt("LifTim", 99), 0);
    EXPECT_FALSE(prefs.Save());
    faults.reset();  // readable again: its values stay, this run's change goes over them
    // This comparison has to follow the reset, since reading the file under the fault would fail
    // as well.
    EXPECT_EQ(Folder().ReadAllText(Preferences::kFileName), stored)
        << "written over a file it could not read";
    // Now the file is read and this run's change laid over it: LifTim goes from 7 to 0, while
    // LastOpen, untouched in this run, keeps its stored text.
    EXPECT_TRUE(prefs.Save());
    Preferences reopened(Folder(), log_);
    EXPECT_EQ(reopened.GetInt("LifTim", 99), 0);
    EXPECT_EQ(reopened.GetString("LastOpen"), "639335808000000000");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PreferencesFailedRead,
    testing::Values(
        FailedRead{"IoErrorOnce", {platform::FileCall::Read, EIO, "preferences", 0, 1}, true},
        FailedRead{"TooManyOpenFilesOnce", {platform::FileCall::Open, EMFILE, "preferences", 0, 1}, true},
        FailedRead{"IoErrorAlways", {platform::FileCall::Read, EIO, "preferences"}, false},
        FailedRead{"PermissionAlways", {platform::FileCall::Open, EACCES, "preferences.json"}, false}),
    [](const testing::TestParamInfo<FailedRead>& p) { return std::string(p.param.name); });

TEST_F(PreferencesTest, LeftoverTemporariesGoWhenTheStoreOpens) {
    const std::string leftover = path_ + "/.preferences.json.tmp-999999999-00000000000000ff";
    // The name is that of the preferences file with a leading dot and a temporary suffix, as an
    // interrupted write would leave it.
    ASSERT_TRUE(Folder().WriteAllText(".preferences.json.tmp-999999999-00000000000000ff", "{"));
    // Opening alone does the clearing; no value is read or written first.
    Preferences prefs(Folder(), log_);
    EXPECT_FALSE(std::filesystem::exists(leftover));
}

}  // namespace
}  // namespace engine
