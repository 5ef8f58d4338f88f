#pragma once

#include "engine/core/Behaviour.h"
#include "game/frontend/Scenes.h"

namespace game {

// Opens the game: loads the progress once per run, then after WaitTime opens NextScene.
class SplashScreen : public engine::Cloneable<SplashScreen, engine::Behaviour> {
public:
    Scenes NextScene = Scenes::MainMenu;
    float WaitTime = 2.0f;

    void Start() override;
    void InitializeGame();

protected:
    engine::Sequence CreateSequence(std::string_view name) override;

private:
    engine::Sequence StartGame();
};

}  // namespace game
