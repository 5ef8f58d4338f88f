#include "app/host/FrameDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/bot/AutoPlayer.h"
#include "app/host/InputRecorder.h"
#include "app/host/InputReplayer.h"
#include "app/host/StateDump.h"
#include "engine/core/Engine.h"
#include "scenes/GameSession.h"

namespace host {

namespace {
// A steady run that fell behind (a stall, a slow machine) plays at most this many frames in one
// host frame and lets the rest go, so it never spirals.
constexpr int kMostSteadyFramesAtOnce = 4;
constexpr auto kMostCatchUpTime = std::chrono::milliseconds(250);
}  // namespace

std::int64_t FrameDeltaMicros(std::int64_t frame, int framesPerSecond) {
    auto at = [framesPerSecond](std::int64_t k) { return k * 1000000 / framesPerSecond; };
    return at(frame + 1) - at(frame);
}

RunLimits LimitsFor(const HostOptions& options, const InputReplayer* replayer,
                    std::optional<int> framesPerSecond) {
    RunLimits limits;
    if (options.frames) limits.frames = *options.frames;
    if (options.seconds) {
        if (!framesPerSecond)
            limits.micros = static_cast<std::int64_t>(std::llround(*options.seconds * 1e6));
        else if (!limits.frames)
            limits.frames = static_cast<std::int64_t>(std::ceil(*options.seconds * *framesPerSecond));
    }
    if (!limits.frames && !options.seconds && replayer) limits.frames = replayer->Length();  // as recorded
    return limits;
}

FrameDriver::FrameDriver(engine::Engine& engine, bool steady, RunLimits limits)
    : engine_(engine), steady_(steady), limits_(limits) {
    // The first frame runs at once: the first picture shows a started scene.
    if (steady_) owedMicros_ = FrameDeltaMicros(0);
}

void FrameDriver::RunOne(std::int64_t micros, bool paused) {
    if (!paused) {
        if (replayer_) replayer_->QueueDue(engine_);
        if (beforeFrame_) beforeFrame_(engine_, framesRun_);
        if (bot_) bot_->BeforeFrame(engine_);
    }
    engine_.RunFrame(paused ? 0 : micros);
    // A paused frame plays nothing and counts towards no limit; a frame counts the real time the
    // engine played, so a process stopped for a while (its next frame measures the whole stop)
    // counts no more than one long frame.
    if (paused) return;
    playedMicros_ += engine_.Time().FrameRealMicros();
    ++framesRun_;
}

void FrameDriver::SetFramePhase(int phase) {
    owedMicros_ -= steady_ && framesRun_ == 0 ? FrameDeltaMicros(framePhase_) : 0;
    framePhase_ = phase;
    if (steady_ && framesRun_ == 0) owedMicros_ += FrameDeltaMicros(framePhase_);
}

void FrameDriver::StepSteady() {
    RunOne(FrameDeltaMicros(framesRun_ + framePhase_), false);
}

int FrameDriver::Advance(std::int64_t realMicros, bool paused) {
    realMicros = std::max<std::int64_t>(0, realMicros);
    if (!steady_) {
        RunOne(realMicros, paused);
        return 1;
    }
    if (paused) {  // a paused steady run runs no frame at all: its frames are counted
        owedMicros_ = 0;
        return 0;
    }
    owedMicros_ += realMicros;
    int run = 0;
    if (catchingUp_ && catchingUp_()) {
        // As many frames as a host frame holds (a quarter of a second of work at most).
        const auto started = std::chrono::steady_clock::now();
        while (!Finished() && catchingUp_() &&
               std::chrono::steady_clock::now() - started < kMostCatchUpTime) {
            StepSteady();
            ++run;
        }
        owedMicros_ = 0;
        return run;
    }
    while (!Finished() && owedMicros_ >= FrameDeltaMicros(framesRun_ + framePhase_)) {
        if (run == kMostSteadyFramesAtOnce) {
            owedMicros_ = 0;
            break;
        }
        owedMicros_ -= FrameDeltaMicros(framesRun_ + framePhase_);
        StepSteady();
        ++run;
    }
    return run;
}

bool FrameDriver::Finished() const {
    return engine_.QuitRequested() || (limits_.frames && framesRun_ >= *limits_.frames) ||
           (limits_.micros && playedMicros_ >= *limits_.micros);
}

ReplayOpen OpenReplay(const HostOptions& options) {
    ReplayOpen open;
    if (options.replayFile.empty()) return open;
    InputReplayer::OpenResult read = InputReplayer::Open(options.replayFile);
    if (!read.replayer) {
        open.error = read.error;
        return open;
    }
    open.replayer = std::make_unique<InputReplayer>(std::move(*read.replayer));
    return open;
}

std::uint64_t RunSeed(const HostOptions& options, const InputReplayer* replayer) {
    return replayer && !options.seedGiven ? replayer->Seed() : options.seed;
}

std::string RunScene(const HostOptions& options, const InputReplayer* replayer) {
    return options.scene.empty() && replayer ? replayer->FirstScene() : options.scene;
}

bool PrepareRun(engine::Engine& engine, std::uint64_t seed, InputReplayer* replayer, InputRecorder* recorder,
                const std::string& recordFile, std::string* error, const std::string& firstScene) {
    if (replayer && replayer->Seed() != seed)
        engine.Logger().Warning("Replay recorded with seed " + std::to_string(replayer->Seed()) +
                                " runs with seed " + std::to_string(seed));
    // An unknown scene stops the run at its boot; its recording names none.
    const std::optional<int> scene = firstScene.empty() ? std::optional<int>(scenes::kSplashSceneIndex)
                                                        : engine.Scenes().IndexOfNumberOrName(firstScene);
    const std::string sceneIndex = scene ? std::to_string(*scene) : std::string();
    if (recorder && !recordFile.empty() && !recorder->Start(engine, recordFile, seed, error, sceneIndex))
        return false;
    if (replayer) replayer->Prepare(engine);  // the recorded wall clock, before the first scene
    return true;
}

bool FinishRun(engine::Engine& engine, const HostOptions& options, InputRecorder* recorder,
               const InputReplayer* replayer, std::int64_t framesRun,
               const std::function<void(const std::string&)>& report) {
    bool ok = true;
    std::string error;
    if (recorder && !options.recordFile.empty() && !recorder->Finish(framesRun, &error)) {
        report(error);
        ok = false;
    }
    if (!options.dumpStateFile.empty() && !WriteStateDump(engine, options.dumpStateFile, &error)) {
        report(error);
        ok = false;
    }
    if (replayer && !replayer->Failure().empty()) {
        report(replayer->Failure());
        ok = false;
    }
    return ok;
}

}  // namespace host
