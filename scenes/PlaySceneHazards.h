#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace scenes {

// The play scene's objects that the hazard and gun behaviours need, made by the builder.
struct HazardParts {
    engine::GameObject* gun = nullptr;
    engine::GameObject* windR = nullptr;
    engine::GameObject* windL = nullptr;
    engine::GameObject* specialBall = nullptr;
    engine::GameObject* ballSeat = nullptr;  // the seat of a caught ball on the hook
};

// Puts the behaviours on the gun, the winds and the special ball, and adds the gun's tap
// surface over the field and the hazard sink below it.
void AddHazardBehaviours(engine::Engine& engine, const HazardParts& parts);

}  // namespace scenes
