#pragma once

// A run's start and end as every host has them (headless, the window, the page): a shared run
// or a replay read, the seed chosen, the data folder checked and locked, the session made with
// its log file, the recording started, the first scene booted, the bot and the frame driver
// set up; at the end the recording's end line, the state dump, the replay's check and the log
// file's. A host adds only its platform part (a window, its sound, what it can do) through
// RunSetup, then runs its loop on the run's driver.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/host/CommandLine.h"
#include "app/host/DataFolderCheck.h"
#include "app/host/FrameDriver.h"
#include "app/host/InputRecorder.h"
#include "app/host/InputReplayer.h"
#include "app/host/WatchedRun.h"

namespace engine {
class Engine;
}
namespace scenes {
class GameSession;
}

namespace host {

class AutoPlayer;

struct RunSetup {
    // A host of fixed frames counts --seconds in frames; with no limit asked for and no replay,
    // it stops after defaultFrames (none: when the game quits). A watched run stops a little
    // after its panel there too; elsewhere it plays on until the player leaves.
    std::optional<int> framesPerSecond;
    std::optional<std::int64_t> defaultFrames;
    // The page keeps its saves in the browser, guarded by its tab lock: no folder check.
    bool checkDataFolder = true;
    // A host that cannot stop at its start (the page) carries on instead: a recording that
    // cannot start is a warning, and an unknown scene starts the splash with a warning that
    // begins with carryOnName.
    bool carryOn = false;
    std::string carryOnName;
    // The shared run to watch when the host read it itself (the page's address); otherwise
    // --replay may name one.
    const game::Run* watch = nullptr;
    // Every error line of the start and the end, printable.
    std::function<void(const std::string&)> report;
    // After the replay and the data folder are checked, before the session: the window opens
    // here. A non-zero result stops the run with that exit code (the host said why).
    std::function<int()> beforeSession;
    // The session before the recording starts and the first scene is built: the host's sound,
    // what the host can do, where a shared link goes.
    std::function<void(scenes::GameSession&)> beforeBoot;
};

class Run {
public:
    Run(const HostOptions& options, const RunSetup& setup, std::unique_ptr<InputReplayer> replayer,
        std::uint64_t seed, DataFolderCheck folder, std::optional<game::Run> watched);
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run();

    engine::Engine& Engine();
    scenes::GameSession& Session() { return *session_; }
    FrameDriver& Driver() { return *driver_; }
    InputRecorder& Recorder() { return recorder_; }
    std::uint64_t Seed() const { return seed_; }
    // A replay plays its recording alone (the window takes no live pointers or keys then).
    bool Replaying() const { return replayer_ != nullptr; }
    // A shared run plays on a store of its own in memory, with no bot and no recording.
    bool Watching() const { return watched_.has_value(); }

    // The end of the run: the recording's end line with the frames run, the state dump, whether
    // the replay played what was recorded, then whether every log line reached the log file.
    // Each failure is one line through the setup's report; returns the exit code (2 when
    // anything failed, else 0).
    int Finish();

    // The session's start up to the first scene (StartRun calls it); false, with the exit code
    // set, when the run stops there.
    bool Start(int& exitCode);

private:
    const HostOptions& options_;
    const RunSetup& setup_;
    std::unique_ptr<InputReplayer> replayer_;
    std::uint64_t seed_;
    DataFolderCheck folder_;
    std::optional<game::Run> watched_;
    std::unique_ptr<scenes::GameSession> session_;
    InputRecorder recorder_;
    std::unique_ptr<AutoPlayer> bot_;
    std::unique_ptr<FrameDriver> driver_;
};

struct RunStart {
    std::unique_ptr<Run> run;  // null: the run stopped before it started
    int exitCode = 0;
    // What to tell a player who looks at a window rather than a terminal, when the run stopped
    // before it started for a reason of theirs: another game holds the data folder, or the
    // shared run cannot be watched (empty otherwise).
    std::string playerMessage;
};

// The options and the setup must outlive the run.
RunStart StartRun(const HostOptions& options, const RunSetup& setup);

}  // namespace host
