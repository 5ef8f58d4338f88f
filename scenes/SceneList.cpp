/*
 * Joins each listed scene's index and name to its builder and registers them with the engine,
 * wrapped in a callback that builds the scene and then adds the sound chip.
 */
#include "scenes/GameSession.h"

#include "scenes/FrontEndWidgets.h"
#include "scenes/MainMenuSceneBuilder.h"
#include "scenes/PlaySceneBuilder.h"
#include "scenes/PlayerSelectionSceneBuilder.h"
#include "scenes/SceneNames.h"
#include "scenes/SplashSceneBuilder.h"
#include "scenes/TutorialSceneBuilder.h"

namespace scenes {

namespace {

using Builder = void (*)(engine::Engine&);

Builder BuilderOf(int index) {
    switch (index) {
        case kSplashSceneIndex:
            return BuildSplashScene;
        case kMainMenuSceneIndex:
            return BuildMainMenuScene;
        case kPlaySceneIndex:
            return BuildPlayScene;
        case kTutorialSceneIndex:
            return BuildTutorialScene;
        case kSelectionSceneIndex:
            // The builder is overloaded; this captureless lambda picks the one-argument form and
            // still converts to a plain Builder pointer.
            return [](engine::Engine& e) { BuildPlayerSelectionScene(e); };
        default:
            // Null makes RegisterScenes skip the entry, so a new scene needs a case here too.
            return nullptr;
    }
}

}  // namespace

void RegisterScenes(engine::Engine& engine) {
    for (const SceneListEntry& scene : kSceneList)
        if (const Builder build = BuilderOf(scene.index))
            engine.Scenes().Register(scene.index, scene.name, [build](engine::Engine& e) {
                build(e);
                frontend::AddSoundChip(e);  // every scene says when the sound is off
            });
}

}  // namespace scenes
