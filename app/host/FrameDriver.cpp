#include "app/host/FrameDriver.h"

#include <algorithm>
#include <cmath>

#include "app/bot/AutoPlayer.h"
#include "app/host/InputReplayer.h"
#include "engine/core/Engine.h"

namespace host {

namespace {
// A steady run that fell behind (a stall, a slow machine) plays at most this many frames in one
// host frame and lets the rest go, so it never spirals.
constexpr int kMostSteadyFramesAtOnce = 4;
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

std::string RunScene(const HostOptions& options, const InputReplayer* replayer) {
    return options.scene.empty() && replayer ? replayer->FirstScene() : options.scene;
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

void FrameDriver::StepSteady() {
    RunOne(FrameDeltaMicros(framesRun_), false);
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
    while (!Finished() && owedMicros_ >= FrameDeltaMicros(framesRun_)) {
        if (run == kMostSteadyFramesAtOnce) {
            owedMicros_ = 0;
            break;
        }
        owedMicros_ -= FrameDeltaMicros(framesRun_);
        StepSteady();
        ++run;
    }
    return run;
}

bool FrameDriver::Finished() const {
    return engine_.QuitRequested() || (limits_.frames && framesRun_ >= *limits_.frames) ||
           (limits_.micros && playedMicros_ >= *limits_.micros);
}

}  // namespace host
