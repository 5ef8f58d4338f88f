#include "app/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/play/Game_Controllers.h"
#include "game/state/SaveData.h"

namespace host {

using engine::GameObject;
using engine::ObjectRef;
using engine::Vec2;

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// How quickly the bot's fingers follow what it sees, in seconds of real time.
constexpr float kReactionMin = 0.06f;
constexpr float kReactionMax = 0.16f;
// Panels are read before they are answered.
constexpr float kReadMin = 0.3f;
constexpr float kReadMax = 0.9f;
constexpr float kTapHoldMin = 0.04f;
constexpr float kTapHoldMax = 0.1f;
constexpr double kTapCooldown = 0.5;

// The hook drops in a hundredth of a second, so holding it a little early costs nothing; held
// too late the ball is gone. It goes down when a ball will be at the lowered head within this.
constexpr double kHookLead = 0.45;
constexpr double kLookAhead = 2.0;  // how far ahead a ball's fall is followed
constexpr double kPredictStep = 0.005;
// A ball this much smaller than catchable size needs a resize first.
constexpr float kCatchableScale = 0.49f;

// The rod is shoved out as a ball in the left lanes comes down onto its height, and pulled
// back soon after.
constexpr double kPushHold = 0.12;
// How long the hook is held ready for a ball shoved towards it.
constexpr double kShoveFollow = 1.0;
// The rod comes out as the ball's centre comes down to the rod's top edge, so that it strikes
// the ball from the side; out earlier it lifts the ball and tosses it up and over the hook, later
// it misses it.
constexpr float kPushAbove = 0.0f;  // in ball radii above the rod's top edge

// A ball at rest this long, or this far out of the field, will not come back by itself.
constexpr float kStillSpeed = 0.05f;
constexpr double kStuckSeconds = 4.0;
constexpr float kLostBelow = -7.0f;
constexpr float kLostAside = 4.0f;

constexpr const char* kToolNames[4] = {"FreezeButton", "DeaccelerateButton", "NetButton", "GunButton"};

// Each catch or miss of an attempt comes within this much game time of the one before: a ball
// falls from its re-entry place to the bottom wall in about two seconds (time with the field
// held still or slowed by a tool is not counted).
constexpr double kSecondsPerFall = 20.0;
constexpr double kAttemptMargin = 60.0;

// The game-over controls slide in; the bot waits for them to come to rest.
constexpr double kGameOverRead = 0.8;
constexpr int kSettledFrames = 3;

}  // namespace

// A ball a player can follow: shown, falling freely, not seated anywhere.
struct AutoPlayer::BallView {
    GameObject* object = nullptr;
    Vec2 p{};
    Vec2 v{};
    float radius = 0;
    bool catchable = false;
};

