#include "game/util/Drag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/util/PointerWorld.h"

namespace game {

void Drag::OnMouseDown() {
    // The depth between the camera and the object goes into the offset, so the object keeps it.
    offset = transform().Position() - util::PointerToWorld(GetEngine(), screenPoint.z);
    GetEngine().Service<engine::InputService>().SetCursorVisible(false);
    ActionDownEvent.Invoke();
}

void Drag::OnMouseDrag() {
    transform().SetPosition(util::PointerToWorld(GetEngine(), screenPoint.z) + offset);
    ActionMoveEvent.Invoke();
}

void Drag::OnMouseUp() {
    GetEngine().Service<engine::InputService>().SetCursorVisible(true);
    ActionUpEvent.Invoke();
}

}  // namespace game
