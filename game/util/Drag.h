#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEvent.h"

namespace game {

// Lets the player drag its object (it needs a collider to be touched) with a finger or the
// mouse. The cursor is hidden while dragging and shown again on release.
class Drag : public engine::Cloneable<Drag, engine::Behaviour> {
public:
    engine::UiEvent ActionDownEvent;
    engine::UiEvent ActionMoveEvent;
    engine::UiEvent ActionUpEvent;

    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

private:
    engine::Vec3 screenPoint{};  // its depth stays 0: the pointer is read on the camera plane
    engine::Vec3 offset{};
};

}  // namespace game
