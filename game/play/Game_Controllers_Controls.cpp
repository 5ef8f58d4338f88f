// The hook catcher, the push bar, the hook switch that ends gun mode, and the ball slower.

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/field/FieldMechanics.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"
#include "game/util/ObjectMoves.h"

namespace game {

using engine::TweenAxis::X;
using engine::TweenAxis::XY;

namespace {

// The pushing collider sits on the first child of the rod's first child.
engine::GameObject* PushCollider(const engine::ObjectRef& rod) {
    // A rod that is unset or lacks either child yields null, which SetColliderEnabled then
    // ignores.
    engine::GameObject* r = rod.Get();
    engine::GameObject* arm = r ? r->Child(0) : nullptr;
    return arm ? arm->Child(0) : nullptr;
}

}  // namespace

void Game_Controllers::HookCatcherDown() {
    SetColliderEnabled<engine::SphereCollider>(HookRound.Get(), true);
    MoveLocalTo(GetEngine(), Hook, HookTarget, XY, 0.01f);
    ScaleX(GetEngine(), hookBg, 1.0f, 0.05f);
}

// Besides the release of the control, LetGoOfControls calls this whenever play stops, even if the
// hook was never lowered, so it must stay harmless when repeated.
void Game_Controllers::HookCatcherUp() {
    SetColliderEnabled<engine::SphereCollider>(HookRound.Get(), false);
    MoveLocalTo(GetEngine(), Hook, HookOriginal, XY, 0.01f);
    ScaleX(GetEngine(), hookBg, 0.0f, 0.05f);
}

void Game_Controllers::PushBarDown() {
    SetColliderEnabled<engine::BoxCollider>(PushCollider(PushRod), true);
    MoveLocalTo(GetEngine(), PushRod, PushTarget, XY, 0.01f);
    ScaleX(GetEngine(), PushBg, 1.0f, 0.05f);
}

// Like HookCatcherUp, it also runs from LetGoOfControls without a press before it.
void Game_Controllers::PushBarUp() {
    SetColliderEnabled<engine::BoxCollider>(PushCollider(PushRod), false);
    MoveLocalTo(GetEngine(), PushRod, PushOriginal, XY, 0.01f);
    // The push highlight keeps a sliver showing.
    ScaleX(GetEngine(), PushBg, 0.1f, 0.05f);
}

void Game_Controllers::UseHook() {
    field::SlideOutOfGunMode(GetEngine(), sidebar, pushbar, Gun, 0.1f);
    GameManager::Instance().UseGun = false;
    SetActive(UseHookBtn, false);
}

engine::Sequence Game_Controllers::BallSlowerWork() {
    field::SetGravityY(GetEngine(), -0.5f);
    co_await engine::WaitSeconds(5);

    field::SetGravityY(GetEngine(), -5.0f);
    MoveLocal(GetEngine(), BallSlower, {1000, 0, 0}, X, 1.0f, "easeInElastic");
    co_await engine::WaitSeconds(0.5);

    SetActive(BallSlower, false);
}

}  // namespace game
