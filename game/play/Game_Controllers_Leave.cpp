// Leaving the level: retry after a game over, back to the menu, and the quit clean-up.

#include "engine/core/Engine.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"

namespace game {

namespace {
constexpr int kMainMenuSceneIndex = 1;
constexpr int kPlaySceneIndex = 2;
}  // namespace

namespace {

// The game manager outlives the scene. Its modes belong to this visit: kept, the next visit
// would open in gun mode with no gun, or deaf to resize taps.
void ClearModes(GameManager& gm) {
    gm.UseGun = false;
    gm.BallCatch = false;
}

// After a loss the level starts afresh: the lost attempt's catches and misses go too, or the
// next attempt would open half won or half lost.
void ClearVisit(GameManager& gm) {
    gm.BallMissed = 0;
    gm.BallCounter = 0;
    ClearModes(gm);
}

}  // namespace

void Game_Controllers::Restart() {
    // A game with no energy left is not started: the retry control is only offered with some,
    // but a press may already be on its way.
    if (SaveData::Instance.Energy < 1) {
        Logger().Warning("Retry pressed with no energy left: back to the menu");
        Menu();
        return;
    }
    Time().timeScale = 1;  // the game-over steps left the game paused
    GameManager& gm = GameManager::Instance();
    gm.Over = false;
    ClearVisit(gm);
    SaveLoad::SaveProgress();
    GetEngine().Scenes().Load(kPlaySceneIndex);
}

void Game_Controllers::Menu() {
    Time().timeScale = 1;
    // A level left while it is still being played keeps its catches and misses for the next
    // visit, so a trip through the menu cannot undo a level about to be lost.
    GameManager& gm = GameManager::Instance();
    if (gm.Over)
        ClearVisit(gm);
    else
        ClearModes(gm);
    GetEngine().Scenes().Load(kMainMenuSceneIndex);
}

void Game_Controllers::OnApplicationQuit() {
    for (const engine::ObjectRef& object : BallPool)
        if (engine::GameObject* o = object.Get()) GetEngine().Objects().Destroy(*o);
    BallPool.clear();
}

}  // namespace game
