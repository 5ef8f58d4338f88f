#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Engine;
class KeyAim;
}  // namespace engine

namespace game {

// Keyboard aiming of the catching gun, beside the engine::KeyAim on the gun's tap surface:
// the aim is live while the gun is in use and shown, and each time gun mode begins it starts
// over the lowest free ball, where a player looks first (the field's centre when none falls).
class GunKeyAim : public engine::Cloneable<GunKeyAim, engine::Behaviour> {
public:
    engine::ObjectRef gun;

    void Update() override;

    // The lowest ball, small ball or special ball that falls freely inside the area.
    static std::optional<engine::Vec2> LowestFreeBall(engine::Engine& engine, engine::Vec2 areaMin,
                                                      engine::Vec2 areaMax);
    // Makes the aim live or not; on going live it starts over the lowest free ball.
    static void Follow(engine::KeyAim& aim, bool live);
};

}  // namespace game
