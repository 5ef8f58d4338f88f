#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Color.h"
#include "engine/render/Look.h"
#include "game/field/ParkingPlaces.h"

namespace engine {
class Log;
class Text;
class Slider;
class Image;
class Button;
}  // namespace engine

namespace game {

class CountInCue;

// The level controller of the play scene: sets a level up, counts caught and missed balls
// at every physics step, completes or loses the level, and carries the player's controls.
// One class; its operations are split into files by concern (set-up, loop, controls...).
class Game_Controllers : public engine::Cloneable<Game_Controllers, engine::Behaviour> {
public:
    static engine::Ref<Game_Controllers> instance;
    // The count-in between the start control and the balls' release, game seconds.
    static constexpr double kCountInSeconds = 1.2;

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
    // The one banner says both a danger and the repair's success: each in its own ink and ribbon,
    // so good news never wears the warning's colours.
    struct BannerTone {
        engine::Color ink = engine::Color::White();
        engine::Decoration ribbon;
    };
    BannerTone HookWarningTone;
    BannerTone HookRepairedTone;
    engine::ObjectRef Particle;
    engine::Ref<engine::Text> EnergyTxt;
    engine::Ref<engine::Text> BallShowTxt;
    // The misses left before the level is lost, beside the catches.
    engine::Ref<engine::Text> MissesLeftTxt;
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
    // Scene: the other controls that buy or pause (repair, shower, tool pause), taken like the
    // tools only while the level is in play.
    std::vector<engine::ObjectRef> playOnlyControls;
    // Scene: the hook and push controls, out of use (and drawn so) while the tool pause is up
    // and in gun mode, when the bars they move are held still or slid away.
    std::vector<engine::Ref<engine::Button>> HoldControls;
    // Scene: where the main ball waits out of play (before a level, after a completion, during
    // a tool pause, taken by the gun). The scene puts it where the player sees it wait; the
    // default is the place above the field.
    engine::Vec3 BallParking = parking::kBall;
    // Scene: what the count-in shows.
    engine::Ref<CountInCue> CountIn;
    // Scene: shown over the field while the de-acceleration's weak gravity holds.
    engine::ObjectRef SlowMotionShade;
    std::vector<std::string> RandomBg;  // sprite ids of the background pictures
    engine::Ref<engine::Image> Bg;

    // Engine calls.
    void Awake() override;
    void Start() override;
    void Update() override;       // the heads-up row, also while the game stands still
    void FixedUpdate() override;  // the level step
    void OnApplicationQuit() override;

    // Level set-up and start. BallCounterDelay is the START control's handler: it runs the
    // count-in that lets the balls fall.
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

    // The tool pause and the power-up tools.
    void PauseOnTool();
    void UnPauseOnTool();
    void FreezeBall();
    void DeaccelerateBall();
    void NetCollector();
    void UseGun();

    // Hook repair and the extinguisher shower.
    void HookRepair();
    void FireExtinguish();

    // Leaving.
    void Restart();
    void Menu();

    // Whether the level is in play: not on the start, level-complete or game-over panel and
    // not standing still. Purchases are only taken then.
    bool InPlay() const;
    // The timed tools whose effect is running now.
    bool FreezeRunning() const { return freezeRunning_; }
    bool DeaccelerateRunning() const { return deaccelerateRunning_; }
    bool NetRunning() const { return netRunning_; }
    // Ends every running timed tool at once, as its own end would: a completion, a loss and
    // leaving the scene each do so, so the next level opens with every tool ready.
    void EndRunningTools();

    // ---- The attempt at this level (Game_Controllers_Attempt) ------------------------------
    // The one owner of how an attempt is won, lost and left: every catch, miss, completion,
    // loss and leave goes through here, and a decided attempt (lost, or completed until its
    // panel shows) takes nothing more: no catch, miss, second completion or second loss.
    enum class Completion { ByCatchCount, BySpecialBall };
    enum class Loss { ByMisses, ByBrokenHook };

