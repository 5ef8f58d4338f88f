/*
 * Checks the ordinary behaviour of the file helpers against a real temporary folder: atomic
 * writes, limited reads, removal, folder creation, path joining and the choice of the default data
 * folder. Files are set up and read back with test helpers, so the function under test is not also
 * its own judge. The data folder tests change the environment of the whole process and therefore
 * save it before each case and restore it afterwards.
 */
#include "engine/platform/Files.h"
#include "tests/support/ParamName.h"
#include "tests/support/ReadFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

namespace engine::platform {
namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::FreshTestFolder("files-").string(); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Read(const std::string& path) const { return testsupport::ReadFile(path); }
    // Binary mode keeps the bytes as given, so a file's size equals the text's length, which the
    // limit tests count on.
    void Write(const std::string& path, const std::string& text) const {
        std::ofstream(path, std::ios::binary) << text;
    }
    // A default-made iterator marks the end of the listing. Hidden files are counted, so a
    // forgotten temporary raises the number.
    std::size_t Entries() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
    }

    std::string dir_;
};

TEST_F(FilesTest, AtomicWriteCreatesAndReplacesLeavingNoTemporary) {
    const std::string path = dir_ + "/SavedGame.json";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "first", &error)) << error;
    EXPECT_EQ(Read(path), "first");
    ASSERT_TRUE(WriteFileAtomically(path, "second, longer", &error)) << error;
    EXPECT_EQ(Read(path), "second, longer");
    // Empty content is a valid write: it must replace the longer text with an empty file and not
    // be taken for nothing to do.
    ASSERT_TRUE(WriteFileAtomically(path, "", &error)) << error;
    EXPECT_EQ(Read(path), "");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(FilesTest, FailedAtomicWriteSaysWhyAndLeavesNoTemporary) {
    const std::string path = dir_ + "/SavedGame.json";
    std::filesystem::create_directory(path);  // rename cannot replace a folder
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(path, "content", &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // The one entry is the folder standing in the way; the temporary written before the failed
    // rename has been removed.
    EXPECT_EQ(Entries(), 1u);

    // Here the failure comes earlier: without a parent folder the temporary itself cannot be
    // opened.
    EXPECT_FALSE(WriteFileAtomically(dir_ + "/missing/SavedGame.json", "content", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

TEST_F(FilesTest, ReadWholeFileHonoursTheLimit) {
    const std::string path = dir_ + "/f";
    Write(path, std::string(100, 'x'));
    EXPECT_EQ(ReadWholeFile(path, 100), std::string(100, 'x'));
    // The limit is inclusive: 100 bytes fit a limit of 100, but with 99 the read is refused whole
    // and not cut short.
    EXPECT_EQ(ReadWholeFile(path, 99), std::nullopt);
    Write(path, "");
    // An empty file fits even a limit of 0 and gives an empty string, which callers can tell from
    // the nullopt of a failure.
    EXPECT_EQ(ReadWholeFile(path, 0), std::string());
}

TEST_F(FilesTest, ReadWholeFileRefusesWhatIsNotAFile) {
    EXPECT_EQ(ReadWholeFile(dir_ + "/missing", 100), std::nullopt);
    EXPECT_EQ(ReadWholeFile(dir_, 100), std::nullopt);
}

TEST_F(FilesTest, RemoveFile) {
    const std::string path = dir_ + "/f";
    EXPECT_TRUE(RemoveFile(path));  // nothing there: nothing to do
    Write(path, "x");
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(RemoveFile(path));
    EXPECT_FALSE(FileExists(path));
    // The folder is empty, so a plain std::filesystem::remove would delete it; RemoveFile must
    // refuse it.
    std::filesystem::create_directory(path);
    EXPECT_FALSE(RemoveFile(path));
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(FilesTest, EnsureFolderMakesParentsAndRefusesAFile) {
    EXPECT_TRUE(EnsureFolder(dir_ + "/a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(dir_ + "/a/b/c"));
    // A folder that already exists counts as success, so callers may repeat the call.
    EXPECT_TRUE(EnsureFolder(dir_ + "/a/b/c"));
    Write(dir_ + "/file", "x");
    // A plain file is refused both as the folder itself and as a parent on the way to it.
    EXPECT_FALSE(EnsureFolder(dir_ + "/file"));
    EXPECT_FALSE(EnsureFolder(dir_ + "/file/sub"));
}

struct JoinCase {
    const char* what;
    const char* folder;
    const char* name;
    const char* joined;
};

void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << c.joined;
}

class PathJoinTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(PathJoinTest, PutsOneSeparatorBetween) {
    EXPECT_EQ(PathJoin(GetParam().folder, GetParam().name), GetParam().joined);
}

// A slash is added only when the folder does not end in one. With an empty folder none is added,
// since that would turn a relative name into one under the root.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathJoinTest,
    ::testing::Values(JoinCase{"Folder", "/data", "SavedGame.json", "/data/SavedGame.json"},
                      JoinCase{"FolderEndingInASlash", "/data/", "SavedGame.json", "/data/SavedGame.json"},
                      JoinCase{"NoFolder", "", "SavedGame.json", "SavedGame.json"},
                      JoinCase{"RelativeFolder", "rel", "f", "rel/f"}),
    testsupport::ByField<&JoinCase::what>{});

// Values for the two variables and the folder expected from them. A null pointer unsets a
// variable, which is a different case from setting it to an empty string.
struct EnvCase {
    const char* name;
    const char* xdg;   // nullptr: unset
    const char* home;  // nullptr: unset
    const char* folder;  // nullptr: under the account's home
};

void PrintTo(const EnvCase& c, std::ostream* os) {
    *os << c.name;
}

// The variables belong to the whole process, so without the restore a case's values would reach
// the tests that run after it.
class DefaultDataFolderTest : public ::testing::TestWithParam<EnvCase> {
protected:
    void SetUp() override {
        Save("XDG_DATA_HOME", savedXdg_);
        Save("HOME", savedHome_);
    }
    void TearDown() override {
        Restore("XDG_DATA_HOME", savedXdg_);
        Restore("HOME", savedHome_);
    }
    // The value is copied into a string because later changes to the environment may invalidate
    // the pointer from getenv. An unset variable leaves the optional empty.
    static void Save(const char* name, std::optional<std::string>& saved) {
        const char* value = getenv(name);
        if (value) saved = value;
    }
    // An empty optional becomes a null pointer, so a variable that was unset before is unset again
    // and not left as an empty string.
    static void Restore(const char* name, const std::optional<std::string>& saved) {
        Set(name, saved ? saved->c_str() : nullptr);
    }
    static void Set(const char* name, const char* value) {
        if (value) {
            // The last argument makes setenv replace a value that is already there.
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

    std::optional<std::string> savedXdg_, savedHome_;
};

TEST_P(DefaultDataFolderTest, FollowsTheEnvironment) {
    Set("XDG_DATA_HOME", GetParam().xdg);
    Set("HOME", GetParam().home);
    // Without a usable variable, the account's home from the password database.
    const std::string expected =
        GetParam().folder ? GetParam().folder : PathJoin(AccountHome(), ".local/share/hookfall");
    // The account's home differs between machines, so the fallback cases build their expected path
    // at run time; the others use fixed text.
    EXPECT_EQ(DefaultDataFolder("hookfall"), expected);
}

// XDG_DATA_HOME wins when it is an absolute path, and the name is added directly: /xdg gives
// /xdg/hookfall. An unset, empty or relative value falls back to HOME with .local/share between,
// so rel and /home/p give /home/p/.local/share/hookfall. If HOME is relative or unset too, the
// account's home takes its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultDataFolderTest,
    ::testing::Values(EnvCase{"Xdg", "/xdg", "/home/p", "/xdg/hookfall"},
                      EnvCase{"HomeOnly", nullptr, "/home/p", "/home/p/.local/share/hookfall"},
                      EnvCase{"RelativeXdgIgnored", "rel", "/home/p", "/home/p/.local/share/hookfall"},
                      EnvCase{"EmptyXdgIgnored", "", "/home/p", "/home/p/.local/share/hookfall"},
                      EnvCase{"RelativeHomeIgnored", nullptr, "home", nullptr},
                      EnvCase{"Neither", nullptr, nullptr, nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace engine::platform
