// The hook repair and the extinguisher shower, bought with coins like the tools.

#include <string>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/Hook_Health.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"
#include "game/state/Wallet.h"
#include "game/util/ObjectMoves.h"

namespace game {

namespace {

constexpr int kRepairPriceStep = 50;
constexpr int kShowerPriceStep = 50;
constexpr float kRepairButtonOutX = 916.0f;

}  // namespace

void Game_Controllers::HookRepair() {
    if (!InPlay()) return;
    // The repair mends the hook of this scene: with none started there is nothing to pay for.
    Hook_Health* hook = Hook_Health::instance.Get();
    if (!hook) {
        Logger().Warning("Hook repair pressed, but no hook has started in the scene: nothing charged");
        return;
    }
    SaveData& save = SaveData::Instance;
    const bool paid = wallet::TryPay(
        save.HookRepairCoins,
        [](SaveData& record) {
            record.HookRepairCoins = AddWithin(record.HookRepairCoins, kRepairPriceStep);
            record.Size = 0;
            // The mended hook is what the file keeps, so reopening the game does not bring the
            // paid-for damage back.
            record.Health = 1;
            record.Hookhealth = 0;
        },
        [this] { ShowCoinWarning(); });
    if (!paid) return;
    hook->Health = 1;
    SetText(HookRepairText, std::to_string(save.HookRepairCoins));

    GameManager::Instance().repaired = true;
    if (engine::GameObject* head = HookRound.Get())
        if (auto* image = head->GetComponent<engine::Image>()) image->sprite = hook->hook;
    PlayParticle(hook->RepairParticle);
    SetLocalScale(hook->Crack, {save.Size, save.Size, save.Size});
    MoveLocal(GetEngine(), hook->HookRepairBtn, {kRepairButtonOutX, 0, 0}, engine::TweenAxis::X, 0.5f,
              "easeInElastic");

    ShowHookBanner("HOOK REPAIRED", HookRepairedTone);
    StartSequence("HookWarningDelay");
}

void Game_Controllers::FireExtinguish() {
    if (!InPlay()) return;
    SaveData& save = SaveData::Instance;
    // A refused shower says why, as the tools do.
    const bool paid = wallet::TryPay(
        save.FireBallCoins,
        [](SaveData& record) { record.FireBallCoins = AddWithin(record.FireBallCoins, kShowerPriceStep); },
        [this] { ShowCoinWarning(); });
    if (!paid) return;
    PlayParticle(ShowerParticle);
    SetText(ExtinguisherCoins, std::to_string(save.FireBallCoins));
}

}  // namespace game
