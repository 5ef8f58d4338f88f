// The file-changed hook is how a browser page carries saves to IndexedDB: it must hear of every
// completed change, after the new content is in place, and of nothing that failed.

#include "engine/platform/FileSync.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "tests/support/TempFolder.h"

namespace engine::platform {
namespace {

// Records every report of the hook together with what the file held at that moment, so a test can
// check the order of changes and not just the final state.
class FileSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::FreshTestFolder("filesync-").string();
        // The file is read inside the hook, because by the end of a test a later write would have
        // replaced the content. The limit is 1 MiB.
        SetFileChangedHook([this](const std::string& path) {
            // What lasting storage would copy at this moment.
            seen_.push_back({path, ReadWholeFile(path, 1 << 20)});
        });
    }
    void TearDown() override {
        // The hook captures this fixture, so it must be gone before the fixture is destroyed.
        SetFileChangedHook({});
        std::filesystem::remove_all(dir_);
    }

    // An empty optional means the path could not be read as a file, as after a removal; an empty
    // file would give an empty string.
    struct Seen {
        std::string path;
        std::optional<std::string> content;
    };
    std::string dir_;
    std::vector<Seen> seen_;
};

TEST_F(FileSyncTest, HearsOfEachCompletedWriteWithTheNewContentInPlace) {
    const std::string path = dir_ + "/SavedGame.json";
    ASSERT_TRUE(WriteFileAtomically(path, "first"));
    ASSERT_TRUE(WriteFileAtomically(path, "second"));
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[0].path, path);
    EXPECT_EQ(seen_[0].content, "first");
    EXPECT_EQ(seen_[1].content, "second");
}

TEST_F(FileSyncTest, HearsOfRemovalsButNotOfFailuresOrOfMissingFiles) {
    const std::string path = dir_ + "/Preferences.json";
    // The write does not create the missing parent folder, so it fails and must not be reported.
    EXPECT_FALSE(WriteFileAtomically(dir_ + "/no-such-folder/x.json", "lost"));
    EXPECT_TRUE(RemoveFile(path));  // nothing there: nothing changed
    EXPECT_TRUE(seen_.empty());

    ASSERT_TRUE(WriteFileAtomically(path, "{}"));
    ASSERT_TRUE(RemoveFile(path));
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[1].path, path);
    EXPECT_EQ(seen_[1].content, std::nullopt);
}

TEST_F(FileSyncTest, HearsOfARenameAsTheOldNameGoneAndTheNewOneWritten) {
    const std::string from = dir_ + "/SavedGame.json", to = dir_ + "/SavedGame.json.damaged";
    ASSERT_TRUE(WriteFileAtomically(from, "damaged"));
    ASSERT_TRUE(RenameFile(from, to));
    // One report for the write and two for the rename, the old name first. Handling them in that
    // order drops the old copy and then stores the new one.
    ASSERT_EQ(seen_.size(), 3u);
    EXPECT_EQ(seen_[1].path, from);
    EXPECT_EQ(seen_[1].content, std::nullopt);
    EXPECT_EQ(seen_[2].path, to);
    EXPECT_EQ(seen_[2].content, "damaged");
}

TEST_F(FileSyncTest, WithoutAHookWritesStillWork) {
    // Replaces the hook set in SetUp with an empty one; seen_ staying empty shows that the earlier
    // hook is no longer called.
    SetFileChangedHook({});
    ASSERT_TRUE(WriteFileAtomically(dir_ + "/a.json", "x"));
    EXPECT_TRUE(seen_.empty());
}

}  // namespace
}  // namespace engine::platform
