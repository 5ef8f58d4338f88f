#pragma once

#include <cstdint>
#include <functional>

#include "app/host/CommandLine.h"

namespace engine {
class Engine;
}

namespace host {

inline constexpr int kHeadlessFramesPerSecond = 60;

// Real time of frame number `frame` (0-based) at a fixed rate, in whole microseconds, without
// drift over long runs.
std::int64_t FrameDeltaMicros(std::int64_t frame, int framesPerSecond = kHeadlessFramesPerSecond);

// Runs the game without a window for the frames or seconds asked for (one second when neither
// is given); returns the process exit code. atEnd, when given, runs after the last frame with
// the engine still alive (the desktop library's screenshot); a non-zero result is the exit code.
using HeadlessEndHook = std::function<int(engine::Engine&)>;
int RunHeadless(const HostOptions& options, const HeadlessEndHook& atEnd = {});

}  // namespace host
