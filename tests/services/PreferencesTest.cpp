/*
 * Checks that the preferences store keeps integers and texts across restarts and does not lose
 * player data when its file is damaged or cannot be reached. A restart is played by building a
 * second store on the same folder, so what it returns has come from disk. Damaged content and
 * failed reads are kept apart: a damaged file gives up its readable keys and is set aside at the
 * next write, while an unreadable file is left alone and the changes wait in memory. Injected file
 * faults last as long as their FileFaults object, so its lifetime decides when a later Save can
 * succeed.
 */
#include "engine/services/Preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/FileFaults.h"
#include "tests/support/ParamName.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

class PreferencesTest : public testing::Test {
protected:
    void SetUp() override { path_ = testsupport::FreshTestFolder("prefs-").string(); }
    void TearDown() override { std::filesystem::remove_all(path_); }

    // A new DataFolder on the same path for each call, so stores in one test share nothing but the
    // disk and the log.
    DataFolder Folder() const { return DataFolder(path_); }
    // Looks at every line since the log was last cleared. Tests that expect a warning from one
    // store and none from the next call log_.Clear() in between.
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
    // The default 99 differs from the stored 0, so a lost key cannot pass for a stored zero.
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
        // Deleting a key that does not exist is allowed: it logs no warning and leaves the other
        // keys as they are.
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
        // The file is written by a store of its own before the fault exists, so that there is
        // something on disk that the next store fails to read.
        Preferences prefs(Folder(), log_);
        prefs.SetInt("Unlocked.Hook2", 1);
        prefs.SetInt("LifTim", 3);
    }
    auto faults = std::make_unique<platform::FileFaults>();
    faults->Add({platform::FileCall::Read, EIO, "preferences"});
    Preferences prefs(Folder(), log_);
    // This store could not read the file and does not know that the key is in it. The deletion
    // must be remembered as a change of its own, or merging the file later would bring the key
    // back.
    prefs.DeleteKey("Unlocked.Hook2");
    EXPECT_FALSE(prefs.Save());
    faults.reset();
    // With the fault gone, the same store reads the file and applies its pending deletion:
    // Unlocked.Hook2 goes, and LifTim keeps the 3 that only the file held.
    EXPECT_TRUE(prefs.Save());
    Preferences reopened(Folder(), log_);
    EXPECT_FALSE(reopened.HasKey("Unlocked.Hook2"));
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
    // Kinds are not converted: the text "5" is not parsed as a number, nor is the number 5
    // returned as text. HasKey ignores the kind and reports both.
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
        // The two ends of the 32-bit range, where a conversion that is too narrow or loses the
        // sign would show.
        prefs.SetInt("min", INT32_MIN);
        prefs.SetInt("max", INT32_MAX);
        // Quotes, a backslash and a line break must be escaped in JSON, so this fails if texts are
        // written raw.
        prefs.SetString("quotes", "a \"b\" \\ c\n");
        prefs.SetString("", "empty key");
    }
    Preferences reopened(Folder(), log_);
    EXPECT_EQ(reopened.GetInt("min"), INT32_MIN);
    EXPECT_EQ(reopened.GetInt("max"), INT32_MAX);
    EXPECT_EQ(reopened.GetString("quotes"), "a \"b\" \\ c\n");
    EXPECT_EQ(reopened.GetString(""), "empty key");
}

// A file that was read but not wholly taken: the keys that read are kept, the rest left out
// with one warning, and the file is kept aside byte for byte before its place is written.
struct DamagedFile {
    const char* what;
    const char* content;
    const char* keptInt;   // a key whose integer survives, or nullptr when nothing does
    const char* keptText;  // a key whose text survives, or nullptr
};

// Takes the folder and log helpers from PreferencesTest and adds the damaged file as the
// parameter.
class PreferencesDamaged : public PreferencesTest, public testing::WithParamInterface<DamagedFile> {};

