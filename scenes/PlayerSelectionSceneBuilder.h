#pragma once

namespace engine {
class Engine;
}

namespace scenes {

// The selection and shop screen ("PlayerSelection"): the hooks a player can choose, with their
// rating bars, locks and prices, paging, the buy control, Play (through the loading screen into
// the play scene) and Back to the main menu.
void BuildPlayerSelectionScene(engine::Engine& engine);

}  // namespace scenes
