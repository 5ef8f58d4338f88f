#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/Scenes.h"

namespace engine {
class Preferences;
}

namespace game {

// One selectable entry of the selection screen.
struct PlayerAttributes {
    std::string Name;  // also the key of its unlock in the preference store
    std::string Info;  // shown while it is locked
    engine::ObjectRef PlayerObject;
    int Speed = 0;  // ratings out of 100
    int Handling = 0;
    int Acceleration = 0;
    bool Locked = false;
    int CoinsRequired = 0;
};

// The UI objects of the selection screen.
struct Selection_Elements {
    engine::ObjectRef LoadingScreen;
    engine::Ref<engine::Image> FillBar;
    engine::Ref<engine::Image> Speed_Bar;
    engine::Ref<engine::Image> Handling_Bar;
    engine::Ref<engine::Image> Acceleration_Bar;
    engine::Ref<engine::Text> InfoText;  // its parent object is the info box
    engine::Ref<engine::Button> PlayBtn;
    engine::ObjectRef NextBtn;
    engine::ObjectRef PrevBtn;
};

// The selection and shop screen: pages through the entries with their rating bars, buys a
// locked entry with coins (the unlock is kept in the preference store), and plays with the
// chosen one: after the loading screen the play scene opens, under the main menu's energy rule.
class PlayerSelection : public engine::Cloneable<PlayerSelection, engine::Behaviour> {
public:
    static constexpr double kLoadingSeconds = 3.0;
    static constexpr const char* kUnlockKeyPrefix = "Unlocked.";

    // Locks every bought entry again (the menu's progress reset: they were paid with its coins).
    static void ForgetUnlocks(engine::Preferences& preferences);

    Scenes PreviousScene = Scenes::MainMenu;
    Selection_Elements Selection_UI;
    std::vector<PlayerAttributes> Players;
    bool LoadingSequence = true;
    engine::ObjectRef lockedSprite;
    engine::ObjectRef buybutton;
    engine::Ref<engine::Text> Coins;
    // The out-of-energy notice, shown for 5 seconds when Play is pressed without energy.
    engine::ObjectRef EnergyPanel;
    // What a purchase shows beyond the numbers: a notice for 2 seconds, a burst of particles
    // and a sound.
    engine::ObjectRef UnlockNotice;
    engine::ObjectRef UnlockBurst;
    engine::Ref<engine::AudioSource> UnlockSound;
    // In BUY's place while BUY is hidden: how far the coins are from a locked entry's price, or
    // that an unlocked entry is ready to play. Hidden while the out-of-energy notice is up.
    engine::Ref<engine::Text> StatusText;

    void Start() override;
    void Update() override;

    void InitializeGame();
    void GetPlayerInfo();
    void Previous();
    void Next();
    void buyButtonPressed();
    void PlayLevel();
    void BackBtn();
    void ShowAds(int /*id*/, const std::string& /*SceneName*/) {}
    void buy1000() {}
    void buy2000() {}
    void buy5000() {}

    int Current() const { return current; }

protected:
    engine::Sequence CreateSequence(std::string_view name) override;

private:
    engine::Sequence LevelStart();
    engine::Sequence HideEnergyPanel();
    void ShowStatus(const std::string& line);
    engine::Sequence HideUnlockNotice();
    void CelebrateUnlock();
    engine::Preferences& Prefs() const;
    bool InRange() const { return current >= 0 && current < static_cast<int>(Players.size()); }

    int current = 0;
    bool loading_ = false;
    double loadingSince_ = 0;
};

}  // namespace game