    // The scene start opens the visit's attempt: a loss left through the menu is lost no more.
    void OpenAttempt();
    // Lost: final until a fresh attempt. Works without a controller in the scene.
    static bool AttemptLost();
    // Lost, or completed and waiting for its panel.
    static bool AttemptDecided();
    // A catch by the net or the gun; false (nothing counted) once the attempt is decided.
    static bool CountCatch();
    // A hook catch of a ball: counted, and its 10 coins owed until the ball is let go (or the
    // level completes, or the scene is left, whichever comes first). False when refused.
    bool TakeHookCatch(engine::GameObject& caught);
    // The hook lets the ball go: pays what the catch still owes. False when nothing was owed.
    bool ReleaseHookCatch(engine::GameObject& caught);
    // The same two for a ball's behaviour, with or without a controller in the scene (without
    // one the catch is counted and paid at its release).
    static bool HookCatch(engine::GameObject& caught);
    static void HookRelease(engine::GameObject* caught);
    // One ball's fall onto a wall; false once the attempt is decided.
    static bool CountMiss();
    // The one level-up path: false (nothing done) when the attempt is already decided.
    bool CompleteLevel(Completion how);
    // The one game-over path: false when the attempt was already decided. It spends the loss's
    // energy before the game-over steps.
    static bool LoseAttempt(Loss cause, engine::Log& log);
    // What a lost game costs in energy: one, two when the hook broke.
    static int LossCost(Loss cause);

    // Raised from a completion until its level-complete panel shows (regular or special-ball
    // level-up): a second level-up in that half second would skip a level.
    bool LevelCompletePending() const { return levelCompletePending_; }

    // What tells the three hazard waves apart (Game_Controllers_Triggers).
    struct WaveKind;
    // What a tool's purchase changes (Game_Controllers_Tools).
    struct ToolPurchase;

protected:
    engine::Sequence CreateSequence(std::string_view name) override;

private:
    engine::Sequence GameStartWait();
    engine::Sequence wait();
    engine::Sequence LevelDelay();
    engine::Sequence BallSlowerWork();
    engine::Sequence FreezeDelay();
    engine::Sequence DeaccelerateDelay();
    engine::Sequence NetEnd();
    engine::Sequence WarningDelay();
    // The timed tools' ends, run when their time is over or when the attempt ends first.
    void EndFreeze();
    void EndDeacceleration();
    void EndNet();

    void ShowHeadsUp();
    // The coin warning: "NOT ENOUGH COINS" for two seconds.
    void ShowCoinWarning();
    // Puts the free balls back at their parking places; balls held by the hook or the net stay.
    void ParkFreeBalls();
    void ShowPurchaseBanner(int counter);
    // Hands the hook and the push bar back as on release: a level that ends with them held
    // would otherwise freeze them out over its panel.
    void LetGoOfControls();
    // A ball lying in the net when the level completes leaves it for the next level's start:
    // left there it would be released by the count-in inside the net and counted again.
    void TakeOutOfNet(const engine::ObjectRef& held);

    bool freezeRunning_ = false;
    bool deaccelerateRunning_ = false;
    bool netRunning_ = false;
    bool outOfPlay_ = false;  // from a completion, or a start, to the end of the next count-in
    bool wasInPlay_ = false;
    bool holdUsable_ = true;
    // Price labels with the colour the scene gave them; an unaffordable price keeps it and
    // shows its lock (the look's `locked`).
    struct PriceLabel {
        engine::Ref<engine::Text> text;
        engine::Color colour;
        const int* price;
    };
    std::vector<PriceLabel> priceLabels_;
    void ShowPrices();

    void LevelStep();
    // The level-counter triggers: the last step of the level step (Game_Controllers_Triggers).
    void LevelCounterTriggers();
    engine::Sequence TriggerSequence(std::string_view name);
    engine::Sequence HazardFall(WaveKind kind);
    engine::Sequence WindStart(bool right);
    engine::Sequence HookWarningDelay();
    // Shows HookWarning with this text in this tone.
    void ShowHookBanner(const std::string& line, const BannerTone& tone);

    // Every way of leaving the scene: settles the hook catches, ends the running tools and
    // clears what the attempt leaves behind (all of it for a retry or after a loss, only this
    // visit's modes otherwise).
    enum class Leave { ToMenu, ToRetry };
    void LeaveAttempt(Leave how);
    // Pays and lets go of every ball still seated on the hook.
    void SettleHookCatches();
    // Takes the frost off a ball that is no longer held still.
    void DropLooseFrost();
    // Whether the tool at this index (freeze, slow, net, gun) is running now.
    bool ToolRunning(std::size_t index) const;
    // The one purchase path of the four tools, from the table of what each changes: a press
    // that cannot be taken changes nothing (its control shows why: disabled while its tool
    // runs, a notice when the coins are short). True when the tool was bought.
    bool BuyTool(const ToolPurchase& tool, bool running);

    // Hook catches whose coins are still owed.
    std::vector<engine::ObjectRef> seatedCatches_;
    bool levelCompletePending_ = false;
    bool rightWindBlowing_ = false;
    bool leftWindBlowing_ = false;
};

}  // namespace game
