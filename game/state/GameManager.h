#pragma once

#include <memory>

namespace game {

// Transient flags and counters shared by the behaviours of every scene. One instance per run,
// made on first use; nothing here is saved.
class GameManager {
public:
    // The single instance, made with the start values below on first use.
    static GameManager& Instance();

    // Drops the instance so that the next Instance() makes a fresh one. Tests only: a
    // reference taken before is dangling afterwards.
    static void ResetForTests();

    // The one list of what an attempt at a level leaves behind. The play controller, which owns
    // the attempt, raises and lowers these; everything that starts or ends an attempt or a visit
    // clears through here, so a flag added later cannot be forgotten in one of them.
    //
    // Leaving a scene: its signals between behaviours (a hit or a repair for the health bar, a
    // net hand-back) and its modes (gun mode, a seated catch, a level-up under way). Kept, the
    // next visit would open in gun mode with no gun, deaf to resize taps, or with a hit it never
    // had.
    void ClearVisitModes();
    // A fresh attempt: the modes, and the lost or won attempt's catches, misses and outcome, or
    // the next attempt would open half won or half lost. The scene's signals stay.
    void ClearAttempt();

    bool Initialized = false;
    int CurrentGun = 1;
    int SessionStatus = 0;
    int BallCounter = 0;
    bool LevelUp = false;
    bool net = false;
    bool UseGun = false;
    bool FreezeTutorial = false;
    bool NetTutorial = false;
    bool DeaAccTutorial = false;
    bool GunUse = false;
    bool HookUse = false;
    bool BallSize = false;
    bool finish = false;
    bool BallCatch = false;
    int prev = 0;
    bool Hit = false;
    bool repaired = false;
    int BallMaterial = 0;
    int BallMissed = 0;
    int SideBarValue = 0;
    bool Over = false;
    bool SpecialballCount = false;
    int RandomBgValue = 0;

private:
    static std::unique_ptr<GameManager> instance;
};

// The once-per-run load of the progress that the front-end scenes share: a fresh default
// record, the save file read over it, and the game manager's Initialized set.
void InitializeGame();
// InitializeGame unless this run has loaded the progress already: what every scene that first
// sets the game up calls.
void InitializeGameOnce();

}  // namespace game
