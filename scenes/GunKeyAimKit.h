#pragma once

// The keyboard aim of a scene's gun: an engine::KeyAim on a holder object with the arrow keys,
// F (and Return, when no control has it) to fire, clamped to the field, and a marker child that
// shows the aim point with its own look (a gold crosshair, beside the gun's green one).

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/KeyAim.h"

namespace scenes::kit {

// The field the aim stays in (world units): inside the side walls, the top and the floor.
inline constexpr engine::Vec2 kAimAreaMin{-2.55f, -4.7f};
inline constexpr engine::Vec2 kAimAreaMax{2.55f, 4.7f};
inline constexpr float kAimSpeed = 5.0f;

// target: what a fire presses (the holder itself when null).
engine::KeyAim& AddGunKeyAim(engine::Engine& engine, engine::GameObject& holder, engine::GameObject* target);

}  // namespace scenes::kit
