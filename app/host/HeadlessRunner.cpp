#include "app/host/HeadlessRunner.h"

#include <functional>
#include <iostream>
#include <optional>

#include "app/bot/AutoPlayer.h"
#include "app/content/sound/SoundSynth.h"
#include "app/host/DataFolderCheck.h"
#include "app/host/InputRecorder.h"
#include "app/host/InputReplayer.h"
#include "app/host/PrintableLine.h"
#include "app/host/WatchedRun.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/SilentAudioBackend.h"
#include "game/run/RunService.h"
#include "scenes/GameSession.h"
#include "scenes/SceneNames.h"

namespace host {

int RunHeadless(const HostOptions& options, const HeadlessEndHook& atEnd) {
    HeadlessHooks hooks;
    hooks.atEnd = atEnd;
    return RunHeadless(options, hooks);
}

namespace {

// A shared run, watched on a store of its own: the data folder is neither locked, read nor
// written, and nothing but the run's own input reaches the game.
int RunWatched(const HostOptions& options, const game::Run& run, const HeadlessHooks& hooks,
               const std::function<void(const std::string&)>& report) {
    scenes::GameSession::Options sessionOptions;
    sessionOptions.watch = &run;
    scenes::GameSession session(sessionOptions);
    engine::Engine& engine = session.Engine();
    if (!options.logFile.empty() && !engine.Logger().OpenFileSink(options.logFile)) {
        report("hookfall: cannot write the log file " + options.logFile);
        return 2;
    }
    host::AddSynthClipLengths(
        engine.Service<engine::AudioService>().SetBackend(std::make_unique<engine::SilentAudioBackend>()));
    session.Boot();
    FrameDriver driver(engine, true, RunLimits{WatchedRunFrames(options, run), {}});
    driver.SetFramePhase(run.framePhase);
    driver.SetBeforeFrame(hooks.beforeFrame);
    game::RunService& runs = session.Runs();
    while (!driver.Finished() && !runs.PlayYourselfAsked()) driver.StepSteady();
    int exitCode = FinishRun(engine, options, nullptr, nullptr, driver.FramesRun(), report) ? 0 : 2;
    std::string error;
    if (!options.logFile.empty() && !engine.Logger().FileSinkOk(&error)) {
        report(error);
        exitCode = 2;
    }
    if (hooks.atEnd) {
        if (int code = hooks.atEnd(engine); code != 0 && exitCode == 0) exitCode = code;
    }
    return exitCode;
}

}  // namespace

int RunHeadless(const HostOptions& options, const HeadlessHooks& hooks) {
    std::ostream& errors = hooks.errors ? *hooks.errors : std::cerr;
    // Every error line quotes what the user or a file gave, so it goes out printable.
    auto report = [&errors](const std::string& line) { errors << PrintableLine(line) << "\n"; };

    // A shared run in --replay's place is watched; one that cannot be stops here.
    const WatchOpen watch = OpenWatchedRun(options);
    if (!watch.error.empty()) {
        report(watch.error);
        return 2;
    }
    if (watch.run) return RunWatched(options, *watch.run, hooks, report);

    // A bad replay file stops the run before anything starts.
    ReplayOpen replay = OpenReplay(options);
    if (!replay.error.empty()) {
        report(replay.error);
        return 2;
    }
    InputReplayer* replayer = replay.replayer.get();
    const std::uint64_t seed = RunSeed(options, replayer);

    const DataFolderCheck folder = CheckDataFolder(options.dataDir);
    if (!folder.line.empty()) report(folder.line);
    if (!folder.run) return 2;

    // Each run is a launch: process-wide game state starts fresh (it matters when tests run
    // several games in one process).
    scenes::GameSession session({options.dataDir, seed, true});
    engine::Engine& engine = session.Engine();
    if (std::string why; !options.logFile.empty() && !engine.Logger().OpenFileSink(options.logFile, &why)) {
        report("hookfall: cannot write the log file " + options.logFile + ": " + why);
        return 2;
    }
    if (!folder.warning.empty()) engine.Logger().Warning(folder.warning);
    // No sound without a window, but the clips keep their lengths, so "is playing" stays true.
    host::AddSynthClipLengths(
        engine.Service<engine::AudioService>().SetBackend(std::make_unique<engine::SilentAudioBackend>()));
    InputRecorder recorder;
    std::string error;
    const std::string scene = RunScene(options, replayer);
    if (!PrepareRun(engine, seed, replayer, &recorder, options.recordFile, &error, scene)) {
        report(error);
        return 2;
    }
    if (!session.Boot(scene)) {
        report("hookfall: unknown scene " + scene + " (one of " + scenes::SceneChoices() + ")");
        return 2;
    }

    RunLimits limits = LimitsFor(options, replayer, kHeadlessFramesPerSecond);
    if (!limits.frames) limits.frames = kHeadlessFramesPerSecond;  // one second
    std::optional<AutoPlayer> bot;
    if (options.autoplay) bot.emplace(seed, options.careless);
    if (bot && options.human) bot->SetHumanLike(true);
    FrameDriver driver(engine, true, limits);
    driver.SetReplayer(replayer);
    driver.SetBeforeFrame(hooks.beforeFrame);
    driver.SetBot(bot ? &*bot : nullptr);
    while (!driver.Finished()) driver.StepSteady();

    int exitCode = FinishRun(engine, options, &recorder, replayer, driver.FramesRun(), report) ? 0 : 2;
    if (!options.logFile.empty() && !engine.Logger().FileSinkOk(&error)) {
        report(error);
        exitCode = 2;
    }
    if (hooks.atEnd) {
        if (int code = hooks.atEnd(engine); code != 0 && exitCode == 0) exitCode = code;
    }
    return exitCode;
}

}  // namespace host
