/*
 * Checks the platform file calls when the operating system refuses them, by making one chosen call
 * fail and looking at what is left on disk. A test registers rules with a FileFaults object, then
 * runs the real write, read, rename, remove or folder check in a temporary folder of its own, and
 * compares the result, the error text and the folder's entries. The same object counts calls and
 * failures and keeps a trace, which some tests read back. Files that must exist beforehand are
 * written before a rule that would refuse them is added. One test forks and kills the child in
 * mid-save to leave a real leftover.
 */
#include "engine/platform/FileFaults.h"
#include "tests/support/ReadFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "tests/support/TempFolder.h"

namespace engine::platform {
namespace {

class FileFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::FreshTestFolder("faults-").string();
        path_ = dir_ + "/SavedGame.json";
    }
    // Removes the folder through the standard library, so whatever a failed write left behind goes
    // too. A FileFaults object local to a test body is already destroyed by then.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Read(const std::string& path) const { return testsupport::ReadFile(path); }
    // Hidden names are listed as well, so a temporary starting with a dot shows up. The order of a
    // directory listing is unspecified, so compare the whole result only when one entry is
    // expected.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::string dir_;
    std::string path_;
};

// One step of an atomic write to break: the call that fails, the errno it fails with, and the part
// of the error text that must name that step.
struct WriteFault {
    const char* name;
    FileCall call;
    int error;
    const char* said;  // in the error text
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const WriteFault& c, std::ostream* os) {
    *os << c.name;
}

// The fixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class AtomicWriteFaultTest : public FileFaultsTest, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(AtomicWriteFaultTest, LeavesTheOldFileAndNoTemporary) {
    // Written before any rule exists, so there is an old file that the failing write could damage.
    ASSERT_TRUE(WriteFileAtomically(path_, "old"));
    FileFaults faults;
    faults.Add({GetParam().call, GetParam().error});
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(path_, "new", &error));
    EXPECT_NE(error.find(GetParam().said), std::string::npos) << error;
    // Exactly one failure shows that the broken step was reached and was not tried again.
    EXPECT_EQ(faults.Failures(GetParam().call), 1);
    EXPECT_EQ(Read(path_), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"SavedGame.json"});
}

