// The tutorial's hook and push controls. Unlike the play scene's, they switch no collider:
// the tutorial's hook and rod stay as the scene set them.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/play/Game_Controllers_Util.h"
#include "game/tutorial/GameTutorial.h"

namespace game {

using namespace play;
using engine::TweenAxis::XY;

namespace {

constexpr float kMoveSeconds = 0.1f;

engine::Vec3 LocalOf(const engine::ObjectRef& object) {
    engine::GameObject* o = object.Get();
    return o ? o->transform().localPosition : engine::Vec3{};
}

}  // namespace

void GameTutorial::HookCatcherDown() {
    if (HookTarget) MoveLocal(GetEngine(), Hook, LocalOf(HookTarget), XY, kMoveSeconds);
    ScaleX(GetEngine(), hookBg, 1.0f, kMoveSeconds);
}

void GameTutorial::HookCatcherUp() {
    if (HookOriginal) MoveLocal(GetEngine(), Hook, LocalOf(HookOriginal), XY, kMoveSeconds);
    ScaleX(GetEngine(), hookBg, 0.0f, kMoveSeconds);
}

void GameTutorial::PushBarDown() {
    if (PushTarget) MoveLocal(GetEngine(), PushRod, LocalOf(PushTarget), XY, kMoveSeconds);
    ScaleX(GetEngine(), PushBg, 1.0f, kMoveSeconds);
}

void GameTutorial::PushBarUp() {
    if (PushOriginal) MoveLocal(GetEngine(), PushRod, LocalOf(PushOriginal), XY, kMoveSeconds);
    ScaleX(GetEngine(), PushBg, 0.0f, kMoveSeconds);
}

}  // namespace game