namespace {

bool ViewOf(const ObjectRef& ref, const engine::Ref<engine::RigidBody>& bodyRef,
            const engine::Ref<engine::SphereCollider>& sphereRef, AutoPlayer::BallView& out) {
    GameObject* ball = ref.Get();
    if (!ball || !ball->ActiveInHierarchy() || ball->transform().Parent()) return false;
    engine::RigidBody* body = bodyRef.Get();
    engine::SphereCollider* sphere = sphereRef.Get();
    if (!body || body->IsKinematic() || !sphere || !sphere->IsEnabled()) return false;
    out.object = ball;
    out.p = ball->transform().Position().XY();
    out.v = body->velocity();
    out.radius = sphere->WorldRadius();
    out.catchable = ball->tag == "special" || ball->transform().localScale.x >= kCatchableScale;
    return true;
}

// Held still in the field by the freeze: shown, free of any holder, kinematic, still colliding
// (a ball waiting out of play has its collider off).
bool FrozenInField(const ObjectRef& ref, const engine::Ref<engine::RigidBody>& bodyRef,
                   const engine::Ref<engine::SphereCollider>& sphereRef) {
    const GameObject* ball = ref.Get();
    const engine::RigidBody* body = bodyRef.Get();
    const engine::SphereCollider* sphere = sphereRef.Get();
    return ball && ball->ActiveInHierarchy() && !ball->transform().Parent() && body && body->IsKinematic() &&
           sphere && sphere->IsEnabled();
}

// The first time t >= 0 at which a body at height y moving at vy under gravity gy is at or below
// height h; kNever if it never gets there.
double TimeDownTo(float y, float vy, float gy, float h) {
    const double c = static_cast<double>(y) - h;
    if (c <= 0) return 0;
    const double a = 0.5 * gy;
    const double b = vy;
    if (a == 0) return b < 0 ? -c / b : kNever;
    const double disc = b * b - 4 * a * c;
    if (disc < 0) return kNever;
    const double root = std::sqrt(disc);
    const double t1 = (-b - root) / (2 * a);
    const double t2 = (-b + root) / (2 * a);
    const double lo = std::min(t1, t2);
    const double hi = std::max(t1, t2);
    // Falling (a < 0): one root is negative; rising gravity (a > 0): the first crossing.
    if (lo >= 0) return lo;
    return hi >= 0 ? hi : kNever;
}

Vec2 At(Vec2 p, Vec2 v, Vec2 g, double t) {
    const float ft = static_cast<float>(t);
    return p + v * ft + g * (0.5f * ft * ft);
}

// The first time within the horizon at which a body falling freely from p with velocity v comes
// within reach of the circle (centre c, summed radius r); kNever if it does not. Only the span in
// which it crosses the circle's height is followed.
double MeetTime(Vec2 p, Vec2 v, Vec2 g, Vec2 c, float r, double horizon) {
    const double enter = TimeDownTo(p.y, v.y, g.y, c.y + r);
    if (enter > horizon) return kNever;
    const double leave = std::min(horizon, TimeDownTo(p.y, v.y, g.y, c.y - r));
    const float r2 = r * r;
    for (double t = enter; t <= leave + kPredictStep * 0.5; t += kPredictStep) {
        const Vec2 d = At(p, v, g, std::min(t, leave)) - c;
        if (d.x * d.x + d.y * d.y <= r2) return t;
    }
    return kNever;
}

bool Shown(const ObjectRef& ref) {
    GameObject* object = ref.Get();
    return object && object->ActiveInHierarchy();
}

Vec2 WorldXY(const ObjectRef& ref) {
    GameObject* object = ref.Get();
    return object ? object->transform().Position().XY() : Vec2{};
}

bool SeatedOn(const GameObject& ball, const GameObject& hook) {
    for (const engine::Transform* t = ball.transform().Parent(); t; t = t->Parent())
        if (t == &hook.transform()) return true;
    return false;
}

}  // namespace

double AutoPlayer::AttemptBound(int level) {
    // At most level + 2 catches and level + 1 misses.
    return kAttemptMargin + kSecondsPerFall * (2.0 * level + 3.0);
}

AutoPlayer::AutoPlayer(std::uint64_t seed, bool careless)
    : rng_(seed * 0x9E3779B97F4A7C15ull + 0xB07ull),
      shareRng_(seed * 0x9E3779B97F4A7C15ull + 0x5A4Eull),
      frontEnd_(seed),
      tutorial_(seed),
      shopper_(seed),
      careless_(careless) {
    hook_.id = kHookFinger;
    push_.id = kPushFinger;
    tap_.id = kTapFinger;
    ballTap_.id = kBallFinger;
    hook_.nextReaction = Reaction();
    push_.nextReaction = Reaction();
}

double AutoPlayer::Reaction() {
    if (human_)
        return rng_.Range(static_cast<float>(kHumanReactionMin), static_cast<float>(kHumanReactionMax));
    return rng_.Range(kReactionMin, kReactionMax);
}

void AutoPlayer::SetHumanLike(bool human) {
    human_ = human;
    if (human) shopping_ = false;
    hook_.nextReaction = Reaction();
    push_.nextReaction = Reaction();
}