TEST_P(PreferencesDamaged, KeepsWhatReadsAndTheFileAsideBeforeTheNextWrite) {
    const DamagedFile& damaged = GetParam();
    ASSERT_TRUE(Folder().WriteAllText(Preferences::kFileName, damaged.content));
    Preferences prefs(Folder(), log_);
    // Exactly one warning per file, not one per bad value: "several wrong kinds" has both a
    // fraction and a boolean and still gives one.
    EXPECT_EQ(std::count_if(log_.Lines().begin(), log_.Lines().end(),
                            [](const LogLine& line) { return line.level == LogLevel::Warning; }),
              1);
    // The kept names double as the expectation: a null pointer means that the key must be absent,
    // not merely hold a default.
    EXPECT_EQ(prefs.HasKey("LifTim"), damaged.keptInt != nullptr);
    EXPECT_EQ(prefs.HasKey("LastOpen"), damaged.keptText != nullptr);
    if (damaged.keptInt) {
        EXPECT_EQ(prefs.GetInt(damaged.keptInt, 99), 0);
    }
    if (damaged.keptText) {
        EXPECT_EQ(prefs.GetString(damaged.keptText), "1");
    }
    const std::string aside = std::string(Preferences::kFileName) + Preferences::kRejectedSuffix;
    EXPECT_FALSE(Folder().Exists(aside)) << "nothing is moved before a write";

    // The first change triggers the write, and with it the setting aside of the damaged file.
    prefs.SetInt("Unlocked.Hook2", 1);
    EXPECT_EQ(Folder().ReadAllText(aside), damaged.content);
    // Cleared so that the next check judges only the reopening: the rewritten file must read
    // without a warning.
    log_.Clear();
    Preferences reopened(Folder(), log_);
    EXPECT_FALSE(HasWarning());
    EXPECT_EQ(reopened.GetInt("Unlocked.Hook2", 99), 1);
    // The surviving keys must also be in the new file, not just in the memory of the store that
    // read the damaged one.
    EXPECT_EQ(reopened.HasKey("LifTim"), damaged.keptInt != nullptr);
    EXPECT_EQ(reopened.HasKey("LastOpen"), damaged.keptText != nullptr);
    if (damaged.keptText) {
        EXPECT_EQ(reopened.GetString("LastOpen"), "1");
    }
}

// Text that does not parse loses everything, even the complete "LifTim": 0 before the cut, and so
// does a document that is not an object. In a proper object only the members of the wrong kind are
// lost. 4294967296 is 2 to the power 32: cut down to 32 bits it would become 0 and look like a
// valid value, so it must be refused instead.
INSTANTIATE_TEST_SUITE_P(
    Files, PreferencesDamaged,
    testing::Values(
        DamagedFile{"empty file", "", nullptr, nullptr},
        DamagedFile{"cut short", R"({"LifTim": 0, "LastOpen": "63)", nullptr, nullptr},
        DamagedFile{"not JSON", "LifTim=0", nullptr, nullptr},
        DamagedFile{"an array", R"([{"LifTim": 0}])", nullptr, nullptr},
        DamagedFile{"null", "null", nullptr, nullptr},
        DamagedFile{"a boolean value", R"({"LifTim": 0, "LastOpen": true})", "LifTim", nullptr},
        DamagedFile{"a fraction", R"({"LifTim": 0.5, "LastOpen": "1"})", nullptr, "LastOpen"},
        DamagedFile{"beyond 32 bits", R"({"LifTim": 4294967296, "LastOpen": "1"})", nullptr, "LastOpen"},
        DamagedFile{"a nested object", R"({"LifTim": 0, "LastOpen": {"ticks": 1}})", "LifTim", nullptr},
        DamagedFile{"a null value", R"({"LifTim": null, "LastOpen": "1"})", nullptr, "LastOpen"},
        DamagedFile{"several wrong kinds", R"({"Volume": 0.5, "LifTim": 0, "Mute": false, "LastOpen": "1"})",
                    "LifTim", "LastOpen"}),
    testsupport::ByField<&DamagedFile::what>{});

