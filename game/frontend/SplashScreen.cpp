#include "game/frontend/SplashScreen.h"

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
    return "SplashScreen";
}

void SplashScreen::Start() {
    Time().timeScale = 1;
    if (!GameManager::Instance().Initialized) InitializeGame();
    StartSequence("StartGame");
}

void SplashScreen::InitializeGame() {
    SaveData::Instance = SaveData();
    SaveLoad::LoadProgress();
    GameManager::Instance().Initialized = true;
}

engine::Sequence SplashScreen::CreateSequence(std::string_view name) {
    if (name == "StartGame") return StartGame();
    return {};
}

engine::Sequence SplashScreen::StartGame() {
    co_await engine::WaitSeconds(WaitTime);
    GetEngine().Scenes().Load(SceneName(NextScene));
}

}  // namespace game
