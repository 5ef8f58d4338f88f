#include "game/frontend/PlayerSelection.h"
#include "game/util/ObjectMoves.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/services/PreferenceService.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "game/state/Wallet.h"

namespace game {

namespace {

void Fill(const engine::Ref<engine::Image>& bar, float amount) {
    if (engine::Image* image = bar.Get()) image->SetFillAmount(amount);
}

}  // namespace

// The matching keys are gathered first and deleted in a second pass, so the store is not changed
// while its values are being walked.
void PlayerSelection::ForgetUnlocks(engine::Preferences& preferences) {
    std::vector<std::string> unlocks;
    for (const auto& [key, value] : preferences.Values().items())
        if (key.starts_with(kUnlockKeyPrefix)) unlocks.push_back(key);
    for (const std::string& key : unlocks) preferences.DeleteKey(key);
}

engine::Preferences& PlayerSelection::Prefs() const {
    return GetEngine().Service<engine::PreferenceService>().Store();
}

void PlayerSelection::Start() {
    Time().timeScale = 1;
    GetEngine().Service<engine::AudioService>().SetPaused(false);
    Fill(Selection_UI.FillBar, 0);
    SetActive(Selection_UI.LoadingScreen, false);
    SetActive(EnergyPanel, false);
    InitializeGameOnce();
    // What was bought on an earlier visit stays bought.
    for (PlayerAttributes& entry : Players)
        if (entry.Locked && Prefs().GetInt(kUnlockKeyPrefix + entry.Name, 0) == 1) entry.Locked = false;
    current = 0;
    GetPlayerInfo();
}

void PlayerSelection::InitializeGame() {
    game::InitializeGame();
}

void PlayerSelection::Update() {
    if (engine::Text* text = Coins.Get()) text->text = std::to_string(SaveData::Instance.Coins);
    if (loading_) {
        // The loading bar follows the wait, and is full as the scene opens.
        const double done = (Time().Time() - loadingSince_) / kLoadingSeconds;
        // Capped at 0.9 so that only LevelStart shows a full bar: 1.5 of the 3 seconds gives 0.5,
        // while 2.9 gives about 0.97 and is drawn as 0.9.
        Fill(Selection_UI.FillBar, static_cast<float>(std::clamp(done, 0.0, 0.9)));
    }
}

void PlayerSelection::GetPlayerInfo() {
    const int count = static_cast<int>(Players.size());
    current = count == 0 ? 0 : std::clamp(current, 0, count - 1);
    for (int i = 0; i < count; ++i)
        SetActive(Players[static_cast<std::size_t>(i)].PlayerObject, i == current);
    engine::Button* play = Selection_UI.PlayBtn.Get();
    engine::Text* info = Selection_UI.InfoText.Get();
    engine::Transform* infoParent = info ? info->Owner().transform().Parent() : nullptr;
    engine::GameObject* infoBox = infoParent ? &infoParent->Owner() : nullptr;
    SetActive(Selection_UI.PrevBtn, count > 0 && current > 0);
    SetActive(Selection_UI.NextBtn, count > 0 && current < count - 1);
    if (count == 0) {
        // Nothing to choose: nothing to buy or play.
        Fill(Selection_UI.Speed_Bar, 0);
        Fill(Selection_UI.Handling_Bar, 0);
        Fill(Selection_UI.Acceleration_Bar, 0);
        SetActive(buybutton, false);
        SetActive(lockedSprite, false);
        ShowStatus({});
        if (info) info->text.clear();
        if (infoBox) infoBox->SetActive(false);
        if (play) play->interactable = false;
        return;
    }
    const PlayerAttributes& entry = Players[static_cast<std::size_t>(current)];
    Fill(Selection_UI.Speed_Bar, static_cast<float>(entry.Speed) / 100.0f);
    Fill(Selection_UI.Handling_Bar, static_cast<float>(entry.Handling) / 100.0f);
    Fill(Selection_UI.Acceleration_Bar, static_cast<float>(entry.Acceleration) / 100.0f);
    const bool affordable = entry.CoinsRequired >= 0 && SaveData::Instance.Coins >= entry.CoinsRequired;
    SetActive(buybutton, entry.Locked && affordable);
    SetActive(lockedSprite, entry.Locked);
    if (info) {
        info->text = entry.Locked ? entry.Info : std::string();
        // Out of reach: the price shows its lock.
        info->look.locked = entry.Locked && !affordable;
    }
    if (infoBox) infoBox->SetActive(entry.Locked);
    if (play) play->interactable = !entry.Locked;
    if (!entry.Locked)
        ShowStatus("READY TO PLAY");
    else if (!affordable && entry.CoinsRequired >= 0) {
        const long long missing = static_cast<long long>(entry.CoinsRequired) - SaveData::Instance.Coins;
        ShowStatus("COLLECT " + std::to_string(missing) + (missing == 1 ? " MORE COIN" : " MORE COINS"));
    } else
        ShowStatus({});
}

void PlayerSelection::ShowStatus(const std::string& line) {
    engine::Text* status = StatusText.Get();
    if (!status) return;
    status->text = line;
    const bool energyNotice = EnergyPanel && EnergyPanel->ActiveSelf();
    status->Owner().SetActive(!line.empty() && !energyNotice);
}

void PlayerSelection::Previous() {
    if (current <= 0) return;
    --current;
    GetPlayerInfo();
}

void PlayerSelection::Next() {
    if (current + 1 >= static_cast<int>(Players.size())) return;
    ++current;
    GetPlayerInfo();
}

void PlayerSelection::buyButtonPressed() {
    if (!InRange()) return;
    PlayerAttributes& entry = Players[static_cast<std::size_t>(current)];
    // Only a locked entry, and only for what the player has: the button may still be on screen
    // after the coins have changed.
    if (!entry.Locked || entry.CoinsRequired < 0 || !wallet::Covers(entry.CoinsRequired)) {
        Logger().Warning("Selection: " + entry.Name + " cannot be bought now");
        GetPlayerInfo();
        return;
    }
    entry.Locked = false;
    // The unlock is stored before the coins are taken: a failure between the two may give the
    // entry away, but never takes the coins for nothing.
    Prefs().SetInt(kUnlockKeyPrefix + entry.Name, 1);
    wallet::TryPay(entry.CoinsRequired);
    GetPlayerInfo();
    CelebrateUnlock();
}

void PlayerSelection::CelebrateUnlock() {
    StopSequences("HideUnlockNotice");
    SetActive(UnlockNotice, true);
    StartSequence("HideUnlockNotice");
    if (engine::GameObject* burst = UnlockBurst.Get())
        if (auto* emitter = burst->GetComponent<engine::ParticleEmitter>()) emitter->Play();
    if (engine::AudioSource* sound = UnlockSound.Get()) sound->Play();
}

engine::Sequence PlayerSelection::HideUnlockNotice() {
    co_await engine::WaitSeconds(2);
    SetActive(UnlockNotice, false);
}

void PlayerSelection::PlayLevel() {
    if (!InRange() || Players[static_cast<std::size_t>(current)].Locked || loading_) return;
    // The main menu's rule: no game without energy.
    if (SaveData::Instance.Energy <= 0) {
        SetActive(EnergyPanel, true);
        if (engine::Text* status = StatusText.Get()) status->Owner().SetActive(false);
        StartSequence("HideEnergyPanel");
        return;
    }
    GameManager::Instance().SessionStatus = 1;
    Logger().Info(std::to_string(current));
    GameManager::Instance().CurrentGun = current + 1;
    SetActive(Selection_UI.LoadingScreen, true);
    StartSequence("LevelStart");
}

engine::Sequence PlayerSelection::CreateSequence(std::string_view name) {
    if (name == "LevelStart") return LevelStart();
    if (name == "HideEnergyPanel") return HideEnergyPanel();
    if (name == "HideUnlockNotice") return HideUnlockNotice();
    return {};
}

engine::Sequence PlayerSelection::LevelStart() {
    loading_ = true;
    loadingSince_ = Time().Time();
    // Without LoadingSequence the three seconds are skipped and only the wait for the next frame
    // remains.
    if (LoadingSequence) co_await engine::WaitSeconds(kLoadingSeconds);
    co_await engine::NextFrame();
    // Cleared before the bar is filled, as Update would otherwise pull it back to 0.9 at most.
    loading_ = false;
    Fill(Selection_UI.FillBar, 1);
    GetEngine().Scenes().Load(kPlaySceneIndex);
}

engine::Sequence PlayerSelection::HideEnergyPanel() {
    co_await engine::WaitSeconds(5);
    SetActive(EnergyPanel, false);
    GetPlayerInfo();
}

void PlayerSelection::BackBtn() {
    OpenSceneOrMainMenu(GetEngine(), PreviousScene, "Selection");
}

}  // namespace game