// One value of the wrong kind must not cost the player the hooks bought in the shop.
TEST_F(PreferencesTest, AWrongKindOfValueKeepsTheBoughtHooks) {
    ASSERT_TRUE(Folder().WriteAllText(
        Preferences::kFileName, R"({"LifTim": 0, "Unlocked.Hook3": 1, "Volume": 0.5, "Unlocked.Hook5": 1})"));
    Preferences prefs(Folder(), log_);
    // Fatal on failure, because the next check indexes the first line of the log.
    ASSERT_EQ(log_.Lines().size(), 1u);
    EXPECT_EQ(
        log_.Lines()[0].text,
        "Preferences preferences.json has a value of the wrong kind under \"Volume\"; left out, the other "
        "keys kept");
    // Forces a rewrite. The hooks checked below must have been carried over from the partly read
    // file into the new one.
    prefs.SetString("LastOpen", "5");
    Preferences reopened(Folder(), log_);
    EXPECT_EQ(reopened.GetInt("Unlocked.Hook3"), 1);
    EXPECT_EQ(reopened.GetInt("Unlocked.Hook5"), 1);
    EXPECT_EQ(reopened.GetInt("LifTim", 99), 0);
    EXPECT_FALSE(reopened.HasKey("Volume"));
}

// Where the rejected file cannot be kept aside, nothing is written over it.
TEST_F(PreferencesTest, ARejectedFileThatCannotBeKeptAsideIsNotWrittenOver) {
    const std::string content = R"({"LifTim": 0, "Volume": 0.5})";
    ASSERT_TRUE(Folder().WriteAllText(Preferences::kFileName, content));
    Preferences prefs(Folder(), log_);
    {
        platform::FileFaults faults;
        // Only opening the file with the rejected suffix fails, as on a full disk. The preferences
        // file itself could still be written, so leaving it unchanged is the store's own decision.
        faults.Add({platform::FileCall::Open, ENOSPC, ".rejected"});
        prefs.SetInt("Unlocked.Hook2", 1);
        prefs.SetInt("Unlocked.Hook4", 1);
        // Both changes are still pending, so Save has to report failure rather than claim that
        // nothing was left to do.
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(Folder().ReadAllText(Preferences::kFileName), content);
    }
    // The fault ended with the block above. The same store now sets the old file aside and then
    // writes, and the changes made during the fault are included.
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Folder().ReadAllText(std::string(Preferences::kFileName) + Preferences::kRejectedSuffix),
              content);
    Preferences reopened(Folder(), log_);
    EXPECT_EQ(reopened.GetInt("Unlocked.Hook4"), 1);
    EXPECT_EQ(reopened.GetInt("LifTim", 99), 0);
}

// A FIFO or a link to nothing in the file's place: opened without blocking, unreadable, kept.
TEST_F(PreferencesTest, AFifoOrADanglingLinkIsKeptAndNeverWrittenOver) {
    const std::string path = Folder().Join(Preferences::kFileName);
    for (const bool fifo : {true, false}) {
        // Clears the FIFO left by the first round; in that first round there is nothing to remove,
        // which is not an error.
        std::filesystem::remove(path);
        if (fifo)
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        else
            std::filesystem::create_symlink(path_ + "/gone/preferences.json", path);
        log_.Clear();
        // Opening a FIFO for reading normally waits for a writer. None exists here, so a blocking
        // open would hang the test on this line.
        Preferences prefs(Folder(), log_);
        EXPECT_TRUE(HasWarning());
        prefs.SetInt("LifTim", 0);
        EXPECT_FALSE(prefs.Save());
        // is_symlink looks at the link and not at its target, so a link replaced by a regular file
        // would be noticed.
        EXPECT_TRUE(fifo ? std::filesystem::is_fifo(path) : std::filesystem::is_symlink(path));
    }
}