void AutoPlayer::BeforeFrame(engine::Engine& engine) {
    if (tutorial_.BeforeFrame(engine)) return;
    const double now = engine.Time().RealTime();
    if (refs_.sceneIndex != engine.Scenes().CurrentIndex() || !refs_.anchor) Scan(engine);
    RunDue(engine, now);
    if (hook_.down && push_.down) ++stats_.framesHookAndPush;

    const bool tookFrame = frontEnd_.BeforeFrame(engine, now);
    stats_.plays = frontEnd_.GetStats().plays;
    if (tookFrame)
        LetGo(now);  // an ad covers the field, or the front end is shown
    else if (refs_.hookButton)
        PlayField(engine, now);
}

void AutoPlayer::Scan(engine::Engine& engine) {
    // Fingers left on the old scene's controls come up.
    for (Finger* finger : {&hook_, &push_})
        if (finger->down) Lift(engine, finger->id, finger->at);
    for (Tap* tap : {&tap_, &ballTap_})
        if (tap->stage == 2) Lift(engine, tap->id, tap->at);
    hook_ = Finger{kHookFinger, false, false, false, 0, 0, Reaction(), {}, {}};
    push_ = Finger{kPushFinger, false, false, false, 0, 0, Reaction(), {}, {}};
    tap_ = Tap{kTapFinger, 0, 0, {}, {}};
    ballTap_ = Tap{kBallFinger, 0, 0, {}, {}};
    retrySettle_ = {};
    menuSettle_ = {};
    ballSeated_ = false;
    shovedBall_ = {};
    for (double& since : stillSince_) since = -1;
    gameOverSince_ = -1;
    hazards_.Reset(engine);
    // A visit left ends the attempt's timing: the next one is timed afresh.
    attemptTime_ = 0;
    attemptWarned_ = false;
    wasSeated_ = false;
    mood_ = Mood::Attentive;
    moodUntil_ = 0;
    hazardSeen_ = false;
    intoHazard_ = false;

    refs_ = SceneRefs{};
    refs_.sceneIndex = engine.Scenes().CurrentIndex();
    auto take = [](ObjectRef& slot, GameObject& object) {
        if (!slot) slot = &object;
    };
    engine.Objects().ForEachObject([&](GameObject& object) {
        const std::string_view name = object.name;
        if (name == "StartGame")
            take(refs_.startPanel, object);
        else if (name == "StartButton")
            take(refs_.startButton, object);
        else if (name == "LevelUp")
            take(refs_.levelUpPanel, object);
        else if (name == "ContinueButton")
            take(refs_.continueButton, object);
        else if (name == "GameOverPanel")
            take(refs_.gameOverPanel, object);
        else if (name == "RetryButton")
            take(refs_.retryButton, object);
        else if (name == "MenuButton")
            take(refs_.menuButton, object);
        else if (name == "ShareButton" && object.transform().Parent()) {
            // Its slot is named after the panel it goes with.
            const std::string_view slot = object.transform().Parent()->Owner().name;
            take(slot == "LevelUpShare" ? refs_.levelUpShare : refs_.gameOverShare, object);
        } else if (name == "HookButton")
            take(refs_.hookButton, object);
        else if (name == "PushButton")
            take(refs_.pushButton, object);
        else if (name == "Hook")
            take(refs_.hook, object);
        else if (name == "HookTarget")
            take(refs_.hookTarget, object);
        else if (name == "HookRound")
            take(refs_.hookHead, object);
        else if (name == "PushRod")
            take(refs_.pushRod, object);
        else if (name == "PushTarget")
            take(refs_.pushTarget, object);
        else if (name == "Ball")
            take(refs_.balls[0], object);
        else if (name == "SmallBall")
            take(refs_.balls[1], object);
        else if (name == "SpecialBall")
            take(refs_.balls[2], object);
        else if (name == "HomeButton")
            take(refs_.homeButton, object);
        else if (name == "Net")
            refs_.netBox = object.GetComponent<engine::BoxCollider>();
        else if (name == "PlayButton")
            take(refs_.playButton, object);
        for (int i = 0; i < 4; ++i)
            if (name == kToolNames[i]) take(refs_.tools[i], object);
    });
    // The pushing collider sits on the rod's first grandchild.
    if (GameObject* rod = refs_.pushRod.Get())
        if (GameObject* arm = rod->Child(0)) refs_.pushHead = arm->Child(0);
    for (int i = 0; i < 3; ++i)
        if (GameObject* ball = refs_.balls[i].Get()) {
            refs_.bodies[i] = ball->GetComponent<engine::RigidBody>();
            refs_.spheres[i] = ball->GetComponent<engine::SphereCollider>();
        }
    if (GameObject* head = refs_.hookHead.Get())
        refs_.headSphere = head->GetComponent<engine::SphereCollider>();
    if (GameObject* rodHead = refs_.pushHead.Get())
        refs_.rodBox = rodHead->GetComponent<engine::BoxCollider>();
    hook_.control = refs_.hookButton;
    push_.control = refs_.pushButton;
    refs_.anchor = refs_.hookButton ? refs_.hookButton : refs_.playButton;
    shopper_.Scan(engine);
}

