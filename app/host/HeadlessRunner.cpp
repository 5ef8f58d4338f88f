#include "app/host/HeadlessRunner.h"

#include <cmath>
#include <iostream>

#include "scenes/GameSession.h"

namespace host {

std::int64_t FrameDeltaMicros(std::int64_t frame, int framesPerSecond) {
    auto at = [framesPerSecond](std::int64_t k) { return k * 1000000 / framesPerSecond; };
    return at(frame + 1) - at(frame);
}

int RunHeadless(const HostOptions& options, const HeadlessEndHook& atEnd) {
    scenes::GameSession session({options.dataDir, options.seed, false});
    engine::Engine& engine = session.Engine();
    if (!options.logFile.empty() && !engine.Logger().OpenFileSink(options.logFile)) {
        std::cerr << "hookfall: cannot write the log file " << options.logFile << "\n";
        return 2;
    }
    if (!session.Boot(options.scene)) {
        std::cerr << "hookfall: unknown scene " << options.scene << "\n";
        return 2;
    }
    std::int64_t frames = kHeadlessFramesPerSecond;
    if (options.frames) frames = *options.frames;
    if (options.seconds) frames = static_cast<std::int64_t>(std::ceil(*options.seconds * kHeadlessFramesPerSecond));
    for (std::int64_t f = 0; f < frames && !engine.QuitRequested(); ++f) engine.RunFrame(FrameDeltaMicros(f));
    if (atEnd) return atEnd(engine);
    return 0;
}

}  // namespace host
