#pragma once

#include <cstdint>
#include <vector>

#include "app/bot/AutoPlayerFrontEnd.h"
#include "app/bot/AutoPlayerHazards.h"
#include "app/bot/AutoPlayerTools.h"
#include "app/bot/TutorialPlayer.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Random.h"
#include "engine/input/InputService.h"

namespace engine {
class BoxCollider;
class Engine;
class GameObject;
class RigidBody;
class SphereCollider;
}  // namespace engine

namespace host {

// The demo player and soak driver (`--autoplay`): a seeded bot that plays with the real controls
// only. Before each frame it looks at the scene as a player looks at the screen (where the balls,
// the hook and the push rod are, which panel is shown, the energy and coins) and queues pointer
// events at the controls' places: the start control, the hook held while a ball comes down into
// the lowered hook's reach, the push rod shoved out under a ball in the left lanes, taps on a
// ball too small to catch when the coins allow, continue after a completed level, retry after a
// lost one, or the menu and then Play. Full-screen ads, the menu (with no energy: a rewarded video
// or an energy pack) and the shop are played by FrontEndPlayer. A ball that has come to rest where no control
// reaches it (on top of a bar), or has left the field, would hold the level up for ever: the bot then leaves
// through the heads-up menu control and plays again. Hook and push are separate fingers and may be held
// together. Every action comes after a short reaction delay drawn from the bot's own generator,
// so the same seed plays the same game, and the game's own draws are left alone.
//
// The careless mode (`--careless`) is the same bot on a bad day, for long runs that must see
// levels lost and left: now and then it looks away for a while (the balls fall past), holds the
// hook down whatever falls (into the hazard waves too), lowers the hook under a stone or saw
// ball it sees coming (so the long runs see hook damage, breaks and repairs), leaves through
// the heads-up MENU at awkward moments (a catch on the hook, a completion waiting for its
// panel, a running tool), and presses tools whether they run already or the coins cover them
// or not. Its moods and presses are drawn from its own generator like everything else.
//
// Hosts make one per run and call BeforeFrame(engine) once per frame, right before
// engine.RunFrame: the headless runner does so under --autoplay, and a window loop does the same.
class AutoPlayer {
public:
    explicit AutoPlayer(std::uint64_t seed, bool careless = false);

    void BeforeFrame(engine::Engine& engine);

    // What the bot has done so far, for tests and reports.
    struct Stats {
        int starts = 0;
        int continues = 0;
        int shares = 0;  // SHARE pressed on a panel
        int retries = 0;
        int menus = 0;
        int plays = 0;
        int hookPresses = 0;
        int pushPresses = 0;
        int resizeTaps = 0;
        int seatedCatches = 0;      // balls seen arriving on the hook
        int stuckLeaves = 0;        // visits left through the menu: a ball could not come back
        int framesHookAndPush = 0;  // frames with both held at once
        // The careless mode's doings.
        int lapses = 0;           // spells of looking away
        int recklessSpells = 0;   // spells of holding the hook down whatever falls
        int awkwardLeaves = 0;    // MENU pressed mid-catch, mid-completion or mid-tool
        int carelessPresses = 0;  // tool presses made without looking whether they can be taken
        int hookedWaves = 0;      // stones or saw balls seen coming and met with the hook down
        int longAttempts = 0;     // attempts that outlasted kAttemptBound
        int slips = 0;            // the human-like mode's balls let go by
    };
    const Stats& GetStats() const { return stats_; }
    const AutoPlayerHazards& Hazards() const { return hazards_; }
    // Tests that script a tool themselves keep the bot from shopping (and leaving gun mode).
    void SetShopping(bool shopping) { shopping_ = shopping; }
    // The human-like mode: a new player's hands. Each action comes 250 to 400 ms after the bot
    // decides, off by up to 150 ms either way besides; now and then a ball is let go by (a
    // slip); no tools are bought and no ball is resized. For figures of how a person fares.
    void SetHumanLike(bool human);
    bool HumanLike() const { return human_; }
    static constexpr double kHumanReactionMin = 0.25;
    static constexpr double kHumanReactionMax = 0.40;
    static constexpr double kHumanTimingError = 0.15;
    static constexpr double kHumanSlipChance = 0.08;  // of the hook presses it decides on
    static constexpr double kHumanSlipSeconds = 0.8;  // how long a slip lasts

    // Logged each time the bot leaves a visit because a ball stood still out of every control's
    // reach: the game has stalled, and long runs treat the line as a failure.
    static constexpr const char* kStalledWarning =
        "Autoplay: a ball has stood still out of every control's reach; leaving through the menu";
    // Logged when one attempt at a level has been in play longer than any attempt can last:
    // every ball's fall ends as a catch or a miss, so a level that goes on has stopped counting.
    static constexpr const char* kLongAttemptWarning =
        "Autoplay: an attempt at a level has outlasted every ball's fall; the level no longer ends";
    // The bound: each catch or miss of the level takes at most this much game time, plus a
    // margin for the tools that hold the field still.
    static double AttemptBound(int level);

    const FrontEndPlayer::Stats& FrontEndStats() const { return frontEnd_.GetStats(); }
    const TutorialPlayer::Stats& GetTutorialStats() const { return tutorial_.GetStats(); }
    const ToolShopper::Stats& GetToolStats() const { return shopper_.GetStats(); }