// The cases follow the order of a save: open the temporary, write, sync, close, rename over the
// target. FolderSync is not among them because its failure does not fail the write; the next test
// covers it.
INSTANTIATE_TEST_SUITE_P(Calls, AtomicWriteFaultTest,
                         ::testing::Values(WriteFault{"Open", FileCall::Open, EMFILE, "cannot create"},
                                           WriteFault{"Write", FileCall::Write, ENOSPC, "cannot write"},
                                           WriteFault{"Sync", FileCall::Sync, EIO, "cannot sync"},
                                           WriteFault{"Close", FileCall::Close, EDQUOT, "cannot close"},
                                           WriteFault{"Rename", FileCall::Rename, EROFS, "cannot replace"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(FileFaultsTest, AFailedFolderSyncDoesNotFailTheWriteButSaysSo) {
    std::string error;
    std::string warning = "left from before";
    {
        // The inner block limits the rule's life: once it closes, folder syncs work again for the
        // last write.
        FileFaults faults;
        faults.Add({FileCall::FolderSync, EIO});
        // The folder is synced after the rename, when the new content is already in place. The
        // write therefore returns true and reports the problem through the warning, not the error.
        EXPECT_TRUE(WriteFileAtomically(path_, "new", &error, &warning));
        EXPECT_EQ(faults.Failures(FileCall::FolderSync), 1);
        EXPECT_NE(warning.find("cannot sync folder " + dir_), std::string::npos) << warning;
        EXPECT_EQ(Read(path_), "new");
        EXPECT_TRUE(RenameFile(path_, path_ + ".moved", &error, &warning));
        EXPECT_NE(warning.find("cannot sync folder"), std::string::npos) << warning;
        EXPECT_TRUE(RenameFile(path_ + ".moved", path_));
    }
    // Reuses the string that still holds the sync warning, so a success that left it untouched
    // would be noticed.
    EXPECT_TRUE(WriteFileAtomically(path_, "newer", &error, &warning));
    EXPECT_EQ(warning, "") << "a durable write clears the warning";
    EXPECT_EQ(Read(path_), "newer");
}

TEST_F(FileFaultsTest, ReadFailuresAreNotMissingFiles) {
    ASSERT_TRUE(WriteFileAtomically(path_, "content"));
    // These three need no faults: a missing name, a folder, and 7 bytes of content against a limit
    // of 3 each give their own status.
    EXPECT_EQ(ReadFile(dir_ + "/none", 100).status, ReadStatus::Missing);
    EXPECT_EQ(ReadFile(dir_, 100).status, ReadStatus::Failed);  // a folder
    EXPECT_EQ(ReadFile(path_, 3).status, ReadStatus::TooLarge);
    FileFaults faults;
    // After the error come a piece of the path to match, the number of matches to let through, and
    // the number to fail. Each rule here fails once: the first read stops at its open and leaves
    // the Read rule unused, the second uses it, and the third succeeds.
    faults.Add({FileCall::Open, EACCES, "SavedGame", 0, 1}).Add({FileCall::Read, EIO, "SavedGame", 0, 1});
    const FileRead denied = ReadFile(path_, 100);
    EXPECT_EQ(denied.status, ReadStatus::Failed);
    EXPECT_NE(denied.error.find(path_), std::string::npos) << denied.error;
    EXPECT_EQ(ReadFile(path_, 100).status, ReadStatus::Failed);  // the open passes, the read fails
    const FileRead good = ReadFile(path_, 100);
    EXPECT_EQ(good.status, ReadStatus::Ok);
    EXPECT_EQ(good.content, "content");
}

TEST_F(FileFaultsTest, RulesSkipCountAndMatchPaths) {
    FileFaults faults;
    // Skips one match, then fails one. Of the three removals of b.txt below, the first passes, the
    // second fails and the third passes.
    faults.Add({FileCall::Remove, EBUSY, "b.txt", 1, 1});
    for (const char* name : {"a.txt", "b.txt"}) std::ofstream(dir_ + "/" + name) << "x";
    EXPECT_TRUE(RemoveFile(dir_ + "/a.txt"));  // another path
    std::ofstream(dir_ + "/a.txt") << "x";
    EXPECT_TRUE(RemoveFile(dir_ + "/a.txt"));
    EXPECT_TRUE(RemoveFile(dir_ + "/b.txt"));  // the first match is let through
    std::ofstream(dir_ + "/b.txt") << "x";
    EXPECT_FALSE(RemoveFile(dir_ + "/b.txt"));  // the second fails
    EXPECT_TRUE(RemoveFile(dir_ + "/b.txt"));   // and only once
    // Two removals of a.txt and three of b.txt: calls are counted whether or not a rule matches or
    // fails them.
    EXPECT_EQ(faults.Calls(FileCall::Remove), 5);
    EXPECT_EQ(faults.Failures(FileCall::Remove), 1);
    EXPECT_EQ(faults.Trace().front(), "Remove " + dir_ + "/a.txt");
}

TEST_F(FileFaultsTest, AHookCanStopAProcessInMidSaveAndTheLeftoverIsCleanedLater) {
    ASSERT_TRUE(WriteFileAtomically(path_, "old"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed between the write and the rename, as a power cut or SIGKILL would.
        ScopedFileCallHook crash([](const FileCallSite& site) {
            // Returning 0 lets a call go ahead, so the temporary is really created and written
            // before the kill at the rename.
            if (site.call == FileCall::Rename) raise(SIGKILL);
            return 0;
        });
        WriteFileAtomically(path_, "new");
        // Reached only if no rename took place; the parent then sees a normal exit and the signal
        // check fails. _exit keeps the child from running the parent's exit handlers or going on
        // with the test.
        _exit(0);
    }
    int status = 0;
    // Waiting also reaps the child. Until then its process id would still exist, and the
    // leftover's name carries that id.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Read(path_), "old");
    ASSERT_EQ(Entries().size(), 2u);  // the dead process's temporary file

    // One being written right now by a live process (our parent stands in for it) stays.
    const std::string live = dir_ + "/.SavedGame.json.tmp-" + std::to_string(getppid()) + "-00000000000000aa";
    std::ofstream(live) << "being written";
    // The one removed is the dead child's file; the other names a running process and has just
    // been written.
    EXPECT_EQ(RemoveLeftoverTemporaries(path_), 1);
    EXPECT_TRUE(std::filesystem::exists(live));
    // Setting the file's time back five minutes is enough for removal, although the process id in
    // its name is still alive.
    std::filesystem::last_write_time(live,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
    EXPECT_EQ(RemoveLeftoverTemporaries(path_), 1);  // old: its writer is long gone
    EXPECT_EQ(Entries(), std::vector<std::string>{"SavedGame.json"});
}

TEST_F(FileFaultsTest, TemporaryNamesDifferFromOneWriteToTheNext) {
    FileFaults faults;
    ASSERT_TRUE(WriteFileAtomically(path_, "a"));
    ASSERT_TRUE(WriteFileAtomically(path_, "b"));
    std::vector<std::string> created;
    // Rules are not needed for tracing. Each line starts with the name of the call, so the prefix
    // picks out the opens, one for each write.
    for (const std::string& line : faults.Trace())
        if (line.rfind("Open ", 0) == 0) created.push_back(line);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_NE(created[0], created[1]);
    EXPECT_NE(created[0].find(".SavedGame.json.tmp-" + std::to_string(getpid()) + "-"), std::string::npos)
        << created[0];
}

TEST_F(FileFaultsTest, AWritableFolderCheckSaysWhyNot) {
    std::string error;
    // Both new and data are missing, so the check has to create the whole chain before it can
    // probe it.
    EXPECT_TRUE(CheckWritableFolder(dir_ + "/new/data", &error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir_ + "/new/data"));
    EXPECT_TRUE(std::filesystem::is_empty(dir_ + "/new/data"));  // the probe is gone
    std::ofstream(dir_ + "/plain") << "x";
    EXPECT_FALSE(CheckWritableFolder(dir_ + "/plain/data", &error));
    EXPECT_NE(error.find(dir_ + "/plain/data"), std::string::npos) << error;
    FileFaults faults;
    // The folder exists and can be written, so only the attempt to open a probe file can meet this
    // error. The text looked for is the system's message for EROFS.
    faults.Add({FileCall::Open, EROFS});
    EXPECT_FALSE(CheckWritableFolder(dir_, &error));
    EXPECT_NE(error.find("Read-only"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::platform
