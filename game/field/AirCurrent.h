#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Sits on a wind emitter ("windR" blows towards -x, "windL" towards +x): every object its
// particles hit gets a sideways impulse, hit after hit, while it stays in the stream.
class AirCurrent : public engine::Cloneable<AirCurrent, engine::Behaviour> {
public:
    static constexpr float kImpulse = 0.5f;

    void OnParticleCollision(engine::GameObject& other) override;
};

}  // namespace game
