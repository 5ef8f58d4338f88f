/*
 * Turns a touch between the gun and a free ball into a catch. The collision handler filters by tag
 * and by IsFree, has the level controller count the catch, then plays the sound, pays the coins
 * and hides the ball. A timed sequence moves the hidden ball to its parking place at once and
 * shows it again after kReturnSeconds.
 */
#include "game/field/Gun_Work.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/field/ParkingPlaces.h"
#include "game/field/Sounds.h"
#include "game/play/Game_Controllers.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"
#include "game/state/Wallet.h"

namespace game {

bool Gun_Work::IsFree(const engine::GameObject& ball) {
    if (!ball.ActiveInHierarchy() || ball.transform().Parent()) return false;
    const auto* body = ball.GetComponent<engine::RigidBody>();
    return body && !body->IsKinematic();
}

void Gun_Work::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* ball = collision.gameObject;
    if (!ball) return;
    const bool special = ball->tag == "special";
    if (ball->tag != "ball" && ball->tag != "smallball" && !special) return;
    if (!IsFree(*ball)) return;

    // A decided attempt takes no more catches: the ball passes through.
    if (!Game_Controllers::CountCatch()) return;
    if (special) Logger().Info("collide");
    Sounds::PlayBallCatchSound(Logger());
    wallet::Earn(wallet::kCatchCoins);
    ball->SetActive(false);
    // With no live controller the gun runs the wait itself, so the ball's return then depends on
    // the gun staying active.
    engine::Behaviour* keeper = Game_Controllers::instance.Get();
    if (!keeper) keeper = this;
    keeper->StartSequence(delay(engine::ObjectRef(ball)), "delay");
}

engine::Sequence Gun_Work::delay(engine::ObjectRef ball) {
    // Every ball the gun takes comes back at the ball's parking place.
    const Game_Controllers* controller = Game_Controllers::instance.Get();
    if (engine::GameObject* b = ball.Get())
        b->transform().localPosition = controller ? controller->BallParking : parking::kBall;
    co_await engine::WaitSeconds(kReturnSeconds);
    // Looked up again after the wait, because the ball may have been destroyed during those five
    // seconds.
    if (engine::GameObject* b = ball.Get()) b->SetActive(true);
}

}  // namespace game
