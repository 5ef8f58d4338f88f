#pragma once

#include <span>

#include "engine/render/Color.h"

namespace engine {
class Engine;
}

namespace scenes {

// The selection and shop screen ("PlayerSelection"): the hooks a player can choose, with their
// rating bars, locks and prices, paging, the buy control, Play (through the loading screen into
// the play scene) and Back to the main menu.
void BuildPlayerSelectionScene(engine::Engine& engine);

// One entry as the screen offers it.
struct SelectionEntryDesign {
    const char* name;
    const char* title;
    engine::Color tint;
    int speed, handling, acceleration;
    bool locked;
    int price;
};
// The same screen with these entries.
void BuildPlayerSelectionScene(engine::Engine& engine, std::span<const SelectionEntryDesign> entries);

}  // namespace scenes
