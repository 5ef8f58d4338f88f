#pragma once

// The frame as every host runs it (headless, the window, the page): the order of a frame's
// replayed events, test hooks and the bot, how steady and paused frames are counted, the run's
// limits, and finishing the recording and the dump are written here once, so a session recorded
// in one host replays the same in another. Each host keeps only its platform part: events,
// drawing, sound, presenting.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/host/CommandLine.h"
#include "app/host/InputRecorder.h"
#include "app/host/InputReplayer.h"

namespace engine {
class Engine;
}

namespace host {

class AutoPlayer;

inline constexpr int kSteadyFramesPerSecond = 60;

// Real time of frame number `frame` (0-based) at a fixed rate, in whole microseconds, without
// drift over long runs.
std::int64_t FrameDeltaMicros(std::int64_t frame, int framesPerSecond = kSteadyFramesPerSecond);

// Where a run stops: after so many frames, or so much played time (paused time not counted).
struct RunLimits {
    std::optional<std::int64_t> frames;
    std::optional<std::int64_t> micros;
};
// The limits a command line asks for; a replay without either runs as long as the recorded run.
// framesPerSecond: a host of fixed frames counts --seconds in frames.
RunLimits LimitsFor(const HostOptions& options, const InputReplayer* replayer,
                    std::optional<int> framesPerSecond = std::nullopt);

class FrameDriver {
public:
    // Steady: the game steps in frames of exactly 1/60 s of game time, 60 of them per second of
    // real time whatever the display does (a recording replays the same anywhere); else one
    // frame of the measured time per host frame.
    FrameDriver(engine::Engine& engine, bool steady, RunLimits limits = {});

    // Fed in this order before each engine frame: the replay's events, the test hook, then the
    // bot's fingers (last, right before the frame that handles them). Any may be null.
    void SetReplayer(InputReplayer* replayer) { replayer_ = replayer; }
    void SetBeforeFrame(std::function<void(engine::Engine&, std::int64_t frame)> hook) {
        beforeFrame_ = std::move(hook);
    }
    void SetBot(AutoPlayer* bot) { bot_ = bot; }
    // A run watched from the middle of a session: its frames keep the steady pattern's place
    // (0 to 2) that they had when recorded.
    void SetFramePhase(int phase);
    // While this says so, a steady run plays frames as fast as it can, whatever real time
    // passed (the part of a watched run before its START, a skip).
    void SetCatchUp(std::function<bool()> catchingUp) { catchingUp_ = std::move(catchingUp); }

    // One host frame after realMicros of real time. Steady: as many engine frames as that much
    // real time holds (a few at most: a stall slows the game, it does not hurry it), none while
    // paused, and a paused run counts no frame. Otherwise exactly one engine frame of the
    // measured time (none of it while paused, so queued work such as a release still flows, but
    // that frame is not counted: the limits count frames and time played).
    // Returns the engine frames run.
    int Advance(std::int64_t realMicros, bool paused = false);
    // One steady frame now (hosts without a real clock: headless runs, tests).
    void StepSteady();

    // A limit is reached or the game asked to quit.
    bool Finished() const;
    // Frames played (paused ones not counted) and the real time they played, as the engine took
    // it (a frame's stall counts up to engine::Clock::kMaxFrameUs).
    std::int64_t FramesRun() const { return framesRun_; }
    std::int64_t PlayedMicros() const { return playedMicros_; }
    bool Steady() const { return steady_; }

private:
    void RunOne(std::int64_t micros, bool paused);

    engine::Engine& engine_;
    bool steady_;
    RunLimits limits_;
    InputReplayer* replayer_ = nullptr;
    AutoPlayer* bot_ = nullptr;
    std::function<void(engine::Engine&, std::int64_t)> beforeFrame_;
    std::function<bool()> catchingUp_;
    int framePhase_ = 0;
    std::int64_t framesRun_ = 0;
    std::int64_t playedMicros_ = 0;
    std::int64_t owedMicros_ = 0;  // steady: real time not yet played as frames
};

// A replay file opened for a run, or one printable error line (the run then stops before it
// starts); none asked for is no error.
struct ReplayOpen {
    std::unique_ptr<InputReplayer> replayer;
    std::string error;
};
ReplayOpen OpenReplay(const HostOptions& options);
// The seed a run plays with: the one asked for, else the recorded one of a replay.
std::uint64_t RunSeed(const HostOptions& options, const InputReplayer* replayer);

// The scene a run opens (name or index): --scene, else the one a replay's recording started in,
// else the splash (empty).
std::string RunScene(const HostOptions& options, const InputReplayer* replayer);

// Before the first scene, the same in every host: a replay with another seed is said in the
// log, the recording starts (false with error set when its file cannot be written) with the
// index of firstScene (the scene the run opens, empty: the splash) in its header, and the
// replay hands over its recorded wall clock.
bool PrepareRun(engine::Engine& engine, std::uint64_t seed, InputReplayer* replayer, InputRecorder* recorder,
                const std::string& recordFile, std::string* error, const std::string& firstScene = {});

// The end of a run, the same in every host: the recording's end line with the frames run,
// then the state dump, then whether the replay (if any) played what was recorded. Each
// failure is one line through report; false when any failed.
bool FinishRun(engine::Engine& engine, const HostOptions& options, InputRecorder* recorder,
               const InputReplayer* replayer, std::int64_t framesRun,
               const std::function<void(const std::string&)>& report);

}  // namespace host
