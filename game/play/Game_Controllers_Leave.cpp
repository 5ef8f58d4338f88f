// Leaving the level: retry after a game over, back to the menu, and the quit clean-up.

#include "engine/core/Engine.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"
#include "game/state/SaveLoad.h"

namespace game {

namespace {
constexpr int kMainMenuSceneIndex = 1;
constexpr int kPlaySceneIndex = 2;
}  // namespace

void Game_Controllers::Restart() {
    Time().timeScale = 1;  // the game-over steps left the game paused
    GameManager& gm = GameManager::Instance();
    gm.Over = false;
    gm.BallMissed = 0;
    gm.BallCounter = 0;
    SaveLoad::SaveProgress();
    GetEngine().Scenes().Load(kPlaySceneIndex);
}

void Game_Controllers::Menu() {
    Time().timeScale = 1;
    GetEngine().Scenes().Load(kMainMenuSceneIndex);
}

void Game_Controllers::OnApplicationQuit() {
    for (const engine::ObjectRef& object : BallPool)
        if (engine::GameObject* o = object.Get()) GetEngine().Objects().Destroy(*o);
    BallPool.clear();
}

}  // namespace game
