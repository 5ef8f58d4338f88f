#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace game {

// Scene names, opened by name; the numbers are not scene indices.
enum class Scenes { SplashScreen = 0, MainMenu = 1, LevelSelection = 2, PlayerSelection = 3, GamePlay = 4 };
std::string_view SceneName(Scenes scene);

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
