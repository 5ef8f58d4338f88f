/*
 * Runs the tutorial gun's response to a tap. Update reads the controller's gun mode and keeps the
 * tap area and the key aim in step with it. Aim answers a press by moving the gun there and
 * starting a named sequence, which CreateSequence resolves to InVisibleDelay, the part that
 * shrinks the gun and turns its sphere off again.
 */
#include "game/tutorial/GunAimTutorial.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputService.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenService.h"
#include "game/field/GunKeyAim.h"
#include "game/tutorial/GameTutorial.h"

namespace game {

namespace {

// With no controller the answer is false, so the area hides and Aim does nothing.
bool GunMode() {
    const GameTutorial* controller = GameTutorial::instance.Get();
    return controller && controller->GunModeOn;
}

void SetSphere(engine::GameObject& gun, bool enabled) {
    if (auto* sphere = gun.GetComponent<engine::SphereCollider>()) sphere->SetEnabled(enabled);
}

}  // namespace

void GunAimTutorial::Update() {
    // Out of gun mode the area must not take the taps meant for the balls.
    const bool gunMode = GunMode();
    if (engine::GameObject* area = Area.Get(); area && area->ActiveSelf() != gunMode)
        area->SetActive(gunMode);
    if (engine::KeyAim* keys = Keys.Get()) GunKeyAim::Follow(*keys, gunMode);
}

void GunAimTutorial::Aim() {
    if (!GunMode()) return;
    const engine::Vec2 at = GetEngine().Service<engine::InputService>().LastPointerWorldPosition();
    auto& tweens = GetEngine().Service<engine::TweenService>();
    // The sphere is already on during the 0.09 s move to the tap point.
    SetSphere(gameObject(), true);
    engine::TweenOptions scale;
    scale.axes = engine::TweenAxis::XY;
    tweens.ScaleTo(gameObject(), {0.5f, 0.5f, 0}, 0.01f, scale);
    engine::TweenOptions move;
    move.axes = engine::TweenAxis::XY;
    tweens.MoveTo(gameObject(), {at.x, at.y, 0}, 0.09f, move);
    StartSequence("InVisibleDelay");
}

engine::Sequence GunAimTutorial::CreateSequence(std::string_view name) {
    if (name == "InVisibleDelay") return InVisibleDelay();
    return {};
}

engine::Sequence GunAimTutorial::InVisibleDelay() {
    co_await engine::WaitSeconds(kWindowSeconds);
    engine::TweenOptions shrink;
    shrink.axes = engine::TweenAxis::XY;
    GetEngine().Service<engine::TweenService>().ScaleTo(gameObject(), {0, 0, 0}, 0.5f, shrink);
    // The shrink is not awaited: the sphere goes off about 0.5 s after the tap, while the gun is
    // gone at about 1 s.
    SetSphere(gameObject(), false);
}

}  // namespace game
