/*
 * Measures earnings by comparing the saved coin balance with the previous update's, and reacts
 * once when the panel turns active.
 */
#include "game/play/LevelCheer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleEmitter.h"
#include "game/state/SaveData.h"

namespace game {

void LevelCheer::Start() {
    lastCoins_ = SaveData::Instance.Coins;
}

void LevelCheer::Update() {
    const int coins = SaveData::Instance.Coins;
    // Only rises count: balances of 100, 80 and 110 add 30.
    if (coins > lastCoins_) earned_ += coins - lastCoins_;
    lastCoins_ = coins;
    // Follows the tally, so a credit arriving while the start panel shows is dropped too.
    if (const engine::GameObject* start = StartPanel.Get(); start && start->ActiveSelf()) earned_ = 0;

    const engine::GameObject* panel = Panel.Get();
    const bool shown = panel && panel->ActiveSelf();
    if (shown && !panelWasShown_)
        if (engine::GameObject* burst = Burst.Get())
            if (auto* emitter = burst->GetComponent<engine::ParticleEmitter>()) emitter->Play();
    panelWasShown_ = shown;
    // The level's last catch may pay on its release, after the panel has come up.
    if (engine::Text* text = CoinsText.Get(); text && shown)
        text->text = "+" + std::to_string(earned_) + " COINS";
}

}  // namespace game
