#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// Scene names, opened by name; the numbers are not scene indices.
enum class Scenes { SplashScreen = 0, MainMenu = 1, LevelSelection = 2, PlayerSelection = 3, GamePlay = 4 };
std::string_view SceneName(Scenes scene);

// Scene indices of the application's scene list: the one table that the scene list registers
// and every scene load by index uses.
inline constexpr int kSplashSceneIndex = 0;
inline constexpr int kMainMenuSceneIndex = 1;
inline constexpr int kPlaySceneIndex = 2;
inline constexpr int kTutorialSceneIndex = 3;
inline constexpr int kSelectionSceneIndex = 4;

// Opens the scene named after `scene`. One that is not in the scene list, or the splash (which
// would open itself again for ever), leaves the player nowhere: `who` logs a warning and the
// main menu opens instead.
void OpenSceneOrMainMenu(engine::Engine& engine, Scenes scene, std::string_view who);

}  // namespace game
