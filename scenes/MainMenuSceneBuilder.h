#pragma once

namespace engine {
class Engine;
}

namespace scenes {

// The energy timer's wait between two refills, in milliseconds: 10 minutes.
inline constexpr float kEnergyRefillMs = 10 * 60 * 1000;
// Energy packs offered in the menu, in units of energy (10 coins each).
inline constexpr int kEnergyPacks[] = {1, 3, 5};

// The main menu ("MainMenu", scene index 1): title, energy with the refill countdown, level and
// coins; Play ("PlayButton"), tutorial, shop, a rewarded video for one energy, energy packs,
// reset (with confirmation) and exit (with the exit dialogue, also opened by the back key).
void BuildMainMenuScene(engine::Engine& engine);

}  // namespace scenes
