#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Text;
class Slider;
class Image;
}  // namespace engine

namespace game {

// The level controller of the play scene: sets a level up, counts caught and missed balls
// at every physics step, completes or loses the level, and carries the player's controls.
// One class; its operations are split into files by concern (set-up, loop, controls...).
class Game_Controllers : public engine::Cloneable<Game_Controllers, engine::Behaviour> {
public:
    static engine::Ref<Game_Controllers> instance;

    // Level numbers shown at the scene start (code).
    int BalltoCatch = 0;
    int TotalBalls = 0;
    int BallsToMiss = 0;

    // Scene references, wired by the scene builder.
    std::vector<engine::ObjectRef> BallPool;
    std::vector<engine::ObjectRef> InstantiatedBalls;  // code
    engine::ObjectRef ball;
    engine::ObjectRef SmallBall;
    engine::Ref<engine::Text> levelup;
    engine::ObjectRef sidebar;
    engine::ObjectRef pushbar;
    float size = 0.01f;  // growth of the bars per completed level
    engine::ObjectRef net;
    engine::Ref<engine::Text> coins;
    std::vector<engine::ObjectRef> NetBalls;
    engine::ObjectRef Gun;
    engine::ObjectRef stone;
    std::vector<engine::ObjectRef> StonesPool;
    std::vector<engine::ObjectRef> StoneSpawn;
    engine::ObjectRef BallSlower;
    engine::ObjectRef GameOverPanel;
    engine::ObjectRef Hook;
    engine::ObjectRef HookTarget;
    engine::ObjectRef HookOriginal;
    engine::ObjectRef PushRod;
    engine::ObjectRef PushTarget;
    engine::ObjectRef PushOriginal;
    engine::ObjectRef WindR;
    engine::ObjectRef WindL;
    engine::ObjectRef hookBg;
    engine::ObjectRef UseHookBtn;
    engine::Ref<engine::Text> FreezeText;
    engine::Ref<engine::Text> DeaccelerationText;
    engine::Ref<engine::Text> NetCollectorText;
    engine::Ref<engine::Text> GunText;
    engine::Ref<engine::Slider> slider;
    engine::ObjectRef LevelUp;  // the level-complete panel
    engine::ObjectRef Warning;
    engine::ObjectRef PushBg;
    engine::ObjectRef HookRound;
    engine::ObjectRef UpgradePurchase;
    engine::ObjectRef FireBall;
    std::vector<engine::ObjectRef> FireBallPool;
    engine::ObjectRef SawBall;
    std::vector<engine::ObjectRef> SawBallPool;
    int adInt = 0;  // code: completions since the last full-screen ad
    engine::Ref<engine::Text> freezePercent;
    engine::Ref<engine::Text> deaccPercent;
    engine::Ref<engine::Text> netPercent;
    engine::ObjectRef ShowerParticle;
    engine::Ref<engine::Text> ExtinguisherCoins;
    engine::Ref<engine::Text> HookRepairText;
    engine::ObjectRef HookWarning;
    engine::ObjectRef Particle;
    engine::Ref<engine::Text> EnergyTxt;
    engine::Ref<engine::Text> BallShowTxt;
    engine::ObjectRef SpecialBall;
    engine::Ref<engine::Text> BallCounterText;
    std::vector<engine::ObjectRef> SideBarPosition;
    std::vector<engine::ObjectRef> PushBarPosition;
    engine::Ref<engine::Text> LevelNum;
    engine::Ref<engine::Text> LevelUpText;
    engine::Ref<engine::Text> LevelCompleteText;
    engine::ObjectRef StartGame;
    engine::ObjectRef paused;
    engine::ObjectRef UnpauseBtn;
    std::vector<engine::ObjectRef> tools;
    std::vector<std::string> RandomBg;  // sprite ids of the background pictures
    engine::Ref<engine::Image> Bg;

    // Engine calls.
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;  // the level step
    void OnApplicationQuit() override;

    // Level set-up and start.
    void BallCounterDelay();
    void AllTextShow();

    // Level loop.
    void NextLevel();

    // Hook catcher, push bar and the hook switch.
    void HookCatcherDown();
    void HookCatcherUp();
    void PushBarDown();
    void PushBarUp();
    void UseHook();

    // Leaving.
    void Restart();
    void Menu();

    // Raised from a completion until its level-complete panel shows (regular or special-ball
    // level-up): a second level-up in that half second would skip a level.
    bool LevelCompletePending() const { return levelCompletePending_; }
    void SetLevelCompletePending(bool pending) { levelCompletePending_ = pending; }

    // What tells the three hazard waves apart (Game_Controllers_Triggers).
    struct WaveKind;

protected:
    engine::Sequence CreateSequence(std::string_view name) override;

private:
    engine::Sequence GameStartWait();
    engine::Sequence wait();
    engine::Sequence LevelDelay();
    engine::Sequence BallSlowerWork();

    void LevelStep();
    // The level-counter triggers: the last step of the level step (Game_Controllers_Triggers).
    void LevelCounterTriggers();
    engine::Sequence TriggerSequence(std::string_view name);
    engine::Sequence HazardFall(WaveKind kind);
    engine::Sequence WindStart(bool right);
    engine::Sequence HookWarningDelay();

    bool levelCompletePending_ = false;
    bool rightWindBlowing_ = false;
    bool leftWindBlowing_ = false;
};

}  // namespace game
