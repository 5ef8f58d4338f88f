#include "app/host/HeadlessRunner.h"

#include <iostream>
#include <memory>

#include "app/content/sound/SoundSynth.h"
#include "app/host/StartRun.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "scenes/GameSession.h"

namespace host {

int RunHeadless(const HostOptions& options, const HeadlessEndHook& atEnd) {
    HeadlessHooks hooks;
    hooks.atEnd = atEnd;
    return RunHeadless(options, hooks);
}

int RunHeadless(const HostOptions& options, const HeadlessHooks& hooks) {
    std::ostream& errors = hooks.errors ? *hooks.errors : std::cerr;
    RunSetup setup;
    setup.framesPerSecond = kHeadlessFramesPerSecond;
    setup.defaultFrames = kHeadlessFramesPerSecond;  // one second
    setup.report = [&errors](const std::string& line) { errors << line << "\n"; };
    // No sound without a window, but the clips keep their lengths, so "is playing" stays true.
    setup.beforeBoot = [](scenes::GameSession& session) {
        AddSynthClipLengths(session.Engine().Service<engine::AudioService>().SetBackend(
            std::make_unique<engine::SilentAudioBackend>()));
    };
    RunStart start = StartRun(options, setup);
    if (!start.run) return start.exitCode;
    Run& run = *start.run;
    run.Driver().SetBeforeFrame(hooks.beforeFrame);
    // A watched run's PLAY YOURSELF ends it: headless, there is no game of the watcher's to go on.
    while (!run.Driver().Finished() && !(run.Watching() && run.Session().PlayYourselfAsked()))
        run.Driver().StepSteady();

    int exitCode = run.Finish();
    if (hooks.atEnd) {
        if (int code = hooks.atEnd(run.Engine()); code != 0 && exitCode == 0) exitCode = code;
    }
    return exitCode;
}

}  // namespace host
