// A recorded session keeps what the wall clock said, so its replay gives the same energy
// whatever the clock says when it is replayed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/host/CommandLine.h"
#include "app/host/HeadlessRunner.h"
#include "app/host/RecordingFormat.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/platform/WallClock.h"
#include "engine/services/Preferences.h"
#include "tests/support/ReadFile.h"
#include "tests/support/TempFolder.h"

namespace frontendtest {
namespace {

class RecordedClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testsupport::TempRoot() / "hookfall-recorded-clock";
        // A run that was cut off has not reached TearDown, so leftovers are cleared before the
        // folder is made.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // A data folder whose timer was anchored this many minutes before the device's now.
    std::string Folder(const std::string& name, std::int64_t anchorTicks) {
        const std::filesystem::path folder = root_ / name;
        std::filesystem::create_directories(folder);
        engine::Log log;
        engine::Preferences prefs(engine::DataFolder(folder.string()), log);
        // Marks the timer as already set up. Without it the game would treat this as a first run
        // and anchor the wait at the present time.
        prefs.SetInt("LifTim", 0);
        // The anchor is an absolute time in ticks, stored as decimal text, not a number of
        // minutes.
        prefs.SetString("LastOpen", std::to_string(anchorTicks));
        return folder.string();
    }
    // The options are a copy, so the caller's stay as they were. The runs share one dump file,
    // which is read back before the next run starts.
    int EnergyAfter(host::HostOptions options) {
        options.headless = true;
        options.scene = "MainMenu";
        options.dumpStateFile = (root_ / "dump.json").string();
        std::ostringstream errors;
        host::HeadlessHooks hooks;
        hooks.errors = &errors;
        EXPECT_EQ(host::RunHeadless(options, hooks), 0) << errors.str();
        const engine::Json dump = engine::Json::parse(testsupport::ReadFile(options.dumpStateFile));
        return dump["save"]["Energy"].get<int>();
    }

    std::filesystem::path root_;
};

TEST_F(RecordedClockTest, TheReplayFollowsTheRecordedClockNotTodaysOne) {
    const std::int64_t now = engine::SystemWallClock().NowTicks();
    // One minute more than the ten-minute wait, so a start now owes one refill: 5 becomes 6.
    const std::int64_t elevenMinutesAgo = now - 11 * 60 * engine::kTicksPerSecond;

    host::HostOptions record;
    record.dataDir = Folder("recorded", elevenMinutesAgo);
    record.frames = 10;
    record.recordFile = (root_ / "session.txt").string();
    EXPECT_EQ(EnergyAfter(record), 6);  // the wait was over: one refill

    host::RecordingReadResult read = host::ReadRecordingFile(record.recordFile);
    ASSERT_TRUE(read.recording) << read.error;
    ASSERT_FALSE(read.recording->events.empty());
    // The clock reading has to be the first event, ahead of anything in the session that depends
    // on the time.
    const host::RecordedEvent first = read.recording->events.front();
    ASSERT_EQ(first.kind, host::RecordedKind::Clock);
    EXPECT_GE(first.ticks, now);

    host::HostOptions replay;
    // Each run gets a fresh folder. The recorded run stored its refill and a new anchor in its
    // own, so replaying there would not start from 5.
    replay.dataDir = Folder("replayed", elevenMinutesAgo);
    replay.replayFile = record.recordFile;
    EXPECT_EQ(EnergyAfter(replay), 6);

    // The same recording, had its clock said five minutes earlier: no refill yet.
    host::Recording earlier = *read.recording;
    // Now 11 - 5 = 6 minutes after the anchor, which is inside the wait.
    earlier.events.front().ticks = first.ticks - 5 * 60 * engine::kTicksPerSecond;
    const std::string edited = (root_ / "earlier.txt").string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // replay opens it.
    std::ofstream(edited) << host::FormatRecording(earlier);
    replay.dataDir = Folder("earlier", elevenMinutesAgo);
    replay.replayFile = edited;
    // This run tells the two clocks apart: today's clock would give 6 here as well, so 5 can come
    // from the recorded one alone.
    EXPECT_EQ(EnergyAfter(replay), 5);
}

}  // namespace
}  // namespace frontendtest
