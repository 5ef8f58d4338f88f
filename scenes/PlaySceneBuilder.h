#pragma once

namespace engine {
class Engine;
}

namespace scenes {

// The play scene ("GamePlay", scene index 2): the field, the hook and the bars, the balls,
// the parked objects of the hazards and tools, the heads-up display, the panels and the
// controls, all wired to the level controller.
//
// Controls a player (or a bot) presses, by object name: "StartButton" (start panel),
// "HookButton" and "PushButton" (held), "ContinueButton" (level-complete panel),
// "RetryButton" and "MenuButton" (game-over panel), "HomeButton" (back to the menu),
// "UseHookBtn" (leaves gun mode), the tools "FreezeButton", "DeaccelerateButton",
// "NetButton", "GunButton", and "HookRepairBtn", "ExtinguisherButton", "UnpauseBtn".
void BuildPlayScene(engine::Engine& engine);

}  // namespace scenes