    // Pointer ids: one finger each, so the hook and the push can be held together.
    static constexpr int kHookFinger = 11;
    static constexpr int kPushFinger = 12;
    static constexpr int kTapFinger = 13;
    static constexpr int kBallFinger = 14;

    struct BallView;

private:
    // A finger on a held control: decided now, carried out after the reaction delay.
    struct Finger {
        int id = 0;
        bool down = false;     // as the input service last heard it
        bool pending = false;  // a change is on its way
        bool pendingDown = false;
        double due = 0;
        double downSince = 0;
        double nextReaction = 0;  // drawn ahead, so a timed press can allow for it
        engine::ObjectRef control;
        engine::Vec2 at{};
    };
    // A press and release on one control (buttons, a ball), down at `due`, up a little later.
    struct Tap {
        int id = 0;
        int stage = 0;  // 0 idle, 1 waiting to press, 2 pressed
        double due = 0;
        engine::ObjectRef target;
        engine::Vec2 at{};
    };
    struct SceneRefs {
        int sceneIndex = -1;
        engine::ObjectRef anchor;  // dies with the scene: a new scene is scanned afresh
        // Play scene.
        engine::ObjectRef startPanel, startButton;
        engine::ObjectRef levelUpPanel, continueButton;
        engine::ObjectRef gameOverPanel, retryButton, menuButton;
        engine::ObjectRef levelUpShare, gameOverShare;  // SHARE on each panel
        engine::ObjectRef hookButton, pushButton, homeButton;
        engine::ObjectRef hook, hookTarget, hookHead;
        engine::ObjectRef pushRod, pushTarget, pushHead;
        engine::ObjectRef balls[3];  // the ball, the small ball, the special ball
        engine::Ref<engine::RigidBody> bodies[3];
        engine::Ref<engine::SphereCollider> spheres[3];
        engine::Ref<engine::SphereCollider> headSphere;
        engine::Ref<engine::BoxCollider> rodBox;
        engine::Ref<engine::BoxCollider> netBox;  // on while the net is out
        engine::ObjectRef tools[4];               // freeze, slow, net, gun
        // Main menu.
        engine::ObjectRef playButton;
    };
    // What a settled control looked like on the previous frame.
    struct Settle {
        engine::ObjectRef control;
        engine::Vec2 last{};
        int stillFrames = 0;
    };

    void Scan(engine::Engine& engine);
    void RunDue(engine::Engine& engine, double now);
    void Press(engine::Engine& engine, int id, engine::Vec2 at);
    void Lift(engine::Engine& engine, int id, engine::Vec2 at);

    void PlayField(engine::Engine& engine, double now);
    void PlayHookAndPush(engine::Engine& engine, double now, const BallView* views, int count);
    void PlayResize(engine::Engine& engine, double now, const BallView* views, int count);
    void LetGo(double now);
    // Where the hook's head is once the hook is down, and its radius; false without a hook.
    bool LoweredHead(engine::Vec2& at, float& radius) const;
    // The careless mode's turn; true when it has taken the hook and the push this frame.
    bool PlayCarelessly(engine::Engine& engine, double now, bool seated);
    // Keeps the game time the attempt in play has lasted (time with the field held still or
    // slowed by a tool left out); warns once when it passes the bound.
    void TimeAttempt(engine::Engine& engine, bool inPlay, bool heldStill);

    void Want(Finger& finger, bool down, double now);
    void Schedule(Tap& tap, const engine::ObjectRef& target, double now, double delay);
    bool OnScreen(engine::Engine& engine, engine::Vec2 world) const;
    bool Settled(Settle& settle, const engine::ObjectRef& control);
    bool TapIdle(const Tap& tap, double now) const;
    double Reaction();

    engine::Random rng_;
    engine::Random shareRng_;  // its own, so sharing leaves the rest of the bot's play as it was
    FrontEndPlayer frontEnd_;
    SceneRefs refs_;
    Finger hook_;
    Finger push_;
    Tap tap_;
    Tap ballTap_;
    Settle retrySettle_;
    Settle menuSettle_;
    double gameOverSince_ = -1;
    // Whether SHARE was considered on the panel now shown: now and then the bot presses it
    // before going on, as a player who liked the attempt would.
    bool shareConsidered_ = false;
    bool SharesNow(engine::Engine& engine, const engine::ObjectRef& share, double now);
    engine::ObjectRef shovedBall_;  // the ball the push rod went out for
    double shovedAt_ = 0;
    double stillSince_[3] = {-1, -1, -1};  // since when each ball has not moved
    bool ballSeated_ = false;
    Stats stats_;
    AutoPlayerHazards hazards_;
    TutorialPlayer tutorial_;  // plays the tutorial scene
    ToolShopper shopper_;
    bool shopping_ = true;

    // The careless mode.
    enum class Mood { Attentive, Away, Reckless };
    bool careless_ = false;
    Mood mood_ = Mood::Attentive;
    double moodUntil_ = 0;
    double nextCarelessPress_ = 0;
    bool hazardSeen_ = false;  // a stone or saw ball was on its way to the lowered head
    bool intoHazard_ = false;  // and the hook goes down to meet it
    bool wasSeated_ = false;
    // The attempt in play: game time spent in it, and whether its warning has been given.
    double attemptTime_ = 0;
    bool attemptWarned_ = false;

    // The human-like mode.
    bool human_ = false;
    double slipUntil_ = 0;
};

}  // namespace host
