#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/WallClock.h"

namespace scenes {

// The application's name: its data folder, lock file and error lines, and the prefix of the
// environment variables it reads (HOOKFALL_ADS_*).
inline constexpr const char* kAppName = "hookfall";

// Scene indices of the application's scene list.
inline constexpr int kSplashSceneIndex = 0;
inline constexpr int kMainMenuSceneIndex = 1;
inline constexpr int kPlaySceneIndex = 2;
inline constexpr int kTutorialSceneIndex = 3;
inline constexpr int kSelectionSceneIndex = 4;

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
    };

    explicit GameSession(const Options& options);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    ~GameSession();

    engine::Engine& Engine() { return engine_; }
    // The wall clock the game reads (the energy timer); null: the device's clock.
    void SetWallClock(std::shared_ptr<const engine::WallClock> clock);

    // Opens the first scene: the splash, or the given one (index or name). False when unknown.
    bool Boot(const std::string& scene = {});

private:
    engine::Engine engine_;
};

}  // namespace scenes
