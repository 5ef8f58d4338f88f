#pragma once

#include <cstdint>

#include "app/host/CommandLine.h"

namespace host {

inline constexpr int kHeadlessFramesPerSecond = 60;

// Real time of frame number `frame` (0-based) at a fixed rate, in whole microseconds, without
// drift over long runs.
std::int64_t FrameDeltaMicros(std::int64_t frame, int framesPerSecond = kHeadlessFramesPerSecond);

// Runs the game without a window for the frames or seconds asked for (one second when neither
// is given); returns the process exit code.
int RunHeadless(const HostOptions& options);

}  // namespace host
