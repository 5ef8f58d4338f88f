#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace game {

// Not the fire balls themselves (those are the hazard waves' copies), whatever the name says:
// a field object with two roles. Taps on it pop the gun up at the tapped point for half a
// second while the gun is in use (the gun's tap surface), and every stone, fire ball and saw
// ball it touches is taken out of its wave's list and destroyed (the hazard sink).
class FireBalls : public engine::Cloneable<FireBalls, engine::Behaviour> {
public:
    engine::ObjectRef gun;  // the object carrying Gun_Work and a sphere collider

    static constexpr float kGunScale = 0.5f;
    static constexpr double kCatchWindowSeconds = 0.5;

    void OnMouseDown() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    engine::Sequence CreateSequence(std::string_view name) override;

private:
    engine::Sequence InVisibleDelay();
    void SetGunCollider(bool enabled);
};

}  // namespace game
