/*
 * Moves a ball between free and held by changing its parent and its body's kinematic flag
 * together. Seating on the hook and hanging in the net parent the ball and make it kinematic; the
 * two letting-go methods unparent it, place it at a drawn marker and return it to physics. Markers
 * come from the deriving class through DrawMarker, and a null one leaves the position as it is.
 * Growing sets AcurateSize, which also narrows the touch reach, and leaves the release to a timed
 * sequence.
 */
#include "game/field/FieldBall.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenService.h"
#include "game/state/GameManager.h"
#include "game/util/ObjectSwitches.h"

namespace game {

void FieldBall::SeatOnHook(engine::GameObject& ball, engine::GameObject& touchedHook,
                           const engine::ObjectRef& seat) {
    if (auto* sphere = touchedHook.GetComponent<engine::SphereCollider>()) sphere->SetEnabled(false);
    // The parent is found by tag, not taken from touchedHook. The seat's local position is copied
    // after parenting, so it counts in the hook's space.
    if (engine::GameObject* hook = ball.GetEngine().Objects().FindWithTag("hook")) {
        ball.transform().SetParent(&hook->transform(), true);
        if (engine::GameObject* place = seat.Get())
            ball.transform().localPosition = place->transform().localPosition;
    }
    SetKinematic(&ball, true);
}

void FieldBall::Start() {
    // The marker comes to the ball, not the ball to the marker.
    if (engine::GameObject* marker = DrawMarker(kStartMarkersMoved))
        marker->transform().localPosition = transform().localPosition;
    FreezeRotation(gameObject());
    // A scale of 0.5 or more counts as catchable, so a ball at 0.3 starts too small.
    // KeepTouchReach reads this flag and must come after it.
    AcurateSize = transform().localScale.x >= kCatchableScale;
    KeepTouchReach();
}

void FieldBall::KeepTouchReach() {
    const bool reach = !AcurateSize && !GameManager::Instance().UseGun;
    for (const auto& component : gameObject().Components())
        if (auto* collider = dynamic_cast<engine::Collider*>(component.get())) collider->SetTouchTarget(reach);
}

void FieldBall::FixedUpdate() {
    // Wind pushes may loosen the constraints; they hold again from the next step on.
    FreezeRotation(gameObject());
    transform().localScale.z = 0.5f;
}

engine::Sequence FieldBall::CreateSequence(std::string_view name) {
    if (name == "SizeDelay") return SizeDelay();
    return {};
}

void FieldBall::MoveToRandomMarker(engine::GameObject& ballObject) const {
    if (engine::GameObject* marker = DrawMarker(kSpawnMarkersDrawn))
        ballObject.transform().localPosition = marker->transform().localPosition;
}

void FieldBall::Shove(float force) {
    // The ball's rotation turns the x axis: at 180 degrees about z, right is (-1, 0) and a force
    // of 600 pushes by (-600, 0).
    const engine::Vec3 right =
        engine::Mat3::FromEulerDegrees(transform().EulerAngles()) * engine::Vec3{1, 0, 0};
    if (auto* body = gameObject().GetComponent<engine::RigidBody>())
        body->AddForce(right.XY() * force, engine::ForceMode::Force);
}

void FieldBall::HangInNet() {
    if (engine::GameObject* net = GetEngine().Objects().FindWithTag("net"))
        transform().SetParent(&net->transform(), true);
    SetKinematic(&gameObject(), true);
}

void FieldBall::LetGoFromHook(engine::GameObject& ballObject) const {
    ballObject.transform().SetParent(nullptr, true);
    MoveToRandomMarker(ballObject);
    FreezeRotation(ballObject);
    SetKinematic(&ballObject, false);
}

void FieldBall::LetGoOfNet(std::vector<engine::ObjectRef>& netBalls) const {
    for (const engine::ObjectRef& ref : netBalls) {
        engine::GameObject* held = ref.Get();
        if (!held) continue;
        // Unparent first, or the marker's local position would be applied in the net's space.
        held->transform().SetParent(nullptr, true);
        MoveToRandomMarker(*held);
        SetKinematic(held, false);
    }
    netBalls.clear();
}

void FieldBall::GrowToCatchableSize() {
    if (engine::GameObject* coin = Coin.Get()) {
        coin->SetActive(true);
        coin->transform().SetPosition(transform().Position() + engine::Vec3{0, 1, 0});
    }
    SetKinematic(&gameObject(), true);
    // Set before the growth ends, so that BallWork turns away a second tap meanwhile and charges
    // only once.
    AcurateSize = true;
    KeepTouchReach();
    engine::TweenOptions grow;
    grow.axes = engine::TweenAxis::XY;
    grow.ease = "linear";
    // Only x and y grow: the axes leave out the 0 given for z, which FixedUpdate holds at 0.5.
    GetEngine().Service<engine::TweenService>().ScaleTo(gameObject(), {kCatchableScale, kCatchableScale, 0},
                                                        static_cast<float>(kResizeSeconds), grow);
    StartSequence("SizeDelay");
}

void FieldBall::FreezeRotation(engine::GameObject& object) {
    if (auto* body = object.GetComponent<engine::RigidBody>()) body->SetFreezeRotation(true);
}

engine::Sequence FieldBall::SizeDelay() {
    // As long as the tween, so the ball falls only once it is full size.
    co_await engine::WaitSeconds(kResizeSeconds);
    SetKinematic(&gameObject(), false);
    if (engine::GameObject* coin = Coin.Get()) coin->SetActive(false);
}

}  // namespace game
