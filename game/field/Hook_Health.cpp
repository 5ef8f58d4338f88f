/*
 * Wears the hook down with each stone or saw ball hit and carries out the steps that follow a lost
 * attempt. A collision raises GameManager's Hit flag, which Update consumes to lower the bar, and
 * stores crack size and health in the save, from which Start rebuilds the look. Once health
 * reaches kBrokenHealth the loss goes to Game_Controllers::LoseAttempt. GameOver then lays out the
 * panel and controls, and its delayed sequence parks the balls and stops time.
 */
#include "game/field/Hook_Health.h"
#include "game/field/FieldMechanics.h"
#include "game/run/RunService.h"
#include "game/util/ObjectMoves.h"

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/ParkingPlaces.h"
#include "game/field/Sounds.h"
#include "game/frontend/AdManager.h"
#include "game/play/Game_Controllers.h"
#include "game/state/Energy.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"

namespace game {

engine::Ref<Hook_Health> Hook_Health::instance;

namespace {

constexpr const char* kElastic = "easeInElastic";

// Targets are in local space and by default only x is driven, so the zeros that callers pass for y
// and z do not move the object on those axes.
engine::TweenOptions Slide(const char* ease, std::uint8_t axes = engine::TweenAxis::X) {
    engine::TweenOptions options;
    options.axes = axes;
    options.ease = ease;
    options.isLocal = true;
    return options;
}

void SetUniformScale(const engine::ObjectRef& ref, float size) {
    if (engine::GameObject* object = ref.Get()) object->transform().localScale = {size, size, size};
}

}  // namespace

void Hook_Health::Start() {
    const SaveData& save = SaveData::Instance;
    Logger().Info("Hook Health in start" + std::to_string(save.Hookhealth));
    if (!instance) instance = this;

    // Hits take 0.2 each, so one hit from full health saves 0.8 and passes this test. A saved
    // value of 0.9 or more leaves the health and the bar as the scene set them.
    if (save.Health < 0.9f) {
        Logger().Info("Health < 0.9 ");
        Health = save.Health;
        if (engine::Image* bar = Healthbar.Get()) bar->SetFillAmount(save.Health);
    }

    // Picks the sprite by saved damage stage; a stage outside 0 to 3 keeps the sprite the scene
    // gave. OnCollisionEnter stores stage 1, the one stage that also brings the repair button
    // back.
    switch (save.Hookhealth) {
        case 0:
            Logger().Info("Health == 0 ");
            SetHookSprite(hook);
            break;
        case 1:
            Logger().Info("Health == 1 ");
            SetHookSprite(hookDamage[0]);
            SlideRepairButtonIn();
            break;
        case 2:
            Logger().Info("Health == 2");
            SetHookSprite(hookDamage[1]);
            break;
        case 3:
            Logger().Info("Health == 3");
            SetHookSprite(hookDamage[2]);
            break;
        default:
            break;
    }

    if (save.Size >= kCrackShownFrom) {
        Logger().Info("Health > 0.3");
        SetUniformScale(Crack, save.Size);
    }
}

void Hook_Health::Update() {
    GameManager& manager = GameManager::Instance();
    engine::Image* bar = Healthbar.Get();
    // Hit is a flag, not a counter: several hits between two updates lower the bar by a single
    // step.
    if (manager.Hit) {
        // A repair raised in the same frame waits for the next one.
        manager.Hit = false;
        // A full bar shows 0.82 after one hit while Health is 0.8. The gap grows by 0.02 per step
        // until a repair sets the bar to Health itself.
        if (bar) bar->SetFillAmount(bar->FillAmount() - kBarStep);
    } else if (manager.repaired) {
        manager.repaired = false;
        if (bar) bar->SetFillAmount(Health);
    }
}

void Hook_Health::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject) return;
    const std::string& tag = collision.gameObject->tag;
    if (tag != "stone" && tag != "sawball") return;
    // A decided attempt takes no more damage: a hit after the loss would break the hook and
    // charge for a second game over, a hit after a completion would lose a won level.
    if (Game_Controllers::AttemptDecided()) return;

    SaveData& save = SaveData::Instance;
    GameManager::Instance().Hit = true;
    // The crack shows the size before this hit's growth.
    SetUniformScale(Crack, save.Size);
    save.Size = AddWithin(save.Size, kCrackGrowth, 0.0f, SaveLimits::kMaxCrackSize);
    Health = AddWithin(Health, -kHitDamage, SaveLimits::kMinHookHealth, 1.0f);
    save.Health = Health;
    SaveLoad::SaveProgress();

    // From full health the first hit gives 0.8, which already meets this limit, so the damage
    // sprite and the repair button appear at once. Later hits repeat both.
    if (Health <= kDamagedHealth) {
        save.Hookhealth = 1;
        SetHookSprite(hookDamage[0]);
        SlideRepairButtonIn();
    }
    // Tested after the damage stage, so the broken sprite replaces the one just set. From full
    // health four hits leave about 0.2 and the fifth falls below 0.1; the limit above zero keeps
    // float rounding from delaying the break.
    if (Health <= kBrokenHealth) {
        SetHookSprite(hookDamage[3]);
        Logger().Info("Hook Health zero");
        Game_Controllers::LoseAttempt(Game_Controllers::Loss::ByBrokenHook, Logger());
    }
}

