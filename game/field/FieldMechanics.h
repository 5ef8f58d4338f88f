#pragma once

// The field's mechanics that play and the tutorial share: where gun mode puts the bars and the
// gun, where the net slides, and the one global gravity. Places are local x (bars, gun) and
// local y (net) in the layout's units.

#include "engine/core/Engine.h"
#include "engine/core/ObjectRef.h"

namespace game::field {

// The side bar and the push-bar body in the field, and slid out of it in gun mode.
inline constexpr float kSideBarInX = 505.0f;
inline constexpr float kSideBarOutX = 864.0f;
inline constexpr float kPushBarInX = -505.0f;
inline constexpr float kPushBarOutX = -1159.0f;
// The gun at work, and parked out of the field.
inline constexpr float kGunInX = -1.76f;
inline constexpr float kGunOutX = -859.0f;
// The net at work, and parked below the field.
inline constexpr float kNetInY = -686.0f;
inline constexpr float kNetOutY = -1484.0f;

// Gravity's y, x kept: the last writer wins.
void SetGravityY(engine::Engine& engine, float y);

// Gun mode's slides: the bars out and the gun in, or back again (linear, in local x).
void SlideIntoGunMode(engine::Engine& engine, const engine::ObjectRef& sidebar,
                      const engine::ObjectRef& pushbar, const engine::ObjectRef& gun, float barSeconds,
                      float gunSeconds);
void SlideOutOfGunMode(engine::Engine& engine, const engine::ObjectRef& sidebar,
                       const engine::ObjectRef& pushbar, const engine::ObjectRef& gun, float seconds);

// The net's slide in or out (linear, in local y).
void SlideNet(engine::Engine& engine, const engine::ObjectRef& net, bool in, float seconds);

}  // namespace game::field
