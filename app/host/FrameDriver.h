#pragma once

// The frame as every host runs it (headless, the window, the page): the order of a frame's
// replayed events, test hooks and the bot, how steady and paused frames are counted, and the
// run's limits are written here once, so a session recorded in one host replays the same in
// another (the run's start and end are app/host/StartRun.h). Each host keeps only its platform
// part: events, drawing, sound, presenting.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/host/CommandLine.h"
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

// The scene a run opens (name or index): --scene, else the one a replay's recording started in,
// else the splash (empty).
std::string RunScene(const HostOptions& options, const InputReplayer* replayer);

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
    std::int64_t framesRun_ = 0;
    std::int64_t playedMicros_ = 0;
    std::int64_t owedMicros_ = 0;  // steady: real time not yet played as frames
};

}  // namespace host
