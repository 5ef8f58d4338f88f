#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/input/KeyAim.h"

namespace game {

// Aiming of the tutorial's gun, on the gun itself. While the tutorial controller is in gun
// mode, the tap area `Area` (a full-field control under the others) is shown, and a tap on it
// pops the gun up at the tap point with its catch zone on for half a second, as in play. The
// key aim `Keys` (its fire presses the area) is live for as long as the area is shown.
class GunAimTutorial : public engine::Cloneable<GunAimTutorial, engine::Behaviour> {
public:
    engine::ObjectRef Area;
    engine::Ref<engine::KeyAim> Keys;

    static constexpr double kWindowSeconds = 0.5;

    void Update() override;
    // Bound to a press on the tap area.
    void Aim();

protected:
    engine::Sequence CreateSequence(std::string_view name) override;

private:
    engine::Sequence InVisibleDelay();
};

}  // namespace game
