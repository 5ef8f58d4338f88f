#include "game/field/AirCurrent.h"

#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"

namespace game {

void AirCurrent::OnParticleCollision(engine::GameObject& other) {
    const std::string& name = gameObject().name;
    float direction = 0;
    if (name == "windR") direction = -1;
    if (name == "windL") direction = 1;
    if (direction == 0) return;
    auto* body = other.GetComponent<engine::RigidBody>();
    if (!body) return;
    // Only z stays frozen, which the plane holds anyway: rotation comes free. Balls freeze it
    // again at their next step; hazards keep spinning.
    body->SetFreezeRotation(false);
    body->AddForce({direction * kImpulse, 0}, engine::ForceMode::Impulse);
}

}  // namespace game
