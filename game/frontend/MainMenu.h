#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Text.h"

namespace game {

class ProgressPanel;

// The main menu: shows the energy and the level, starts play (only with energy left) or the
// tutorial, offers a rewarded video for one energy, opens the shop, quits, and wipes the
// progress after the player confirms it.
class MainMenu : public engine::Cloneable<MainMenu, engine::Behaviour> {
public:
    engine::ObjectRef ExitDialogue;
    engine::Ref<engine::Text> EnergyTxt;
    engine::ObjectRef EnergyPanel;
    engine::Ref<engine::Text> LevelTxt;
    int TotalLives = 5;
    // Asks before the progress is wiped: one mistaken tap must not lose it.
    engine::ObjectRef ResetDialogue;
    // Moving the progress to and from another device (its back key closes it).
    engine::Ref<ProgressPanel> Progress;
    // A new player's first PLAY asks whether to see the tutorial first (once, ever).
    engine::ObjectRef TutorialOfferDialogue;
    // PLAY without energy: its caption locked (as a price the coins do not cover) and the
    // reason shown beside it; a press still answers with the out-of-energy notice.
    engine::Ref<engine::Text> PlayLabel;
    engine::ObjectRef PlayReason;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void InitializeGame();
    void InitializeUI();

    void PlayBtn();
    void Tutorial();
    void RewardedShowAd();
    void OpenShop();
    void Exit();
    void ShowExitDialogue();
    void CloseExitDialogue();
    // The reset button asks; its dialogue's confirm wipes, its cancel keeps everything.
    void AskResetSaveData();
    void CancelResetSaveData();
    void ResetSaveData();
    // The tutorial offer's two answers, and its dismissal by the back key (asked again later).
    void TakeTutorialOffer();
    void DeclineTutorialOffer();
    void CloseTutorialOffer();
    void ShowRateUs() {}
    void MoreFunBtn() {}

protected:
    engine::Sequence CreateSequence(std::string_view name) override;

private:
    engine::Sequence delay();
    void OpenPlay();
    void RefreshTexts();
};

}  // namespace game
