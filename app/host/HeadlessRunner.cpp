#include "app/host/HeadlessRunner.h"

#include <cmath>
#include <iostream>
#include <optional>

#include "app/host/AutoPlayer.h"
#include "app/host/DataFolderCheck.h"
#include "app/host/InputRecording.h"
#include "app/host/SoundSynth.h"
#include "app/host/StateDump.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/input/InputService.h"
#include "scenes/GameSession.h"

namespace host {

std::int64_t FrameDeltaMicros(std::int64_t frame, int framesPerSecond) {
    auto at = [framesPerSecond](std::int64_t k) { return k * 1000000 / framesPerSecond; };
    return at(frame + 1) - at(frame);
}

int RunHeadless(const HostOptions& options, const HeadlessEndHook& atEnd) {
    HeadlessHooks hooks;
    hooks.atEnd = atEnd;
    return RunHeadless(options, hooks);
}

int RunHeadless(const HostOptions& options, const HeadlessHooks& hooks) {
    std::ostream& errors = hooks.errors ? *hooks.errors : std::cerr;

    // A bad replay file stops the run before anything starts.
    std::optional<InputReplayer> replayer;
    if (!options.replayFile.empty()) {
        RecordingReadResult read = ReadRecordingFile(options.replayFile);
        if (!read.recording) {
            errors << read.error << "\n";
            return 2;
        }
        replayer.emplace(std::move(*read.recording));
    }
    // A replay runs with the seed it was recorded with unless one is asked for.
    const std::uint64_t seed = replayer && !options.seedGiven ? replayer->Source().seed : options.seed;

    const DataFolderCheck folder = CheckDataFolder(options.dataDir);
    if (!folder.line.empty()) errors << folder.line << "\n";
    if (!folder.run) return 2;

    // Each run is a launch: process-wide game state starts fresh (it matters when tests run
    // several games in one process).
    scenes::GameSession session({options.dataDir, seed, true});
    engine::Engine& engine = session.Engine();
    if (!options.logFile.empty() && !engine.Logger().OpenFileSink(options.logFile)) {
        errors << "hookfall: cannot write the log file " << options.logFile << "\n";
        return 2;
    }
    if (!folder.warning.empty()) engine.Logger().Warning(folder.warning);
    // Made before the scene so that the order of the services is the same with and without
    // a recording or a replay.
    engine.Service<engine::InputService>();
    // No sound without a window, but the clips keep their lengths, so "is playing" stays true.
    host::AddSynthClipLengths(
        engine.Service<engine::AudioService>().SetBackend(std::make_unique<engine::SilentAudioBackend>()));
    if (replayer && replayer->Source().seed != seed)
        engine.Logger().Warning("Replay recorded with seed " + std::to_string(replayer->Source().seed) +
                                " runs with seed " + std::to_string(seed));
    InputRecorder recorder;
    std::string error;
    if (!options.recordFile.empty() && !recorder.Start(engine, options.recordFile, seed, &error)) {
        errors << error << "\n";
        return 2;
    }
    if (replayer) replayer->Prepare(engine);
    if (!session.Boot(options.scene)) {
        errors << "hookfall: unknown scene " << options.scene << "\n";
        return 2;
    }

    std::int64_t frames = kHeadlessFramesPerSecond;
    if (options.frames)
        frames = *options.frames;
    else if (options.seconds)
        frames = static_cast<std::int64_t>(std::ceil(*options.seconds * kHeadlessFramesPerSecond));
    else if (replayer)
        frames = replayer->Source().Length();  // as long as the recorded run
    // The bot's fingers come last, right before the frame that handles them.
    std::optional<AutoPlayer> bot;
    if (options.autoplay) bot.emplace(seed, options.careless);
    std::int64_t framesRun = 0;
    for (; framesRun < frames && !engine.QuitRequested(); ++framesRun) {
        if (replayer) replayer->QueueDue(engine);
        if (hooks.beforeFrame) hooks.beforeFrame(engine, framesRun);
        if (bot) bot->BeforeFrame(engine);
        engine.RunFrame(FrameDeltaMicros(framesRun));
    }

    int exitCode = 0;
    if (!options.recordFile.empty() && !recorder.Finish(framesRun, &error)) {
        errors << error << "\n";
        exitCode = 2;
    }
    if (!options.dumpStateFile.empty() && !WriteStateDump(engine, options.dumpStateFile, &error)) {
        errors << error << "\n";
        exitCode = 2;
    }
    if (!options.logFile.empty() && !engine.Logger().FileSinkOk(&error)) {
        errors << error << "\n";
        exitCode = 2;
    }
    if (hooks.atEnd) {
        if (int code = hooks.atEnd(engine); code != 0 && exitCode == 0) exitCode = code;
    }
    return exitCode;
}

}  // namespace host
