#include "game/util/EatScript.h"

#include "engine/core/GameObject.h"
#include "game/util/PointerWorld.h"

namespace game {

void EatScript::Awake() {
    if (!fsScript) fsScript = std::make_unique<FinalScene>(GetEngine());
}

void EatScript::OnMouseDown() {
    if (!fsScript) fsScript = std::make_unique<FinalScene>(GetEngine());
    offset = util::PointerToWorld(GetEngine(), screenPoint.z);
    fsScript->AddMask(offset.x, offset.y);
    GetEngine().Service<engine::InputService>().SetCursorVisible(false);
    ActionDownEvent.Invoke();
}

void EatScript::OnMouseUp() {
    // A hidden cursor would stay hidden for the rest of the run.
    GetEngine().Service<engine::InputService>().SetCursorVisible(true);
}

}  // namespace game
