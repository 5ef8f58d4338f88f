/*
 * Drives the bonus ball from its fall to its return. A wall contact only parks it again; a hook
 * contact pays coins, seats the ball on the hook and runs the level-up steps at once. Two
 * sequences then finish the work after half a second: reset moves the ball to a waiting place, and
 * LevelDelay opens the panel and stops the clock. The controller's pending flag is set between the
 * catch and the panel, so that a second completion cannot start in that time.
 */
#include "game/field/SpecialBall.h"

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "game/field/Sounds.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"

namespace game {

namespace {

constexpr engine::Vec3 kBallParking{1.25f, 5.33f, 100.0f};
constexpr int kWaitingPlaces = 9;

void SetKinematic(engine::GameObject& object, bool kinematic) {
    if (auto* body = object.GetComponent<engine::RigidBody>()) body->SetKinematic(kinematic);
}

}  // namespace

void SpecialBall::FixedUpdate() {
    auto* body = gameObject().GetComponent<engine::RigidBody>();
    if (!body) return;
    // The ball's own up direction, turned round for the pull: unrotated it is (0, 1), giving a
    // force of (0, -1). A rotated ball is pulled along its own axis, not straight down the screen.
    const engine::Vec3 up = engine::Mat3::FromEulerDegrees(transform().EulerAngles()) * engine::Vec3{0, 1, 0};
    // A kinematic ball is waiting or seated on the hook and must not be pulled.
    if (!body->IsKinematic()) body->AddForce(up.XY() * -kPull, engine::ForceMode::Force);
    body->SetFreezeRotation(true);
    transform().localScale.z = 0.5f;
}

void SpecialBall::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* touched = collision.gameObject;
    if (!touched) return;
    if (touched->tag == "wall") {
        // Switched off first, so the ball does not go on touching the wall while it waits to be
        // parked.
        SetCollider(false);
        StartSequence("reset");
    } else if (touched->tag == "hook") {
        // A regular completion is waiting for its panel: a catch now would skip a level.
        Game_Controllers* controller = Game_Controllers::instance.Get();
        if (controller && controller->LevelCompletePending()) return;
        CaughtByHook(*touched);
    }
}

// Pays and saves before anything moves, then fixes the ball to the hook and completes the level
// without looking at the ball count.
void SpecialBall::CaughtByHook(engine::GameObject& touchedHook) {
    SaveData& save = SaveData::Instance;
    Game_Controllers* controller = Game_Controllers::instance.Get();
    save.Coins = AddWithin(save.Coins, kCatchCoins);
    SaveLoad::SaveProgress();
    if (controller)
        if (engine::Text* coins = controller->coins.Get()) coins->text = std::to_string(save.Coins);

    SetCollider(false);
    // The hook's collider goes off too, so no other ball is caught by it while the level is
    // ending.
    if (auto* sphere = touchedHook.GetComponent<engine::SphereCollider>()) sphere->SetEnabled(false);
    if (engine::GameObject* hook = GetEngine().Objects().FindWithTag("hook")) {
        // Parented before the local position is set, because the seat's position is copied as a
        // local one and would mean another place under another parent.
        transform().SetParent(&hook->transform(), true);
        if (engine::GameObject* seat = ballPosition.Get())
            transform().localPosition = seat->transform().localPosition;
    }
    SetKinematic(gameObject(), true);
    StartSequence("reset");
    LevelUpSteps();
}

// The counters, save and bars change immediately; only the panel waits, in LevelDelay. The save is
// therefore up to date even if the game is left before the panel opens.
void SpecialBall::LevelUpSteps() {
    GameManager& gm = GameManager::Instance();
    SaveData& save = SaveData::Instance;
    Game_Controllers* controller = Game_Controllers::instance.Get();

    gm.LevelUp = true;
    Logger().Info("ide a raha ?");
    gm.BallCounter = 0;
    if (controller) {
        // Cleared again by LevelDelay once the panel is up; until then OnCollisionEnter ignores
        // the hook.
        controller->SetLevelCompletePending(true);
        if (engine::GameObject* particle = controller->Particle.Get())
            if (auto* emitter = particle->GetComponent<engine::ParticleEmitter>()) emitter->Play();
    }
    StartSequence("LevelDelay");

    RaiseLevelCounters(save, false);
    SaveLoad::SaveProgress();

    // The limit is tested before growing: a bar at 1.2 still becomes 1.21, and the next level
    // leaves it there. The new size starts from the bar's present scale, not from the saved one.
    if (save.SideBarSize <= kBarLimit) {
        engine::GameObject* sidebar = controller ? controller->sidebar.Get() : nullptr;
        save.SideBarSize = (sidebar ? sidebar->transform().localScale.x : 0.0f) + kBarGrowth;
        SaveLoad::SaveProgress();
        const engine::Vec3 grown{save.SideBarSize, save.SideBarSize, 0};
        if (sidebar) sidebar->transform().localScale = grown;
        if (engine::GameObject* pushbar = controller ? controller->pushbar.Get() : nullptr)
            pushbar->transform().localScale = grown;
    } else {
        Logger().Info("size limit end");
    }

    gm.LevelUp = false;
    Logger().Info("Level Up");
    if (engine::GameObject* ball = controller ? controller->ball.Get() : nullptr)
        ball->transform().localPosition = kBallParking;
}

engine::Sequence SpecialBall::CreateSequence(std::string_view name) {
    if (name == "reset") return reset();
    if (name == "LevelDelay") return LevelDelay();
    return {};
}

// Used after a wall and after a catch. It leaves the collider off and the body kinematic, so the
// ball stays inert until other code releases it.
engine::Sequence SpecialBall::reset() {
    SetKinematic(gameObject(), true);
    co_await engine::WaitSeconds(kParkSeconds);
    // Detached before it is placed: after a catch the ball is still a child of the hook and would
    // otherwise keep moving with it.
    transform().SetParent(nullptr, true);
    const int i = Rng().Range(0, kWaitingPlaces - 1);
    // Guards against a scene with fewer places than the draw covers; the ball then stays where it
    // was detached.
    if (i < static_cast<int>(OriginalPosition.size())) {
        if (engine::GameObject* place = OriginalPosition[static_cast<std::size_t>(i)].Get())
            transform().localPosition = place->transform().localPosition;
    } else {
        Logger().Warning("SpecialBall: no waiting place " + std::to_string(i));
    }
    if (auto* body = gameObject().GetComponent<engine::RigidBody>()) body->SetFreezeRotation(true);
}

engine::Sequence SpecialBall::LevelDelay() {
    co_await engine::WaitSeconds(kPanelSeconds);
    Sounds::PlayWinSound(Logger());
    Game_Controllers* controller = Game_Controllers::instance.Get();
    if (controller) {
        if (engine::GameObject* panel = controller->LevelUp.Get()) {
            panel->SetActive(true);
            panel->transform().localScale = {1, 1, 1};
        }
        if (engine::Text* num = controller->LevelNum.Get())
            num->text = std::to_string(SaveData::Instance.Level - 1);
        if (engine::GameObject* ball = controller->ball.Get()) ball->transform().localPosition = kBallParking;
        controller->SetLevelCompletePending(false);
    }
    // The last step, after the panel is shown and the pending flag is cleared; the time scale is
    // not restored here.
    Time().timeScale = 0;
}

void SpecialBall::SetCollider(bool on) {
    if (auto* sphere = gameObject().GetComponent<engine::SphereCollider>()) sphere->SetEnabled(on);
}

}  // namespace game
