#pragma once

// The field's moving parts that the play and tutorial scenes share: the side bar and the push
// bar with its rod, the hook with its head, and the net, with the same shapes and places.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace scenes::kit {

inline constexpr engine::Vec3 kSideBarPlace{505, 250, 0};
inline constexpr engine::Vec3 kPushBarPlace{-505, 150, 0};

struct FieldBars {
    engine::GameObject& sidebar;
    engine::GameObject& pushbar;
    engine::GameObject& pushRod;
    engine::GameObject& pushOriginal;
    engine::GameObject& pushTarget;
};

struct FieldHook {
    engine::GameObject& target;
    engine::GameObject& original;
    engine::GameObject& hook;
    engine::GameObject& head;
    engine::GameObject& seat;
};

// Which colliders their controls switch: in play the hook's head catches and the rod pushes
// only while their controls are held; in the tutorial both are always on.
enum class HeadColliders { SwitchedByControls, AlwaysOn };

// The side bar and the push bar at their places on the canvas, the rod drawn back behind its
// body, and the sloped roofs that keep a ball from resting on a bar.
FieldBars MakeFieldBars(engine::Engine& engine, engine::GameObject& canvas, engine::Vec3 sidebarAt,
                        engine::Vec3 pushbarAt, HeadColliders heads);
// The hook raised at its resting place, with its lowered place, its head and the seat of a
// caught ball.
FieldHook MakeFieldHook(engine::Engine& engine, engine::GameObject& canvas, HeadColliders heads);
// How far the net's frame lifts its places above the canvas's (canvas units).
inline constexpr float kNetLift = 200;

// The collecting net, parked below the field with its collider off.
engine::GameObject& MakeNet(engine::Engine& engine, engine::GameObject& canvas);

}  // namespace scenes::kit
