#pragma once

// The application's scene list by index and name (scenes/SceneList.cpp gives each its
// builder), apart from the scenes' code, so that the command line can name them.

#include <string>

#include "scenes/GameSession.h"

namespace scenes {

struct SceneListEntry {
    int index;
    const char* name;
};

inline constexpr SceneListEntry kSceneList[] = {
    {kSplashSceneIndex, "SplashScreen"}, {kMainMenuSceneIndex, "MainMenu"},
    {kPlaySceneIndex, "GamePlay"},       {kTutorialSceneIndex, "Tutorial"},
    {kSelectionSceneIndex, "PlayerSelection"},
};

// The scenes a player may start in, as "SplashScreen (0), MainMenu (1), ..." (help and errors).
inline std::string SceneChoices() {
    std::string choices;
    for (const SceneListEntry& scene : kSceneList) {
        if (!choices.empty()) choices += ", ";
        choices += std::string(scene.name) + " (" + std::to_string(scene.index) + ")";
    }
    return choices;
}

}  // namespace scenes
