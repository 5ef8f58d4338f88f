#include "scenes/GameSession.h"

#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"

namespace scenes {

GameSession::GameSession(const Options& options)
    : engine_(engine::EngineOptions{options.dataFolder, options.seed}) {
    if (options.freshProcessState) {
        game::GameManager::ResetForTests();
        game::SaveData::Instance = game::SaveData();
    }
    game::SaveLoad::Use(&engine_.Data(), &engine_.Logger(), options.saving);
    RegisterScenes(engine_);
}

GameSession::~GameSession() {
    engine_.Shutdown();
    game::SaveLoad::Use(nullptr, nullptr);
}

bool GameSession::Boot(const std::string& scene) {
    if (scene.empty()) return engine_.Scenes().LoadImmediately(kSplashSceneIndex);
    auto index = engine_.Scenes().IndexOfNumberOrName(scene);
    if (!index) {
        engine_.Logger().Warning("Unknown scene " + scene);
        return false;
    }
    return engine_.Scenes().LoadImmediately(*index);
}

}  // namespace scenes
