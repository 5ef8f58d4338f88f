#include "game/state/GameManager.h"

namespace game {

std::unique_ptr<GameManager> GameManager::instance;

GameManager& GameManager::Instance() {
    if (!instance) instance = std::make_unique<GameManager>();
    return *instance;
}

void GameManager::ResetForTests() {
    instance.reset();
}

void GameManager::ClearVisitModes() {
    UseGun = false;
    BallCatch = false;
    net = false;
    Hit = false;
    repaired = false;
    LevelUp = false;
}

void GameManager::ClearAttempt() {
    ClearVisitModes();
    BallCounter = 0;
    BallMissed = 0;
    Over = false;
}

}  // namespace game
