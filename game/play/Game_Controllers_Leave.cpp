// Leaving the level: retry after a game over, back to the menu, and the quit clean-up.

#include "engine/core/Engine.h"
#include "game/frontend/Scenes.h"
#include "game/play/Game_Controllers.h"
#include "game/state/Energy.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"

namespace game {

void Game_Controllers::Restart() {
    // A game with no energy left is not started: the retry control is only offered with some,
    // but a press may already be on its way.
    if (!energy::CanPlay()) {
        Logger().Warning("Retry pressed with no energy left: back to the menu");
        Menu();
        return;
    }
    Time().timeScale = 1;  // the game-over steps left the game paused
    LeaveAttempt(Leave::ToRetry);
    SaveLoad::SaveProgress();
    GetEngine().Scenes().Load(kPlaySceneIndex);
}

void Game_Controllers::Menu() {
    Time().timeScale = 1;
    LeaveAttempt(Leave::ToMenu);
    GetEngine().Scenes().Load(kMainMenuSceneIndex);
}

void Game_Controllers::OnApplicationQuit() {
    // A catch seated on the hook is paid before the game closes, and a running tool's longer
    // next time is kept.
    SettleHookCatches();
    EndRunningTools();
    for (const engine::ObjectRef& object : BallPool)
        if (engine::GameObject* o = object.Get()) GetEngine().Objects().Destroy(*o);
    BallPool.clear();
}

}  // namespace game