void AutoPlayer::Press(engine::Engine& engine, int id, Vec2 at) {
    engine.Service<engine::InputService>().PointerDownWorld(id, at);
}

void AutoPlayer::Lift(engine::Engine& engine, int id, Vec2 at) {
    engine.Service<engine::InputService>().PointerUpWorld(id, at);
}

void AutoPlayer::RunDue(engine::Engine& engine, double now) {
    for (Finger* finger : {&hook_, &push_}) {
        if (!finger->pending || now < finger->due) continue;
        finger->pending = false;
        if (finger->pendingDown == finger->down) continue;
        if (finger->pendingDown) {
            if (!Shown(finger->control)) continue;
            finger->at = WorldXY(finger->control);
            Press(engine, finger->id, finger->at);
            finger->downSince = now;
            if (finger == &hook_)
                ++stats_.hookPresses;
            else
                ++stats_.pushPresses;
        } else {
            Lift(engine, finger->id, finger->at);
        }
        finger->down = finger->pendingDown;
    }
    for (Tap* tap : {&tap_, &ballTap_}) {
        if (tap->stage == 1 && now >= tap->due) {
            if (!Shown(tap->target)) {
                tap->stage = 0;
                continue;
            }
            tap->at = WorldXY(tap->target);
            Press(engine, tap->id, tap->at);
            tap->stage = 2;
            tap->due = now + rng_.Range(kTapHoldMin, kTapHoldMax);
        } else if (tap->stage == 2 && now >= tap->due) {
            // A ball is followed to the lift; a control stays where it was pressed.
            if (tap == &ballTap_ && Shown(tap->target)) tap->at = WorldXY(tap->target);
            Lift(engine, tap->id, tap->at);
            tap->stage = 0;
            tap->due = now + kTapCooldown;
        }
    }
}

void AutoPlayer::Want(Finger& finger, bool down, double now) {
    // A decision on its way is carried out; the next look corrects it if needed.
    if (finger.pending || finger.down == down) return;
    // A person's slip: the hook press for this ball never comes.
    if (human_ && down && &finger == &hook_) {
        if (now < slipUntil_) return;
        if (rng_.Range(0.0f, 1.0f) < kHumanSlipChance) {
            slipUntil_ = now + kHumanSlipSeconds;
            ++stats_.slips;
            return;
        }
    }
    finger.pending = true;
    finger.pendingDown = down;
    finger.due = now + finger.nextReaction;
    // A person's timing is off besides, early or late, by an amount the bot cannot allow for.
    if (human_) {
        const auto error = static_cast<float>(kHumanTimingError);
        finger.due = std::max(now, finger.due + rng_.Range(-error, error));
    }
    finger.nextReaction = Reaction();
}

void AutoPlayer::Schedule(Tap& tap, const ObjectRef& target, double now, double delay) {
    tap.stage = 1;
    tap.target = target;
    tap.due = now + delay;
}