void Hook_Health::GameOver() {
    AdManager::ShowInterstitialIfAny(Logger());
    Logger().Info("game over");

    auto& tweens = GetEngine().Service<engine::TweenService>();
    Game_Controllers* controller = Game_Controllers::instance.Get();
    // Without a controller the gun, panel and stone steps are skipped, while the menu, the retry
    // or energy note and the final delay still run.
    engine::GameObject* gun = controller ? controller->Gun.Get() : nullptr;
    if (gun) {
        tweens.MoveTo(*gun, {-4.3f, -2.2f, 0}, 0.01f, Slide("linear", engine::TweenAxis::XY));
        gun->SetActive(false);
    }
    if (engine::GameObject* menu = Menubtn.Get()) tweens.MoveTo(*menu, {-5, 0, 0}, 0.5f, Slide(kElastic));
    if (engine::GameObject* home = HomeBtn.Get()) home->SetActive(false);
    SetLocalPosition(specialball, parking::kSpecialBall);
    Sounds::PlayLoseSound(Logger());

    if (controller) {
        if (engine::GameObject* panel = controller->GameOverPanel.Get()) {
            panel->SetActive(true);
            if (engine::GameObject* label = panel->Child(0))
                if (auto* text = label->GetComponent<engine::Text>()) text->text = "YOU MISSED THE BALL";
        }
    }
    // The run service is optional: without one the game over goes on and no outcome is reported.
    if (auto* runs = GetEngine().FindService<RunService>()) runs->AttemptEnded(RunOutcome::Over);
    // The loss's energy was spent before these steps (its cost is the attempt's to decide):
    // retry is offered only when a game is still left to play.
    if (energy::CanPlay()) {
        if (engine::GameObject* again = retry.Get()) tweens.MoveTo(*again, {5, 0, 0}, 0.5f, Slide(kElastic));
    } else {
        if (engine::GameObject* note = OutOfEnergyNote.Get()) note->SetActive(true);
        // Only y is written here, because the slide started above is still driving the menu
        // control's x.
        engine::GameObject* menu = Menubtn.Get();
        if (engine::GameObject* again = retry.Get(); menu && again)
            menu->transform().localPosition.y = again->transform().localPosition.y;
    }

    if (controller) {
        // The ball list is just emptied, while the pooled stones are destroyed. They must go
        // before their list is cleared, or the references needed to destroy them would be lost.
        controller->InstantiatedBalls.clear();
        for (const engine::ObjectRef& ref : controller->StonesPool)
            if (engine::GameObject* stone = ref.Get()) GetEngine().Objects().Destroy(*stone);
        controller->StonesPool.clear();
    }
    if (gun) tweens.MoveTo(*gun, {field::kGunOutX, 0, 0}, 0.2f, Slide("linear"));
    StartSequence("GameOverDelay");
}

// The name given to StartSequence in GameOver must match the one tested here; an unknown name
// yields an empty sequence.
engine::Sequence Hook_Health::CreateSequence(std::string_view name) {
    if (name == "GameOverDelay") return GameOverDelay();
    return {};
}

engine::Sequence Hook_Health::GameOverDelay() {
    co_await engine::WaitSeconds(kGameOverDelaySeconds);
    // The controller is fetched anew, since the one GameOver used may be gone after the wait.
    if (Game_Controllers* controller = Game_Controllers::instance.Get()) {
        SetLocalPosition(controller->ball, controller->BallParking);
        SetLocalPosition(controller->SmallBall, parking::kSmallBallAfterLoss);
        SetLocalPosition(controller->SpecialBall, parking::kSpecialBall);
    }
    // Stops time last, just under the 0.5 s that the control slides take. Nothing in this class
    // sets the scale back.
    Time().timeScale = 0.0f;
}

void Hook_Health::SetHookSprite(const std::string& sprite) {
    if (auto* image = gameObject().GetComponent<engine::Image>()) image->sprite = sprite;
}

void Hook_Health::SlideRepairButtonIn() {
    if (engine::GameObject* button = HookRepairBtn.Get())
        GetEngine().Service<engine::TweenService>().MoveTo(*button, {kRepairButtonInX, 0, 0}, 0.5f,
                                                           Slide(kElastic));
}

}  // namespace game
