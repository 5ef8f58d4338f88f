#include "game/tutorial/BallTutorial.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenService.h"
#include "game/state/GameManager.h"
#include "game/tutorial/GameTutorial.h"

namespace game {

namespace {

constexpr int kSpawnMarkersDrawn = 9;  // a re-entering ball takes one of the first nine markers
constexpr int kStartMarkersMoved = 4;  // a starting ball moves one of the first four

void SetKinematic(engine::GameObject& object, bool kinematic) {
    if (auto* body = object.GetComponent<engine::RigidBody>()) body->SetKinematic(kinematic);
}

void FreezeRotation(engine::GameObject& object) {
    if (auto* body = object.GetComponent<engine::RigidBody>()) body->SetFreezeRotation(true);
}

}  // namespace

void BallTutorial::Start() {
    if (engine::GameObject* marker = RandomMarker(kStartMarkersMoved))
        marker->transform().localPosition = transform().localPosition;
    FreezeRotation(gameObject());
    AcurateSize = transform().localScale.x >= kCatchableScale;
}

void BallTutorial::FixedUpdate() {
    FreezeRotation(gameObject());
    transform().localScale.z = 0.5f;
}

void BallTutorial::Update() {
    GameManager& manager = GameManager::Instance();
    if (!manager.net) return;
    // Every ball polls; the first to see the flag hands the whole net back.
    StartSequence(resetnet(GameTutorial::instance), "resetnet");
    manager.net = false;
}

void BallTutorial::OnMouseDown() {
    GameManager::Instance().finish = true;
    if (AcurateSize) return;
    if (engine::GameObject* coin = Coin.Get()) {
        coin->SetActive(true);
        coin->transform().SetPosition(transform().Position() + engine::Vec3{0, 1, 0});
    }
    SetKinematic(gameObject(), true);
    AcurateSize = true;
    engine::TweenOptions grow;
    grow.axes = engine::TweenAxis::XY;
    GetEngine().Service<engine::TweenService>().ScaleTo(gameObject(), {kCatchableScale, kCatchableScale, 0},
                                                        static_cast<float>(kResizeSeconds), grow);
    StartSequence("SizeDelay");
}

void BallTutorial::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* touched = collision.gameObject;
    if (!touched) return;
    if (touched->tag == "wall") {
        MoveToRandomMarker(gameObject());
    } else if (touched->tag == "hook" && AcurateSize) {
        if (auto* sphere = touched->GetComponent<engine::SphereCollider>()) sphere->SetEnabled(false);
        if (engine::GameObject* hook = GetEngine().Objects().FindWithTag("hook")) {
            transform().SetParent(&hook->transform(), true);
            if (engine::GameObject* seat = ballPosition.Get())
                transform().localPosition = seat->transform().localPosition;
        }
        SetKinematic(gameObject(), true);
        StartSequence(reset(engine::ObjectRef(&gameObject())), "reset");
    } else if (touched->tag == "pushbar") {
        const engine::Vec3 right =
            engine::Mat3::FromEulerDegrees(transform().EulerAngles()) * engine::Vec3{1, 0, 0};
        if (auto* body = gameObject().GetComponent<engine::RigidBody>())
            body->AddForce(right.XY() * kPushForce, engine::ForceMode::Force);
    } else if (touched->tag == "net") {
        if (engine::GameObject* netObject = GetEngine().Objects().FindWithTag("net"))
            transform().SetParent(&netObject->transform(), true);
        SetKinematic(gameObject(), true);
        if (GameTutorial* controller = GameTutorial::instance.Get())
            controller->NetBalls.push_back(engine::ObjectRef(&gameObject()));
        else
            Logger().Warning("BallTutorial on " + Owner().name +
                             ": no tutorial controller to hold the net's balls");
    }
}

engine::Sequence BallTutorial::CreateSequence(std::string_view name) {
    if (name == "SizeDelay") return SizeDelay();
    return {};
}

engine::Sequence BallTutorial::reset(engine::ObjectRef ballObject) {
    co_await engine::WaitSeconds(kReleaseSeconds);
    if (engine::GameObject* released = ballObject.Get()) {
        released->transform().SetParent(nullptr, true);
        MoveToRandomMarker(*released);
        FreezeRotation(*released);
        SetKinematic(*released, false);
    }
    // The tutorial's hook switches no collider of its own: the ball it let go re-arms it.
    engine::GameObject* hook = GetEngine().Objects().FindWithTag("hook");
    engine::SphereCollider* sphere = hook ? hook->GetComponent<engine::SphereCollider>() : nullptr;
    if (sphere)
        sphere->SetEnabled(true);
    else
        Logger().Warning("BallTutorial on " + Owner().name + ": no hook to re-arm");
}

engine::Sequence BallTutorial::resetnet(engine::Ref<GameTutorial> controller) {
    co_await engine::WaitSeconds(kNetHandBackSeconds);
    GameTutorial* live = controller.Get();
    if (!live) {
        Logger().Warning("BallTutorial on " + Owner().name + ": no tutorial controller to hand the net back");
        co_return;
    }
    for (const engine::ObjectRef& ref : live->NetBalls) {
        engine::GameObject* held = ref.Get();
        if (!held) continue;
        held->transform().SetParent(nullptr, true);
        MoveToRandomMarker(*held);
        SetKinematic(*held, false);
    }
    live->NetBalls.clear();
}

engine::Sequence BallTutorial::SizeDelay() {
    co_await engine::WaitSeconds(kResizeSeconds);
    SetKinematic(gameObject(), false);
    if (engine::GameObject* coin = Coin.Get()) coin->SetActive(false);
}

engine::GameObject* BallTutorial::RandomMarker(int drawnFrom) const {
    const int count = std::min(drawnFrom, static_cast<int>(OriginalPosition.size()));
    if (count > 0)
        if (engine::GameObject* marker =
                OriginalPosition[static_cast<std::size_t>(Rng().Range(0, count - 1))].Get())
            return marker;
    Logger().Warning("BallTutorial on " + Owner().name + ": no spawn marker to place the ball");
    return nullptr;
}

void BallTutorial::MoveToRandomMarker(engine::GameObject& ballObject) const {
    if (engine::GameObject* marker = RandomMarker(kSpawnMarkersDrawn))
        ballObject.transform().localPosition = marker->transform().localPosition;
}

}  // namespace game
