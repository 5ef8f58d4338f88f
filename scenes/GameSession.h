#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/WallClock.h"
#include "game/frontend/Scenes.h"

namespace game {
struct Run;
class RunService;
}  // namespace game

namespace scenes {

// The application's name: its data folder and error lines, and the prefix of the environment
// variables it reads (HOOKFALL_ADS_*).
inline constexpr const char* kAppName = "hookfall";

// Scene indices of the application's scene list (the game's one table).
using game::kMainMenuSceneIndex;
using game::kPlaySceneIndex;
using game::kSelectionSceneIndex;
using game::kSplashSceneIndex;
using game::kTutorialSceneIndex;

// Registers every scene of the game with the engine's scene list.
void RegisterScenes(engine::Engine& engine);

// One run of the game: an engine with the scene list and the save store bound to its data
// folder and log. Hosts, tests and benchmarks all start the game through this.
class GameSession {
public:
    struct Options {
        std::string dataFolder;
        std::uint64_t seed = 1;
        // A fresh process state (game manager and save record), as at a new launch. Tests
        // that make several sessions in one process want this.
        bool freshProcessState = true;
        // False when the data folder cannot be written: the save file is read, never written.
        bool saving = true;
        // A shared run to watch: the session plays it on a data folder of its own in memory
        // (dataFolder is not touched), from the play scene's wake-up it was recorded from.
        const game::Run* watch = nullptr;
    };

    explicit GameSession(const Options& options);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    ~GameSession();

    engine::Engine& Engine() { return engine_; }
    // The wall clock the game reads (the energy timer); null: the device's clock.
    void SetWallClock(std::shared_ptr<const engine::WallClock> clock);

    // Opens the first scene: the splash, or the given one (index or name). False when unknown.
    // A watching session opens the play scene whatever is asked.
    bool Boot(const std::string& scene = {});

    // Progress that travels, the hosts' side of the menu's progress panel: the live progress
    // as a progress file and as a link's encoded part; a file or link the player brought (the
    // panel shows it beside this device's and replaces only on the player's word); whether
    // the player asked to export or to pick a file; a line for the panel on what the host did.
    std::string ProgressFileText();
    std::string ProgressLinkValue();
    void OfferProgress(std::string content, bool isLink);
    bool TakeProgressExportRequest();
    bool TakeProgressImportRequest();
    void ReportProgress(std::string line);
    void SetHostPicksFiles(bool picks);
    // The largest progress file a host needs to read for the panel (larger ones are refused).
    static std::size_t MaxProgressFileBytes();
    // The live progress as a link's fragment ("#progress=" and the encoded part).
    std::string ProgressLinkFragment();
    // The runs this session keeps and shares, or the run it watches.
    game::RunService& Runs();
    // The hosts' side of the runs, so a host needs no game header: what SHARE does with a link
    // (it returns the caption SHARE then shows), the address links start with, whether the
    // watcher asked to play their own game, and whether a watched run is still catching up
    // with the frames it owes.
    void SetShareHandler(std::function<std::string(const std::string& link)> handler);
    void SetRunLinkBase(std::string address);
    bool PlayYourselfAsked();
    bool WatchedRunCatchingUp();

private:
    void PrepareWatch(const game::Run& run);

    engine::Engine engine_;
    bool watching_ = false;
};

}  // namespace scenes
