#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace game {

// The bonus ball: once the level loop releases it, it is pulled down a little harder than the
// others; caught by the hook it pays and completes the level by itself; at a wall it simply
// goes back to waiting, uncounted. Its level-up is the level controller's own (one path for
// every completion).
class SpecialBall : public engine::Cloneable<SpecialBall, engine::Behaviour> {
public:
    engine::ObjectRef ballPosition;                   // seat on the hook
    std::vector<engine::ObjectRef> OriginalPosition;  // waiting places, at least nine

    static constexpr float kPull = 1.0f;
    static constexpr double kParkSeconds = 0.5;

    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    engine::Sequence CreateSequence(std::string_view name) override;

private:
    engine::Sequence reset();
    void CaughtByHook(engine::GameObject& hook);
    void SetCollider(bool enabled);
};

}  // namespace game
