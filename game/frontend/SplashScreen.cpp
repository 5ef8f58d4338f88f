/*
 * Sets time and audio running, initializes the game, then lets a named sequence wait and open the
 * next scene.
 */
#include "game/frontend/SplashScreen.h"

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "game/state/GameManager.h"

namespace game {

void SplashScreen::Start() {
    Time().timeScale = 1;
    GetEngine().Service<engine::AudioService>().SetPaused(false);
    InitializeGameOnce();
    StartSequence("StartGame");
}

void SplashScreen::InitializeGame() {
    // The qualifier is needed: unqualified, the name finds this member and recurses without end.
    game::InitializeGame();
}

engine::Sequence SplashScreen::CreateSequence(std::string_view name) {
    if (name == "StartGame") return StartGame();
    return {};
}

engine::Sequence SplashScreen::StartGame() {
    co_await engine::WaitSeconds(WaitTime);
    OpenSceneOrMainMenu(GetEngine(), NextScene, "Splash");
}

}  // namespace game
