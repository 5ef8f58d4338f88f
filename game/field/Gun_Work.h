#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace game {

// The catch zone of the gun: every free ball it touches is taken out of the field, counted as
// caught, paid for, and returned to the top of the field five seconds later.
class Gun_Work : public engine::Cloneable<Gun_Work, engine::Behaviour> {
public:
    static constexpr double kReturnSeconds = 5.0;

    void OnCollisionEnter(const engine::Collision& collision) override;

    // Only a ball in free fall: one seated on the hook, held in the net or being resized is
    // kinematic or parented, and hiding it would strand it there for good.
    static bool IsFree(const engine::GameObject& ball);

private:
    // Runs on the level controller when there is one: the gun is hidden at a game over and when
    // the player goes back to the hook, and a wait of its own would end there and leave the
    // ball hidden for good.
    static engine::Sequence delay(engine::ObjectRef ball);
};

}  // namespace game
