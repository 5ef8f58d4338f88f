/*
 * Fills the engine's scene table: each index constant is registered with a scene name and the
 * function that builds that scene.
 */
#include "scenes/GameSession.h"
#include "scenes/MainMenuSceneBuilder.h"
#include "scenes/PlaySceneBuilder.h"
#include "scenes/PlayerSelectionSceneBuilder.h"
#include "scenes/SplashSceneBuilder.h"
#include "scenes/TutorialSceneBuilder.h"

namespace scenes {

void RegisterScenes(engine::Engine& engine) {
    engine.Scenes().Register(kSplashSceneIndex, "SplashScreen", BuildSplashScene);
    engine.Scenes().Register(kMainMenuSceneIndex, "MainMenu", BuildMainMenuScene);
    engine.Scenes().Register(kPlaySceneIndex, "GamePlay", BuildPlayScene);
    engine.Scenes().Register(kTutorialSceneIndex, "Tutorial", BuildTutorialScene);
    // BuildPlayerSelectionScene is overloaded, so the lambda picks the version that takes only the
    // engine.
    engine.Scenes().Register(kSelectionSceneIndex, "PlayerSelection",
                             [](engine::Engine& e) { BuildPlayerSelectionScene(e); });
}

}  // namespace scenes
