/*
 * Builds the splash scene: a single object whose SplashScreen component is told to go to the main
 * menu after a wait of 2.
 */
#include "scenes/SplashSceneBuilder.h"

#include "engine/core/Engine.h"
#include "game/frontend/SplashScreen.h"

namespace scenes {

void BuildSplashScene(engine::Engine& engine) {
    auto& splash = engine.Objects().Create("SplashScreen");
    auto& behaviour = splash.AddComponent<game::SplashScreen>();
    behaviour.NextScene = game::Scenes::MainMenu;
    behaviour.WaitTime = 2.0f;
}

}  // namespace scenes
