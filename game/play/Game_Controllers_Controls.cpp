// The hook catcher, the push bar, the hook switch that ends gun mode, and the ball slower.

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/play/Game_Controllers.h"
#include "game/play/Game_Controllers_Util.h"
#include "game/state/GameManager.h"

namespace game {

using namespace play;
using engine::TweenAxis::X;
using engine::TweenAxis::XY;

namespace {

// The pushing collider sits on the first child of the rod's first child.
engine::GameObject* PushCollider(const engine::ObjectRef& rod) {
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

void Game_Controllers::PushBarUp() {
    SetColliderEnabled<engine::BoxCollider>(PushCollider(PushRod), false);
    MoveLocalTo(GetEngine(), PushRod, PushOriginal, XY, 0.01f);
    // The push highlight keeps a sliver showing.
    ScaleX(GetEngine(), PushBg, 0.1f, 0.05f);
}

void Game_Controllers::UseHook() {
    MoveLocal(GetEngine(), sidebar, {505, 0, 0}, X, 0.1f);
    MoveLocal(GetEngine(), pushbar, {-505, 0, 0}, X, 0.1f);
    MoveLocal(GetEngine(), Gun, {-859, 0, 0}, X, 0.1f);
    GameManager::Instance().UseGun = false;
    SetActive(UseHookBtn, false);
}

engine::Sequence Game_Controllers::BallSlowerWork() {
    auto& physics = GetEngine().Service<engine::PhysicsWorld>();
    physics.SetGravity({physics.Gravity().x, -0.5f});
    co_await engine::WaitSeconds(5);

    physics.SetGravity({physics.Gravity().x, -5.0f});
    MoveLocal(GetEngine(), BallSlower, {1000, 0, 0}, X, 1.0f, "easeInElastic");
    co_await engine::WaitSeconds(0.5);

    SetActive(BallSlower, false);
}

}  // namespace game
