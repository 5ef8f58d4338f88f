#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>

#include "app/host/CommandLine.h"
#include "app/host/FrameDriver.h"

namespace engine {
class Engine;
}

namespace host {

inline constexpr int kHeadlessFramesPerSecond = kSteadyFramesPerSecond;

// Runs the game without a window for the frames or seconds asked for (one second when neither
// is given); returns the process exit code. atEnd, when given, runs after the last frame with
// the engine still alive (the desktop library's screenshot); a non-zero result is the exit code.
using HeadlessEndHook = std::function<int(engine::Engine&)>;
int RunHeadless(const HostOptions& options, const HeadlessEndHook& atEnd = {});

// What a caller can add to a headless run (tests drive whole sessions through this).
struct HeadlessHooks {
    // Before each frame, with its number (0 first): scripted input goes here, after the
    // replay's events for that frame.
    std::function<void(engine::Engine&, std::int64_t frame)> beforeFrame;
    // After the last frame and the state dump, as above.
    HeadlessEndHook atEnd;
    // Where error lines go; standard error when null.
    std::ostream* errors = nullptr;
};
int RunHeadless(const HostOptions& options, const HeadlessHooks& hooks);

}  // namespace host
