#pragma once

namespace engine {
class Engine;
}

namespace scenes {

// The main menu ("MainMenu", scene index 1), kept to its Play button for now: "PlayButton"
// opens the play scene while the player has energy left.
void BuildMainMenuScene(engine::Engine& engine);

}  // namespace scenes
