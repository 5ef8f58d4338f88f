/*
 * Holds the one shared GameManager, the resets of its flags, and the first load of the progress.
 * Initialized lives in the instance, so after ResetForTests the next InitializeGameOnce loads the
 * save again.
 */
#include "game/state/GameManager.h"

#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"

namespace game {

std::unique_ptr<GameManager> GameManager::instance;

GameManager& GameManager::Instance() {
    if (!instance) instance = std::make_unique<GameManager>();
    return *instance;
}

void GameManager::ResetForTests() {
    instance.reset();
}

namespace {

// Shared by both resets, so a mode added here is cleared when a visit ends and when an attempt
// starts.
void ClearModes(GameManager& gm) {
    gm.UseGun = false;
    gm.BallCatch = false;
    gm.LevelUp = false;
}

}  // namespace

void GameManager::ClearVisitModes() {
    Hit = false;
    repaired = false;
    net = false;
    ClearModes(*this);
}

void InitializeGame() {
    SaveData::Instance = SaveData();
    SaveLoad::LoadProgress();
    GameManager::Instance().Initialized = true;
}

void InitializeGameOnce() {
    if (!GameManager::Instance().Initialized) InitializeGame();
}

void GameManager::ClearAttempt() {
    ClearModes(*this);
    BallCounter = 0;
    BallMissed = 0;
    Over = false;
}

}  // namespace game
