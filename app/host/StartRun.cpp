#include "app/host/StartRun.h"

#include <utility>

#include "app/bot/AutoPlayer.h"
#include "app/host/PrintableLine.h"
#include "engine/core/Engine.h"
#include "scenes/GameSession.h"
#include "scenes/SceneNames.h"

namespace host {

namespace {

const std::string kApp = scenes::kAppName;

}  // namespace

Run::Run(const HostOptions& options, const RunSetup& setup, std::unique_ptr<InputReplayer> replayer,
         std::uint64_t seed, DataFolderCheck folder, std::optional<game::Run> watched)
    : options_(options),
      setup_(setup),
      replayer_(std::move(replayer)),
      seed_(seed),
      folder_(std::move(folder)),
      watched_(std::move(watched)) {}

Run::~Run() = default;

engine::Engine& Run::Engine() {
    return session_->Engine();
}

bool Run::Start(int& exitCode) {
    auto report = [this](const std::string& line) {
        if (setup_.report) setup_.report(PrintableLine(line));
    };
    // Each run is a launch: process-wide game state starts fresh (it matters when tests run
    // several games in one process). A watched run plays on a store of its own in memory.
    scenes::GameSession::Options sessionOptions{options_.dataDir, seed_, true};
    sessionOptions.watch = watched_ ? &*watched_ : nullptr;
    session_ = std::make_unique<scenes::GameSession>(sessionOptions);
    engine::Engine& engine = session_->Engine();
    if (std::string why; !options_.logFile.empty() && !engine.Logger().OpenFileSink(options_.logFile, &why)) {
        report(kApp + ": cannot write the log file " + options_.logFile + ": " + why);
        exitCode = 2;
        return false;
    }
    if (!folder_.warning.empty()) engine.Logger().Warning(folder_.warning);
    if (setup_.beforeBoot) setup_.beforeBoot(*session_);

    if (watched_) {
        session_->Boot();  // a watched run opens the play scene, as its attempt did
    } else {
        // The scene the run opens: --scene, else the one a replay's recording started in, else
        // the splash. The recording names its index.
        const std::string scene = RunScene(options_, replayer_.get());
        std::string error;
        if (!PrepareRun(engine, seed_, replayer_.get(), &recorder_, options_.recordFile, &error, scene)) {
            if (!setup_.carryOn) {
                report(error);
                exitCode = 2;
                return false;
            }
            engine.Logger().Warning(error);
        }
        if (!session_->Boot(scene)) {
            if (!setup_.carryOn) {
                report(kApp + ": unknown scene " + scene + " (one of " + scenes::SceneChoices() + ")");
                exitCode = 2;
                return false;
            }
            engine.Logger().Warning(setup_.carryOnName + ": unknown scene " + scene +
                                    "; starting at the splash");
            session_->Boot();
        }
        if (options_.autoplay) {
            bot_ = std::make_unique<AutoPlayer>(seed_, options_.careless);
            if (options_.human) bot_->SetHumanLike(true);  // it draws the bot's first reactions
        }
    }

    RunLimits limits = LimitsFor(options_, replayer_.get(), setup_.framesPerSecond);
    if (!limits.frames && !limits.micros && setup_.defaultFrames) limits.frames = *setup_.defaultFrames;
    // A host of fixed frames plays a watched run to a little past its panel; a window or a page
    // plays on until the player leaves, unless a limit was asked for.
    if (watched_ && (setup_.framesPerSecond || options_.frames || options_.seconds))
        limits = RunLimits{WatchedRunFrames(options_, *watched_), {}};
    // Every host steps at a steady 60 frames a second of game time, so every attempt is a run
    // that replays the same anywhere (and so does a recording).
    driver_ = std::make_unique<FrameDriver>(engine, true, limits);
    driver_->SetReplayer(replayer_.get());
    driver_->SetBot(bot_.get());
    if (watched_) {
        driver_->SetFramePhase(watched_->framePhase);
        driver_->SetCatchUp([session = session_.get()] { return session->WatchedRunCatchingUp(); });
    }
    return true;
}

int Run::Finish() {
    auto report = [this](const std::string& line) {
        if (setup_.report) setup_.report(PrintableLine(line));
    };
    engine::Engine& engine = Engine();
    int exitCode = FinishRun(engine, options_, watched_ ? nullptr : &recorder_, replayer_.get(),
                             driver_->FramesRun(), report)
                       ? 0
                       : 2;
    if (std::string error; !options_.logFile.empty() && !engine.Logger().FileSinkOk(&error)) {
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
    // A shared run in --replay's place is watched; one that cannot be stops here.
    std::optional<game::Run> watched;
    if (setup.watch) {
        watched = *setup.watch;
    } else {
        WatchOpen watch = OpenWatchedRun(options);
        if (!watch.error.empty()) {
            report(watch.error);
            start.exitCode = 2;
            start.playerMessage = watch.notice;
            return start;
        }
        watched = std::move(watch.run);
    }
    // A bad replay file stops the run before anything starts.
    std::unique_ptr<InputReplayer> replayer;
    if (!watched) {
        ReplayOpen replay = OpenReplay(options);
        if (!replay.error.empty()) {
            report(replay.error);
            start.exitCode = 2;
            return start;
        }
        replayer = std::move(replay.replayer);
    }
    const std::uint64_t seed = RunSeed(options, replayer.get());

    // A watched run keeps to a store of its own in memory: the data folder is not even locked.
    DataFolderCheck folder;
    if (setup.checkDataFolder && !watched) {
        folder = CheckDataFolder(options.dataDir);
        if (!folder.line.empty()) report(folder.line);
        if (!folder.run) {
            start.exitCode = 2;
            if (folder.alreadyRunning) start.playerMessage = folder.message;
            return start;
        }
    }
    if (setup.beforeSession) {
        if (const int code = setup.beforeSession(); code != 0) {
            start.exitCode = code;
            return start;
        }
    }
    auto run = std::make_unique<Run>(options, setup, std::move(replayer), seed, std::move(folder),
                                     std::move(watched));
    if (!run->Start(start.exitCode)) return start;
    start.run = std::move(run);
    return start;
}

}  // namespace host
