/*
 * Builds the shared instance on first request and keeps handing it out until a reset.
 */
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

}  // namespace game
