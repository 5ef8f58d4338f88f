/*
 * Moves the bonus ball and decides what its touches mean: a wall sends it back to waiting, the
 * hook pays coins and completes the level. Both paths switch the collider off and start the reset
 * sequence, which makes the body kinematic, waits, and then puts the ball at a random waiting
 * place. This class turns neither the collider nor free movement back on.
 */
#include "game/field/SpecialBall.h"

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "game/field/FieldBall.h"
#include "game/field/Sounds.h"
#include "game/play/Game_Controllers.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"
#include "game/state/Wallet.h"
#include "game/util/ObjectSwitches.h"

namespace game {

namespace {

constexpr int kWaitingPlaces = 9;

}  // namespace

void SpecialBall::FixedUpdate() {
    auto* body = gameObject().GetComponent<engine::RigidBody>();
    if (!body) return;
    // The pull follows the ball's own down direction: unrotated, up is (0, 1) and the force is (0,
    // -1). A kinematic ball, waiting or on the hook, gets none.
    const engine::Vec3 up = engine::Mat3::FromEulerDegrees(transform().EulerAngles()) * engine::Vec3{0, 1, 0};
    if (!body->IsKinematic()) body->AddForce(up.XY() * -kPull, engine::ForceMode::Force);
    body->SetFreezeRotation(true);
    transform().localScale.z = 0.5f;
}

void SpecialBall::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* touched = collision.gameObject;
    if (!touched) return;
    if (touched->tag == "wall") {
        // Switched off at once, so the ball cannot report further touches during the half second
        // before it is parked.
        SetCollider(false);
        StartSequence("reset");
    } else if (touched->tag == "hook") {
        // A decided attempt (lost, or a completion waiting for its panel) takes no catch: a
        // catch now would skip a level or win a lost one.
        if (Game_Controllers::AttemptDecided()) return;
        CaughtByHook(*touched);
    }
}

void SpecialBall::CaughtByHook(engine::GameObject& touchedHook) {
    SaveData& save = SaveData::Instance;
    Game_Controllers* controller = Game_Controllers::instance.Get();
    wallet::Earn(wallet::kCatchCoins);
    if (controller)
        if (engine::Text* coins = controller->coins.Get()) coins->text = std::to_string(save.Coins);

    // The collider goes off before seating, so one catch cannot pay and level up twice.
    SetCollider(false);
    FieldBall::SeatOnHook(gameObject(), touchedHook, ballPosition);
    StartSequence("reset");
    // The level-up is the controller's, the same as a regular completion's.
    if (controller)
        controller->CompleteLevel(Game_Controllers::Completion::BySpecialBall);
    else
        Logger().Warning("Special ball caught, but no level controller in the scene: no level-up");
}

engine::Sequence SpecialBall::CreateSequence(std::string_view name) {
    if (name == "reset") return reset();
    return {};
}

engine::Sequence SpecialBall::reset() {
    SetKinematic(&gameObject(), true);
    co_await engine::WaitSeconds(kParkSeconds);
    // Detached before the position is written, because a local position under the hook would be
    // relative to the hook.
    transform().SetParent(nullptr, true);
    // The highest index drawn is 8. A draw past the end of a shorter list leaves the ball where it
    // is, with a warning.
    const int i = Rng().Range(0, kWaitingPlaces - 1);
    if (i < static_cast<int>(OriginalPosition.size())) {
        if (engine::GameObject* place = OriginalPosition[static_cast<std::size_t>(i)].Get())
            transform().localPosition = place->transform().localPosition;
    } else {
        Logger().Warning("SpecialBall: no waiting place " + std::to_string(i));
    }
    if (auto* body = gameObject().GetComponent<engine::RigidBody>()) body->SetFreezeRotation(true);
}

void SpecialBall::SetCollider(bool on) {
    if (auto* sphere = gameObject().GetComponent<engine::SphereCollider>()) sphere->SetEnabled(on);
}

}  // namespace game
