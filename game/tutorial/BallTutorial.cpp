/*
 * Runs one practice ball: its collisions decide whether it moves to a marker, is shoved, or is
 * held by the hook or the net, and timed sequences let it go again. A hook catch starts its own
 * release. A net catch only adds the ball to the tutorial controller's NetBalls; the release waits
 * for GameManager's net flag, which the controller raises and Update polls, and then takes the
 * whole list. A tap raises the finish flag that the guide answers.
 */
#include "game/tutorial/BallTutorial.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/state/GameManager.h"
#include "game/tutorial/GameTutorial.h"

namespace game {

void BallTutorial::Update() {
    KeepTouchReach();
    GameManager& manager = GameManager::Instance();
    if (!manager.net) return;
    // Every ball polls; the first to see the flag hands the whole net back.
    StartSequence(resetnet(GameTutorial::instance), "resetnet");
    manager.net = false;
}

void BallTutorial::OnMouseDown() {
    GameManager::Instance().finish = true;
    if (AcurateSize) return;
    GrowToCatchableSize();
}

void BallTutorial::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* touched = collision.gameObject;
    if (!touched) return;
    if (touched->tag == "wall") {
        MoveToRandomMarker(gameObject());
    } else if (touched->tag == "hook" && AcurateSize) {
        SeatOnHook(gameObject(), *touched, ballPosition);
        StartSequence(reset(engine::ObjectRef(&gameObject())), "reset");
    } else if (touched->tag == "pushbar") {
        Shove(kPushForce);
    } else if (touched->tag == "net") {
        HangInNet();
        if (GameTutorial* controller = GameTutorial::instance.Get())
            controller->NetBalls.push_back(engine::ObjectRef(&gameObject()));
        else
            Logger().Warning("BallTutorial on " + Owner().name +
                             ": no tutorial controller to hold the net's balls");
    }
}

engine::Sequence BallTutorial::reset(engine::ObjectRef ballObject) {
    co_await engine::WaitSeconds(kReleaseSeconds);
    // Looked up after the wait, since the ball may be gone by then; re-arming the hook is tried
    // either way.
    if (engine::GameObject* released = ballObject.Get()) LetGoFromHook(*released);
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
    LetGoOfNet(live->NetBalls);
}

engine::GameObject* BallTutorial::DrawMarker(int drawnFrom) const {
    // With drawnFrom 4 and 2 markers, count is 2 and Range gets 0 and 1; an empty list gives 0 and
    // skips the draw.
    const int count = std::min(drawnFrom, static_cast<int>(OriginalPosition.size()));
    if (count > 0)
        if (engine::GameObject* marker =
                OriginalPosition[static_cast<std::size_t>(Rng().Range(0, count - 1))].Get())
            return marker;
    // Also reached when the drawn marker no longer refers to an object; no second draw is made.
    Logger().Warning("BallTutorial on " + Owner().name + ": no spawn marker to place the ball");
    return nullptr;
}

}  // namespace game
