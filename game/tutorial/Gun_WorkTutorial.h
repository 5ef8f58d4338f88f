#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace game {

// The catch zone of the tutorial's gun: a free ball it touches leaves the field for a few
// seconds, comes back at one of the tutorial's spawn points, and the guide moves on to the hook.
class Gun_WorkTutorial : public engine::Cloneable<Gun_WorkTutorial, engine::Behaviour> {
public:
    static constexpr double kAwaySeconds = 5.0;
    static constexpr int kSpawnPointsDrawn = 4;

    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Sequence delay(engine::ObjectRef ballObject);
};

}  // namespace game
