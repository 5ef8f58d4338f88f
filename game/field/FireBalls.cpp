/*
 * Sends the gun to where the player taps and destroys hazards that hit this object. A tap switches
 * the gun's collider on, grows the gun and slides it to the pointer, then starts a delay that
 * shrinks it and switches the collider off. A collision with a stone, fireball or sawball takes
 * the hazard out of the controller's matching list before destroying it. Taps count only while the
 * game manager has the gun in use.
 */
#include "game/field/FireBalls.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputService.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenService.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"

namespace game {

namespace {

engine::TweenOptions Linear(std::uint8_t axes) {
    engine::TweenOptions options;
    options.axes = axes;
    options.ease = "linear";
    options.isLocal = true;
    return options;
}

// Takes the hazard out of its wave's list, wherever it sits in it.
void Remove(std::vector<engine::ObjectRef>& pool, const engine::GameObject& hazard) {
    const engine::ObjectRef ref = hazard.Handle();
    // Drops every entry equal to the reference and keeps the others in order; a hazard that is not
    // listed changes nothing.
    pool.erase(std::remove(pool.begin(), pool.end(), ref), pool.end());
}

}  // namespace

void FireBalls::OnMouseDown() {
    if (!GameManager::Instance().UseGun) return;
    engine::GameObject* g = gun.Get();
    if (!g) return;
    const engine::Vec2 at = GetEngine().Service<engine::InputService>().LastPointerWorldPosition();

    // Switched on before the tweens start, so the gun can already touch things on its way to the
    // pointer.
    SetGunCollider(true);
    auto& tweens = GetEngine().Service<engine::TweenService>();
    // The gun reaches full size in 0.01 seconds and the pointer in 0.09, so it is seen at full
    // size for nearly the whole move.
    tweens.ScaleTo(*g, {kGunScale, kGunScale, 0}, 0.01f, Linear(engine::TweenAxis::XY));
    tweens.MoveTo(*g, {at.x, at.y, 0}, 0.09f, Linear(engine::TweenAxis::XY));
    StartSequence("InVisibleDelay");
}

void FireBalls::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* hazard = collision.gameObject;
    if (!hazard) return;
    const std::string& tag = hazard->tag;
    // Contacts with anything else are ignored, so balls and walls are not destroyed here.
    if (tag != "stone" && tag != "fireball" && tag != "sawball") return;
    // The lists are per kind, so the tag picks the one to search. Without a controller the hazard
    // is still destroyed.
    if (Game_Controllers* controller = Game_Controllers::instance.Get()) {
        if (tag == "stone") Remove(controller->StonesPool, *hazard);
        if (tag == "fireball") Remove(controller->FireBallPool, *hazard);
        if (tag == "sawball") Remove(controller->SawBallPool, *hazard);
    }
    GetEngine().Objects().Destroy(*hazard);
}

engine::Sequence FireBalls::CreateSequence(std::string_view name) {
    if (name == "InVisibleDelay") return InVisibleDelay();
    return {};
}

engine::Sequence FireBalls::InVisibleDelay() {
    co_await engine::WaitSeconds(kCatchWindowSeconds);
    if (engine::GameObject* g = gun.Get())
        GetEngine().Service<engine::TweenService>().ScaleTo(*g, {0, 0, 0}, 0.5f,
                                                            Linear(engine::TweenAxis::XY));
    // Goes off as the half-second shrink begins, not when it ends, so the gun touches nothing
    // while it fades.
    SetGunCollider(false);
}

// Does nothing when the gun is gone or has no sphere collider.
void FireBalls::SetGunCollider(bool on) {
    if (engine::GameObject* g = gun.Get())
        if (auto* sphere = g->GetComponent<engine::SphereCollider>()) sphere->SetEnabled(on);
}

}  // namespace game