bool AutoPlayer::TapIdle(const Tap& tap, double now) const {
    return tap.stage == 0 && now >= tap.due;
}

bool AutoPlayer::OnScreen(engine::Engine& engine, Vec2 world) const {
    auto& input = engine.Service<engine::InputService>();
    const Vec2 screen = input.WorldToScreen(world);
    const Vec2 size = input.ScreenSize();
    return screen.x >= 0 && screen.y >= 0 && screen.x <= size.x && screen.y <= size.y;
}

bool AutoPlayer::Settled(Settle& settle, const ObjectRef& control) {
    if (!(settle.control == control)) settle = Settle{control, {}, 0};
    const Vec2 at = WorldXY(control);
    settle.stillFrames = at == settle.last ? settle.stillFrames + 1 : 0;
    settle.last = at;
    return settle.stillFrames >= kSettledFrames;
}

void AutoPlayer::LetGo(double now) {
    Want(hook_, false, now);
    Want(push_, false, now);
}

bool AutoPlayer::SharesNow(engine::Engine& engine, const engine::ObjectRef& share, double now) {
    // SHARE comes a frame after its panel: the choice waits for it.
    if (shareConsidered_ || !Shown(share) || !OnScreen(engine, WorldXY(share))) return false;
    shareConsidered_ = true;
    // One panel in four.
    if (shareRng_.Range(0, 3) != 0) return false;
    Schedule(tap_, share, now, shareRng_.Range(kReadMin, kReadMax));
    ++stats_.shares;
    return true;
}

