/*
 * Names the scenes, opens them with the main menu as the way out, and loads the saved progress for
 * the front-end behaviours.
 */
#include "game/frontend/Scenes.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"

namespace game {

std::string_view SceneName(Scenes scene) {
    switch (scene) {
        case Scenes::SplashScreen:
            return "SplashScreen";
        case Scenes::MainMenu:
            return "MainMenu";
        case Scenes::LevelSelection:
            return "LevelSelection";
        case Scenes::PlayerSelection:
            return "PlayerSelection";
        case Scenes::GamePlay:
            return "GamePlay";
    }
    // Reached only by a number outside the enum; the splash name makes OpenSceneOrMainMenu turn to
    // the main menu.
    return "SplashScreen";
}

void OpenSceneOrMainMenu(engine::Engine& engine, Scenes scene, std::string_view who) {
    const std::string_view name = SceneName(scene);
    if (name != SceneName(Scenes::SplashScreen) && engine.Scenes().IndexOf(name)) {
        engine.Scenes().Load(name);
        return;
    }
    engine.Logger().Warning(std::string(who) + ": scene \"" + std::string(name) +
                            "\" cannot be opened from here; opening the main menu");
    // The fixed index is used only when the load by name reports failure.
    if (!engine.Scenes().Load(SceneName(Scenes::MainMenu))) engine.Scenes().Load(kMainMenuSceneIndex);
}

// Calling this again in the same run drops progress that has not been saved, so its callers test
// Initialized first.
void InitializeGame() {
    SaveData::Instance = SaveData();
    SaveLoad::LoadProgress();
    GameManager::Instance().Initialized = true;
}

void InitializeGameOnce() {
    if (!GameManager::Instance().Initialized) InitializeGame();
}

}  // namespace game