TEST_F(PreferencesTest, AFailedWriteIsReportedAndKeptForTheNextSave) {
    // A data folder that cannot be created: its parent is a plain file.
    const std::string blocker = path_ + "/blocker";
    // A plain file where a parent folder is needed makes creating "blocker/data" fail, without any
    // injected fault.
    ASSERT_TRUE(Folder().WriteAllText("blocker", "x"));
    Preferences prefs(DataFolder(blocker + "/data"), log_);

    // SetInt writes at once, so the warning appears here and not first at Save.
    prefs.SetInt("LifTim", 0);
    EXPECT_TRUE(HasWarning());
    EXPECT_EQ(prefs.GetInt("LifTim", 99), 0);  // still there for this run
    EXPECT_FALSE(prefs.Save());

    // Once the folder can be made, the pending change reaches the disk.
    std::filesystem::remove(blocker);
    // Save has to create the folder as well as write the value, since "blocker/data" has not
    // existed until now.
    EXPECT_TRUE(prefs.Save());
    Preferences reopened(DataFolder(blocker + "/data"), log_);
    EXPECT_EQ(reopened.GetInt("LifTim", 99), 0);
}

// A read that fails is not a damaged file: retried, and if it keeps failing the file is never
// written over; the changes of the run reach it once it can be read again.
struct FailedRead {
    const char* name;
    platform::FileFault fault;
    // True when the fault passes quickly enough for the store's own retry to succeed while it
    // opens.
    bool recovers;
};

class PreferencesFailedRead : public PreferencesTest, public testing::WithParamInterface<FailedRead> {};

TEST_P(PreferencesFailedRead, NeverReplacesTheFileItCouldNotRead) {
    {
        Preferences prefs(Folder(), log_);
        prefs.SetInt("LifTim", 7);
        prefs.SetString("LastOpen", "639335808000000000");
    }
    // Taken before the fault is set, as the reference for proving that the file was not touched.
    const std::optional<std::string> stored = Folder().ReadAllText(Preferences::kFileName);
    log_.Clear();
    // Held by pointer so that the fault can be lifted in the middle of the test while the store
    // under test lives on.
    auto faults = std::make_unique<platform::FileFaults>();
    faults->Add(GetParam().fault);
    Preferences prefs(Folder(), log_);
    if (GetParam().recovers) {
        // A retry that succeeds is silent, and the 7 proves that the file was really read and the
        // store did not start out empty.
        EXPECT_FALSE(HasWarning());
        EXPECT_EQ(prefs.GetInt("LifTim"), 7);
        return;
    }
    EXPECT_TRUE(HasWarning());
    prefs.SetInt("LifTim", 0);
    EXPECT_EQ(prefs.GetInt("LifTim", 99), 0);
    // The store cannot merge with a file it cannot read, and writing only its own keys would lose
    // LastOpen, so it must refuse.
    EXPECT_FALSE(prefs.Save());
    faults.reset();  // readable again: its values stay, this run's change goes over them
    // Compared only after the fault is lifted, because the fault would hit this read too.
    EXPECT_EQ(Folder().ReadAllText(Preferences::kFileName), stored)
        << "written over a file it could not read";
    EXPECT_TRUE(prefs.Save());
    Preferences reopened(Folder(), log_);
    // The merge goes key by key: LifTim was 7 on disk and 0 in this run, so 0 wins, while LastOpen
    // was not changed in this run and comes from the file.
    EXPECT_EQ(reopened.GetInt("LifTim", 99), 0);
    EXPECT_EQ(reopened.GetString("LastOpen"), "639335808000000000");
}

// The "Once" cases must be absorbed by a retry; the "Always" cases last until the test drops the
// faults. Both reading and opening are made to fail, since either can stop a load.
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
    ASSERT_TRUE(Folder().WriteAllText(".preferences.json.tmp-999999999-00000000000000ff", "{"));
    // Building the store is enough to remove the leftover; no change or Save is needed.
    Preferences prefs(Folder(), log_);
    EXPECT_FALSE(std::filesystem::exists(leftover));
}

}  // namespace
}  // namespace engine