void AutoPlayer::PlayField(engine::Engine& engine, double now) {
    const bool panel = Shown(refs_.gameOverPanel) || Shown(refs_.levelUpPanel) || Shown(refs_.startPanel);
    if (panel || engine.Time().timeScale <= 0 || !shopping_)
        shopper_.Idle(engine);
    else
        shopper_.Play(engine, now);
    const bool panelShown =
        Shown(refs_.gameOverPanel) || Shown(refs_.levelUpPanel) || Shown(refs_.startPanel);
    if (panelShown) TimeAttempt(engine, false, false);
    if (!Shown(refs_.gameOverPanel) && !Shown(refs_.levelUpPanel)) shareConsidered_ = false;
    if (Shown(refs_.gameOverPanel)) {
        LetGo(now);
        if (gameOverSince_ < 0) gameOverSince_ = now;
        const bool retryStill = Settled(retrySettle_, refs_.retryButton);
        const bool menuStill = Settled(menuSettle_, refs_.menuButton);
        if (now - gameOverSince_ < kGameOverRead || !TapIdle(tap_, now)) return;
        if (SharesNow(engine, refs_.gameOverShare, now)) return;
        // Retry is offered only with energy left; otherwise back to the menu.
        if (retryStill && Shown(refs_.retryButton) && OnScreen(engine, WorldXY(refs_.retryButton))) {
            Schedule(tap_, refs_.retryButton, now, rng_.Range(kReadMin, kReadMax));
            ++stats_.retries;
        } else if (menuStill && Shown(refs_.menuButton) && OnScreen(engine, WorldXY(refs_.menuButton))) {
            Schedule(tap_, refs_.menuButton, now, rng_.Range(kReadMin, kReadMax));
            ++stats_.menus;
        }
        return;
    }
    gameOverSince_ = -1;
    if (Shown(refs_.levelUpPanel)) {
        LetGo(now);
        // SHARE shows a frame after the panel: the bot reads the whole panel first.
        if (refs_.levelUpShare && !Shown(refs_.levelUpShare) && !shareConsidered_) return;
        if (TapIdle(tap_, now) && SharesNow(engine, refs_.levelUpShare, now)) return;
        if (TapIdle(tap_, now) && Shown(refs_.continueButton)) {
            Schedule(tap_, refs_.continueButton, now, rng_.Range(kReadMin, kReadMax));
            ++stats_.continues;
        }
        return;
    }
    if (Shown(refs_.startPanel)) {
        LetGo(now);
        if (TapIdle(tap_, now) && Shown(refs_.startButton)) {
            Schedule(tap_, refs_.startButton, now, rng_.Range(kReadMin, kReadMax));
            ++stats_.starts;
        }
        return;
    }
    // Paused by something else (a tool's pause): hands off.
    if (engine.Time().timeScale <= 0) {
        LetGo(now);
        return;
    }
    BallView views[3];
    int count = 0;
    bool seated = false;
    bool stuck = false;
    GameObject* hook = refs_.hook.Get();
    // A ball may rest on the net (which does not take the special ball) or on a frozen ball until
    // the tool ends: that is waiting, not a stall.
    const engine::BoxCollider* net = refs_.netBox.Get();
    bool holdingStill = net && net->IsEnabled();
    for (int i = 0; i < 3; ++i)
        holdingStill = holdingStill || FrozenInField(refs_.balls[i], refs_.bodies[i], refs_.spheres[i]);
    for (int i = 0; i < 3; ++i) {
        if (GameObject* ball = refs_.balls[i].Get(); ball && hook && SeatedOn(*ball, *hook)) seated = true;
        if (!ViewOf(refs_.balls[i], refs_.bodies[i], refs_.spheres[i], views[count])) {
            stillSince_[i] = -1;
            continue;
        }
        const BallView& view = views[count++];
        // A ball that has come to rest where no control reaches it (on top of a bar), or that has
        // left the field for good, holds the level up for ever.
        const bool gone = view.p.y < kLostBelow || std::fabs(view.p.x) > kLostAside;
        if (gone || (view.v.Length() < kStillSpeed && !holdingStill)) {
            if (stillSince_[i] < 0) stillSince_[i] = now;
            stuck = stuck || now - stillSince_[i] >= kStuckSeconds;
        } else {
            stillSince_[i] = -1;
        }
    }
    if (seated && !ballSeated_) ++stats_.seatedCatches;
    ballSeated_ = seated;
    const auto* world = engine.FindService<engine::PhysicsWorld>();
    const bool slowed = world && std::fabs(world->Gravity().y) < 4.0f;
    TimeAttempt(engine, true, holdingStill || slowed);
    // Then a player gives up on this visit: to the menu, and Play again.
    if (stuck && Shown(refs_.homeButton)) {
        LetGo(now);
        if (TapIdle(tap_, now)) {
            Schedule(tap_, refs_.homeButton, now, rng_.Range(kReadMin, kReadMax));
            ++stats_.stuckLeaves;
            engine.Logger().Warning(kStalledWarning);
        }
        return;
    }
    if (careless_ && PlayCarelessly(engine, now, seated)) return;
    hazards_.PlayGun(engine, now, refs_.balls, 3);
    PlayHookAndPush(engine, now, views, count);
    PlayResize(engine, now, views, count);
}

bool AutoPlayer::LoweredHead(Vec2& at, float& radius) const {
    GameObject* hook = refs_.hook.Get();
    GameObject* head = refs_.hookHead.Get();
    GameObject* target = refs_.hookTarget.Get();
    engine::SphereCollider* headSphere = refs_.headSphere.Get();
    if (!hook || !head || !target || !headSphere) return false;
    at = (target->transform().Position() + head->transform().Position() - hook->transform().Position()).XY();
    radius = headSphere->WorldRadius();
    return true;
}

