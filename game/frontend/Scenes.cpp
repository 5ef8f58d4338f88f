/*
 * Resolves a scene to its name and loads it by that name, with the main menu as the way out.
 */
#include "game/frontend/Scenes.h"

#include <string>

#include "engine/core/Engine.h"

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
    // A value outside the enumerators lands here, so the name comparison in OpenSceneOrMainMenu
    // sends it to the main menu too.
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
    // The index is used only when loading the menu by name reports failure.
    if (!engine.Scenes().Load(SceneName(Scenes::MainMenu))) engine.Scenes().Load(kMainMenuSceneIndex);
}

}  // namespace game
