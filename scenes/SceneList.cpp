#include "scenes/GameSession.h"

#include <string>

#include "scenes/MainMenuSceneBuilder.h"
#include "scenes/PlaySceneBuilder.h"
#include "scenes/PlayerSelectionSceneBuilder.h"
#include "scenes/SplashSceneBuilder.h"
#include "scenes/TutorialSceneBuilder.h"

namespace scenes {

namespace {

struct SceneEntry {
    int index;
    const char* name;
    void (*build)(engine::Engine&);
};

const SceneEntry kScenes[] = {
    {kSplashSceneIndex, "SplashScreen", BuildSplashScene},
    {kMainMenuSceneIndex, "MainMenu", BuildMainMenuScene},
    {kPlaySceneIndex, "GamePlay", BuildPlayScene},
    {kTutorialSceneIndex, "Tutorial", BuildTutorialScene},
    {kSelectionSceneIndex, "PlayerSelection", [](engine::Engine& e) { BuildPlayerSelectionScene(e); }},
};

}  // namespace

void RegisterScenes(engine::Engine& engine) {
    for (const SceneEntry& scene : kScenes) engine.Scenes().Register(scene.index, scene.name, scene.build);
}

std::string SceneChoices() {
    std::string choices;
    for (const SceneEntry& scene : kScenes) {
        if (!choices.empty()) choices += ", ";
        choices += std::string(scene.name) + " (" + std::to_string(scene.index) + ")";
    }
    return choices;
}

}  // namespace scenes
