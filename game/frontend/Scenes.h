#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// Scene names, opened by name; the numbers are not scene indices.
enum class Scenes { SplashScreen = 0, MainMenu = 1, LevelSelection = 2, PlayerSelection = 3, GamePlay = 4 };
std::string_view SceneName(Scenes scene);

// Scene indices of the application's scene list.
inline constexpr int kMainMenuSceneIndex = 1;
inline constexpr int kPlaySceneIndex = 2;
inline constexpr int kTutorialSceneIndex = 3;

// Opens the scene named after `scene`. One that is not in the scene list, or the splash (which
// would open itself again for ever), leaves the player nowhere: `who` logs a warning and the
// main menu opens instead.
void OpenSceneOrMainMenu(engine::Engine& engine, Scenes scene, std::string_view who);

// The once-per-run load of the progress that the front-end scenes share: a fresh default
// record, the save file read over it, and the game manager's Initialized set.
void InitializeGame();
// InitializeGame unless this run has loaded the progress already.
void InitializeGameOnce();

}  // namespace game
