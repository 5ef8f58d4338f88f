/*
 * Turns a touch on the gun into a catch: the ball is counted, paid for and saved, then hidden,
 * moved to its parking place and shown again after a wait that survives the gun being hidden.
 */
#include "game/field/Gun_Work.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/field/Sounds.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"

namespace game {

namespace {

// The ball's parking place at the top of the field, where every ball the gun takes returns.
constexpr engine::Vec3 kReturnPlace{1.25f, 5.33f, 100.0f};

}  // namespace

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
    // Hiding the ball below also makes this test fail, so a second contact with the same ball
    // before it returns is not paid again.
    if (!IsFree(*ball)) return;

    if (special) Logger().Info("collide");
    Sounds::PlayBallCatchSound(Logger());
    GameManager::Instance().BallCounter += 1;
    SaveData::Instance.Coins = AddWithin(SaveData::Instance.Coins, kCatchCoins);
    SaveLoad::SaveProgress();
    ball->SetActive(false);
    engine::Behaviour* keeper = Game_Controllers::instance.Get();
    // With no level controller the gun has to run the wait itself.
    if (!keeper) keeper = this;
    keeper->StartSequence(delay(engine::ObjectRef(ball)), "delay");
}

engine::Sequence Gun_Work::delay(engine::ObjectRef ball) {
    if (engine::GameObject* b = ball.Get()) b->transform().localPosition = kReturnPlace;
    co_await engine::WaitSeconds(kReturnSeconds);
    // The reference is resolved again because the ball may have been destroyed during the wait.
    if (engine::GameObject* b = ball.Get()) b->SetActive(true);
}

}  // namespace game
