#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEvent.h"
#include "game/util/FinalScene.h"

namespace game {

// A tap on its object (it needs a collider) stamps a mask at the tap point through FinalScene.
// The cursor is hidden while the pointer is down and shown again on release.
class EatScript : public engine::Cloneable<EatScript, engine::Behaviour> {
public:
    EatScript() = default;
    EatScript(const EatScript& other) : Cloneable(other) {}  // a copy makes its own stamper

    engine::UiEvent ActionDownEvent;
    engine::UiEvent ActionMoveEvent;  // never raised: a tap does not drag
    engine::UiEvent ActionUpEvent;    // never raised

    void Awake() override;
    void OnMouseDown() override;
    void OnMouseUp() override;

    engine::Vec3 LastPoint() const { return offset; }

private:
    engine::Vec3 screenPoint{};
    engine::Vec3 offset{};
    std::unique_ptr<FinalScene> fsScript;
};

}  // namespace game
