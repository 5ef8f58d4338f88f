#include "game/frontend/MainMenu.h"
#include "game/util/ObjectMoves.h"

#include <string>

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputService.h"
#include "engine/services/PreferenceService.h"
#include "game/frontend/AdManager.h"
#include "game/frontend/PlayerSelection.h"
#include "game/frontend/ProgressPanel.h"
#include "game/frontend/Scenes.h"
#include "game/frontend/TutorialOffer.h"
#include "game/state/Energy.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"

namespace game {

namespace {}  // namespace

void MainMenu::Start() {
    Time().timeScale = 1;
    GetEngine().Service<engine::AudioService>().SetPaused(false);
    InitializeGameOnce();
    InitializeUI();
}

void MainMenu::InitializeGame() {
    game::InitializeGame();
}

void MainMenu::InitializeUI() {
    SetActive(ExitDialogue, false);
    SetActive(ResetDialogue, false);
    SetActive(TutorialOfferDialogue, false);
    RefreshTexts();
}

void MainMenu::Update() {
    // The back key (Escape on the desktop) asks whether to quit; on an open dialogue it is the
    // dialogue's cancel. A host that cannot quit (a page) is left by its back instead: the menu
    // asks for no quit there and hands the request to the host.
    const auto shown = [](const engine::ObjectRef& o) { return o && o->ActiveSelf(); };
    ProgressPanel* panel = Progress.Get();
    const bool panelOpen = panel && panel->IsOpen();
    GetEngine().Host().backLeaves = !panelOpen && !shown(ResetDialogue) && !shown(ExitDialogue) &&
                                    !shown(TutorialOfferDialogue) && !GetEngine().Host().canQuit;
    auto* input = GetEngine().FindService<engine::InputService>();
    if (!input || !input->WasBackPressed()) return;
    if (panelOpen)
        panel->Close();
    else if (shown(TutorialOfferDialogue))
        CloseTutorialOffer();
    else if (shown(ResetDialogue))
        CancelResetSaveData();
    else if (shown(ExitDialogue))
        CloseExitDialogue();
    else if (!GetEngine().Host().canQuit)
        Exit();
    else
        ShowExitDialogue();
}

void MainMenu::FixedUpdate() {
    energy::ClampAtZero();
    RefreshTexts();
}

void MainMenu::RefreshTexts() {
    if (engine::Text* text = EnergyTxt.Get())
        text->text = std::to_string(SaveData::Instance.Energy) + "/" + std::to_string(TotalLives);
    if (engine::Text* text = LevelTxt.Get()) text->text = std::to_string(SaveData::Instance.Level);
    const bool noEnergy = SaveData::Instance.Energy <= 0;
    if (engine::Text* label = PlayLabel.Get()) label->look.locked = noEnergy;
    SetActive(PlayReason, noEnergy);
}

void MainMenu::PlayBtn() {
    const int energy = SaveData::Instance.Energy;
    Logger().Info(std::to_string(energy));
    // Below zero (before the first clamp) is no energy either.
    if (energy <= 0) {
        SetActive(EnergyPanel, true);
        StartSequence("delay");
        return;
    }
    if (TutorialOfferDialogue && tutorial_offer::Due(GetEngine())) {
        Logger().Info("Tutorial offered");
        SetActive(TutorialOfferDialogue, true);
        return;
    }
    OpenPlay();
}

void MainMenu::OpenPlay() {
    GetEngine().Scenes().Load(kPlaySceneIndex);
}

void MainMenu::TakeTutorialOffer() {
    SetActive(TutorialOfferDialogue, false);
    tutorial_offer::Remember(GetEngine(), tutorial_offer::Answer::Taken);
    Logger().Info("Tutorial offer taken");
    Tutorial();
}

void MainMenu::DeclineTutorialOffer() {
    SetActive(TutorialOfferDialogue, false);
    tutorial_offer::Remember(GetEngine(), tutorial_offer::Answer::Declined);
    Logger().Info("Tutorial offer declined");
    OpenPlay();
}

void MainMenu::CloseTutorialOffer() {
    SetActive(TutorialOfferDialogue, false);
}

engine::Sequence MainMenu::CreateSequence(std::string_view name) {
    if (name == "delay") return delay();
    return {};
}

engine::Sequence MainMenu::delay() {
    co_await engine::WaitSeconds(5);
    SetActive(EnergyPanel, false);
}

void MainMenu::Tutorial() {
    engine::Engine& engine = GetEngine();
    if (!engine.Scenes().IndexOfNumberOrName(std::to_string(kTutorialSceneIndex))) {
        Logger().Warning("Main menu: the tutorial is not available yet");
        return;
    }
    engine.Scenes().Load(kTutorialSceneIndex);
}

void MainMenu::RewardedShowAd() {
    AdManager::ShowRewardBasedVideoIfAny(Logger());
}

void MainMenu::OpenShop() {
    OpenSceneOrMainMenu(GetEngine(), Scenes::PlayerSelection, "Main menu");
}

void MainMenu::Exit() {
    // The record is saved at every change; the quit calls run as the application ends.
    GetEngine().Quit();
}

void MainMenu::ShowExitDialogue() {
    if (!GetEngine().Host().canQuit) return;
    SetActive(ExitDialogue, true);
}

void MainMenu::CloseExitDialogue() {
    SetActive(ExitDialogue, false);
}

void MainMenu::AskResetSaveData() {
    SetActive(ResetDialogue, true);
}

void MainMenu::CancelResetSaveData() {
    SetActive(ResetDialogue, false);
}

void MainMenu::ResetSaveData() {
    SetActive(ResetDialogue, false);
    SaveData::Instance = SaveData();
    SaveLoad::DeleteProgress();
    SaveData::Instance = SaveData();
    // A file that could not be deleted would be read back and undo the reset: the defaults go
    // over it instead.
    if (GetEngine().Data().Exists(SaveLoad::kFileName)) SaveLoad::SaveProgress();
    SaveLoad::LoadProgress();
    // The level's counters go with the progress, or level 1 would start half won or lost.
    GameManager& manager = GameManager::Instance();
    manager.ClearAttempt();
    manager.SpecialballCount = false;
    // Hooks bought in the shop were paid with the coins that went with the progress.
    PlayerSelection::ForgetUnlocks(GetEngine().Service<engine::PreferenceService>().Store());
    RefreshTexts();
}

}  // namespace game