void AutoPlayer::PlayHookAndPush(engine::Engine& engine, double now, const BallView* views, int count) {
    // Where the head is once the hook is down.
    Vec2 lowered{};
    float headRadius = 0;
    if (!LoweredHead(lowered, headRadius)) return;
    const auto* physics = engine.FindService<engine::PhysicsWorld>();
    const Vec2 g = physics ? physics->Gravity() : Vec2{0, -5};

    double soonest = kNever;
    double meets[3] = {kNever, kNever, kNever};
    for (int i = 0; i < count; ++i) {
        if (!views[i].catchable) continue;
        meets[i] = MeetTime(views[i].p, views[i].v, g, lowered, views[i].radius + headRadius, kLookAhead);
        soonest = std::min(soonest, meets[i]);
    }
    const bool seated = ballSeated_;

    // A shoved ball is on its way to the hook: have the hook ready with the other finger, until
    // it is caught or has gone by.
    bool shoved = false;
    if (GameObject* ball = shovedBall_.Get()) {
        shoved = now - shovedAt_ < kShoveFollow && !ball->transform().Parent() &&
                 ball->transform().Position().y > lowered.y - headRadius;
        if (!shoved) shovedBall_ = {};
    }
    // Hook: down while a ball is about to reach the lowered head; up once it is caught (the
    // caught ball has switched the head off) or the chance has gone.
    Want(hook_,
         !seated && (soonest <= kHookLead || shoved) && !hazards_.HookInWay(engine, lowered, headRadius),
         now);

    // Push: for a ball that will pass the hook by, shove the rod out as it comes down onto it.
    if (push_.down && now - push_.downSince >= kPushHold) Want(push_, false, now);
    GameObject* rod = refs_.pushRod.Get();
    GameObject* rodTarget = refs_.pushTarget.Get();
    GameObject* rodHead = refs_.pushHead.Get();
    engine::BoxCollider* rodBox = refs_.rodBox.Get();
    if (!rod || !rodTarget || !rodHead || !rodBox || push_.down || push_.pending) return;
    const Vec2 rodOut =
        (rodHead->transform().Position() + rodTarget->transform().Position() - rod->transform().Position())
            .XY();
    const Vec2 rodSize = rodBox->WorldSize();
    for (int i = 0; i < count; ++i) {
        if (!views[i].catchable || meets[i] != kNever) continue;
        const BallView& view = views[i];
        const float height = rodOut.y + rodSize.y * 0.5f + view.radius * kPushAbove;
        // Only a ball still coming down onto the rod.
        if (view.p.y < height) continue;
        const double t = TimeDownTo(view.p.y, view.v.y, g.y, height);
        if (t > kLookAhead) continue;
        const float x = At(view.p, view.v, g, t).x;
        if (x < rodOut.x - rodSize.x * 0.5f || x > rodOut.x + rodSize.x * 0.5f + view.radius) continue;
        if (t <= push_.nextReaction) {
            Want(push_, true, now);
            shovedBall_ = view.object;
            shovedAt_ = now;
            Want(hook_, true, now);
            break;
        }
    }
}

void AutoPlayer::PlayResize(engine::Engine& engine, double now, const BallView* views, int count) {
    // A new player does not know a ball can be bought bigger.
    if (human_ || !TapIdle(ballTap_, now) || ballSeated_) return;
    const game::SaveData& save = game::SaveData::Instance;
    if (save.Coins < save.SizeCoins || !refs_.hookTarget) return;
    const float headY = WorldXY(refs_.hookTarget).y;
    for (int i = 0; i < count; ++i) {
        const BallView& view = views[i];
        if (view.catchable) continue;
        // Worth it only while it can still come down onto the hook.
        if (view.p.y < headY + 1.0f || !OnScreen(engine, view.p)) continue;
        Schedule(ballTap_, view.object, now, Reaction());
        ++stats_.resizeTaps;
        return;
    }
}

void AutoPlayer::TimeAttempt(engine::Engine& engine, bool inPlay, bool heldStill) {
    if (!inPlay) {
        attemptTime_ = 0;
        attemptWarned_ = false;
        return;
    }
    if (!heldStill) attemptTime_ += static_cast<double>(engine.Time().FrameGameMicros()) * 1e-6;
    if (attemptWarned_ || attemptTime_ <= AttemptBound(game::SaveData::Instance.Level)) return;
    attemptWarned_ = true;
    ++stats_.longAttempts;
    engine.Logger().Warning(kLongAttemptWarning);
}

}  // namespace host
