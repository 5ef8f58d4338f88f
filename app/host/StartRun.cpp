#include "app/host/StartRun.h"

#include <optional>
#include <utility>

#include "app/bot/AutoPlayer.h"
#include "app/host/PrintableLine.h"
#include "app/host/StateDump.h"
#include "engine/core/Engine.h"
#include "scenes/GameSession.h"

namespace host {

namespace {

const std::string kApp = scenes::kAppName;

}  // namespace

Run::Run(const HostOptions& options, const RunSetup& setup, std::unique_ptr<InputReplayer> replayer,
         std::uint64_t seed, DataFolderCheck folder)
    : options_(options),
      setup_(setup),
      replayer_(std::move(replayer)),
      seed_(seed),
      folder_(std::move(folder)) {}

Run::~Run() = default;

engine::Engine& Run::Engine() {
    return session_->Engine();
}

bool Run::Start(int& exitCode) {
    auto report = [this](const std::string& line) {
        if (setup_.report) setup_.report(PrintableLine(line));
    };
    // Each run is a launch: process-wide game state starts fresh (it matters when tests run
    // several games in one process).
    session_ =
        std::make_unique<scenes::GameSession>(scenes::GameSession::Options{options_.dataDir, seed_, true});
    engine::Engine& engine = session_->Engine();
    if (!options_.logFile.empty() && !engine.Logger().OpenFileSink(options_.logFile)) {
        report(kApp + ": cannot write the log file " + options_.logFile);
        exitCode = 2;
        return false;
    }
    if (!folder_.warning.empty()) engine.Logger().Warning(folder_.warning);
    if (setup_.beforeBoot) setup_.beforeBoot(engine);

    // Before the first scene: a replay with another seed is said in the log, the recording
    // starts, and the replay hands over its recorded wall clock.
    if (replayer_ && replayer_->Seed() != seed_)
        engine.Logger().Warning("Replay recorded with seed " + std::to_string(replayer_->Seed()) +
                                " runs with seed " + std::to_string(seed_));
    // The scene the run opens: --scene, else the one a replay's recording started in, else the
    // splash. The recording names its index (an unknown scene stops the run at its boot; its
    // recording names none).
    const std::string scene = RunScene(options_, replayer_.get());
    const std::optional<int> sceneIndex = scene.empty() ? std::optional<int>(scenes::kSplashSceneIndex)
                                                        : engine.Scenes().IndexOfNumberOrName(scene);
    std::string error;
    if (!options_.recordFile.empty() &&
        !recorder_.Start(engine, options_.recordFile, seed_, &error,
                         sceneIndex ? std::to_string(*sceneIndex) : std::string())) {
        if (!setup_.carryOn) {
            report(error);
            exitCode = 2;
            return false;
        }
        engine.Logger().Warning(error);
    }
    if (replayer_) replayer_->Prepare(engine);

    if (!session_->Boot(scene)) {
        if (!setup_.carryOn) {
            report(kApp + ": unknown scene " + scene);
            exitCode = 2;
            return false;
        }
        engine.Logger().Warning(setup_.carryOnName + ": unknown scene " + scene + "; starting at the splash");
        session_->Boot();
    }

    if (options_.autoplay) bot_ = std::make_unique<AutoPlayer>(seed_, options_.careless);
    RunLimits limits = LimitsFor(options_, replayer_.get(), setup_.framesPerSecond);
    if (!limits.frames && !limits.micros && setup_.defaultFrames) limits.frames = *setup_.defaultFrames;
    const bool steady = setup_.alwaysSteady || replayer_ || !options_.recordFile.empty();
    driver_ = std::make_unique<FrameDriver>(engine, steady, limits);
    driver_->SetReplayer(replayer_.get());
    driver_->SetBot(bot_.get());
    return true;
}

int Run::Finish() {
    auto report = [this](const std::string& line) {
        if (setup_.report) setup_.report(PrintableLine(line));
    };
    engine::Engine& engine = Engine();
    int exitCode = 0;
    std::string error;
    if (!options_.recordFile.empty() && !recorder_.Finish(driver_->FramesRun(), &error)) {
        report(error);
        exitCode = 2;
    }
    if (!options_.dumpStateFile.empty() && !WriteStateDump(engine, options_.dumpStateFile, &error)) {
        report(error);
        exitCode = 2;
    }
    if (!options_.logFile.empty() && !engine.Logger().FileSinkOk(&error)) {
        report(error);
        exitCode = 2;
    }
    return exitCode;
}

RunStart StartRun(const HostOptions& options, const RunSetup& setup) {
    RunStart start;
    auto report = [&setup](const std::string& line) {
        if (setup.report) setup.report(PrintableLine(line));
    };
    // A bad replay file stops the run before anything starts.
    std::unique_ptr<InputReplayer> replayer;
    if (!options.replayFile.empty()) {
        InputReplayer::OpenResult read = InputReplayer::Open(options.replayFile);
        if (!read.replayer) {
            report(read.error);
            start.exitCode = 2;
            return start;
        }
        replayer = std::make_unique<InputReplayer>(std::move(*read.replayer));
    }
    // The seed asked for, else the recorded one of a replay.
    const std::uint64_t seed = replayer && !options.seedGiven ? replayer->Seed() : options.seed;

    DataFolderCheck folder;
    if (setup.checkDataFolder) {
        folder = CheckDataFolder(options.dataDir);
        if (!folder.line.empty()) report(folder.line);
        if (!folder.run) {
            start.exitCode = 2;
            start.alreadyRunning = folder.alreadyRunning;
            start.folderMessage = folder.message;
            return start;
        }
    }
    if (setup.beforeSession) {
        if (const int code = setup.beforeSession(); code != 0) {
            start.exitCode = code;
            return start;
        }
    }
    auto run = std::make_unique<Run>(options, setup, std::move(replayer), seed, std::move(folder));
    if (!run->Start(start.exitCode)) return start;
    start.run = std::move(run);
    return start;
}

}  // namespace host
