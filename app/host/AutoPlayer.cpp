#include "app/host/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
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
constexpr double kPredictStep = 0.01;
// A ball this much smaller than catchable size needs a resize first.
constexpr float kCatchableScale = 0.49f;

// The rod is shoved out as a ball in the left lanes comes down onto its height, and pulled
// back soon after.
constexpr double kPushHold = 0.12;
// How long the hook is held ready for a ball shoved towards it.
constexpr double kShoveFollow = 1.0;
// How far above the rod, in ball radii, the ball's centre is when the rod comes out.
constexpr float kPushAbove = 1.0f;

// The game-over controls slide in; the bot waits for them to come to rest.
constexpr double kGameOverRead = 0.8;
constexpr int kSettledFrames = 3;

// A ball a player can follow: shown, falling freely, not seated anywhere.
struct BallView {
    GameObject* object = nullptr;
    Vec2 p{};
    Vec2 v{};
    float radius = 0;
    bool catchable = false;
};

bool ViewOf(const ObjectRef& ref, BallView& out) {
    GameObject* ball = ref.Get();
    if (!ball || !ball->ActiveInHierarchy() || ball->transform().Parent()) return false;
    auto* body = ball->GetComponent<engine::RigidBody>();
    auto* sphere = ball->GetComponent<engine::SphereCollider>();
    if (!body || body->IsKinematic() || !sphere || !sphere->IsEnabled()) return false;
    out.object = ball;
    out.p = ball->transform().Position().XY();
    out.v = body->velocity();
    out.radius = sphere->WorldRadius();
    out.catchable = ball->tag == "special" || ball->transform().localScale.x >= kCatchableScale;
    return true;
}

// The first time within the horizon at which a body falling freely from p with velocity v comes
// within reach of the circle (centre c, summed radius r); kNever if it does not.
double MeetTime(Vec2 p, Vec2 v, Vec2 g, Vec2 c, float r, double horizon) {
    const float r2 = r * r;
    for (double t = 0; t <= horizon; t += kPredictStep) {
        const float ft = static_cast<float>(t);
        const Vec2 at = p + v * ft + g * (0.5f * ft * ft);
        const Vec2 d = at - c;
        if (d.x * d.x + d.y * d.y <= r2) return t;
        // Below the circle and still going down: it has passed.
        if (at.y < c.y - r && v.y + g.y * ft < 0) return kNever;
    }
    return kNever;
}

// When a falling body's centre comes down to height y, and where it is across then.
bool CrossTime(Vec2 p, Vec2 v, Vec2 g, float y, double horizon, double& t, float& x) {
    if (p.y < y) return false;
    for (double s = 0; s <= horizon; s += kPredictStep) {
        const float fs = static_cast<float>(s);
        const float at = p.y + v.y * fs + 0.5f * g.y * fs * fs;
        if (at <= y) {
            t = s;
            x = p.x + v.x * fs + 0.5f * g.x * fs * fs;
            return true;
        }
    }
    return false;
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

AutoPlayer::AutoPlayer(std::uint64_t seed) : rng_(seed * 0x9E3779B97F4A7C15ull + 0xB07ull) {
    hook_.id = kHookFinger;
    push_.id = kPushFinger;
    tap_.id = kTapFinger;
    ballTap_.id = kBallFinger;
    hook_.nextReaction = Reaction();
    push_.nextReaction = Reaction();
}

double AutoPlayer::Reaction() {
    return rng_.Range(kReactionMin, kReactionMax);
}

void AutoPlayer::BeforeFrame(engine::Engine& engine) {
    const double now = engine.Time().RealTime();
    if (refs_.sceneIndex != engine.Scenes().CurrentIndex() || !refs_.anchor) Scan(engine);
    RunDue(engine, now);
    if (hook_.down && push_.down) ++stats_.framesHookAndPush;

    if (refs_.playButton)
        PlayMenu(engine, now);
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
    gameOverSince_ = -1;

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
        else if (name == "HookButton")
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
        else if (name == "PlayButton")
            take(refs_.playButton, object);
    });
    // The pushing collider sits on the rod's first grandchild.
    if (GameObject* rod = refs_.pushRod.Get())
        if (GameObject* arm = rod->Child(0)) refs_.pushHead = arm->Child(0);
    hook_.control = refs_.hookButton;
    push_.control = refs_.pushButton;
    refs_.anchor = refs_.hookButton ? refs_.hookButton : refs_.playButton;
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
    finger.pending = true;
    finger.pendingDown = down;
    finger.due = now + finger.nextReaction;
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

void AutoPlayer::PlayMenu(engine::Engine&, double now) {
    // No energy: wait, as a player waits for the refill.
    if (game::SaveData::Instance.Energy < 1 || !TapIdle(tap_, now) || !Shown(refs_.playButton)) return;
    Schedule(tap_, refs_.playButton, now, rng_.Range(kReadMin, kReadMax));
    ++stats_.plays;
}

void AutoPlayer::PlayField(engine::Engine& engine, double now) {
    if (Shown(refs_.gameOverPanel)) {
        LetGo(now);
        if (gameOverSince_ < 0) gameOverSince_ = now;
        const bool retryStill = Settled(retrySettle_, refs_.retryButton);
        const bool menuStill = Settled(menuSettle_, refs_.menuButton);
        if (now - gameOverSince_ < kGameOverRead || !TapIdle(tap_, now)) return;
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
    PlayHookAndPush(engine, now);
    PlayResize(engine, now);
}

void AutoPlayer::PlayHookAndPush(engine::Engine& engine, double now) {
    GameObject* hook = refs_.hook.Get();
    GameObject* head = refs_.hookHead.Get();
    GameObject* target = refs_.hookTarget.Get();
    if (!hook || !head || !target) return;
    auto* headSphere = head->GetComponent<engine::SphereCollider>();
    if (!headSphere) return;
    const auto* physics = engine.FindService<engine::PhysicsWorld>();
    const Vec2 g = physics ? physics->Gravity() : Vec2{0, -5};

    // Where the head is once the hook is down.
    const Vec2 lowered =
        (target->transform().Position() + head->transform().Position() - hook->transform().Position()).XY();
    const float headRadius = headSphere->WorldRadius();

    bool seated = false;
    double soonest = kNever;
    BallView views[3];
    double meets[3] = {kNever, kNever, kNever};
    int count = 0;
    for (const ObjectRef& ref : refs_.balls) {
        if (GameObject* ball = ref.Get(); ball && SeatedOn(*ball, *hook)) seated = true;
        BallView view;
        if (!ViewOf(ref, view) || !view.catchable) continue;
        meets[count] = MeetTime(view.p, view.v, g, lowered, view.radius + headRadius, kLookAhead);
        soonest = std::min(soonest, meets[count]);
        views[count++] = view;
    }
    if (seated && !ballSeated_) ++stats_.seatedCatches;
    ballSeated_ = seated;

    // A shoved ball is on its way to the hook: have the hook ready with the other finger.
    bool shoved = false;
    if (GameObject* ball = shovedBall_.Get();
        ball && now - shovedAt_ < kShoveFollow && !ball->transform().Parent())
        shoved = ball->transform().Position().y > lowered.y - headRadius;
    // Hook: down while a ball is about to reach the lowered head; up once it is caught (the
    // caught ball has switched the head off) or the chance has gone.
    Want(hook_, !seated && (soonest <= kHookLead || shoved), now);

    // Push: for a ball that will pass the hook by, shove the rod out as it comes down onto it.
    if (push_.down && now - push_.downSince >= kPushHold) Want(push_, false, now);
    GameObject* rod = refs_.pushRod.Get();
    GameObject* rodTarget = refs_.pushTarget.Get();
    GameObject* rodHead = refs_.pushHead.Get();
    if (!rod || !rodTarget || !rodHead || push_.down || push_.pending) return;
    auto* rodBox = rodHead->GetComponent<engine::BoxCollider>();
    if (!rodBox) return;
    const Vec2 rodOut =
        (rodHead->transform().Position() + rodTarget->transform().Position() - rod->transform().Position())
            .XY();
    const Vec2 rodSize = rodBox->WorldSize();
    for (int i = 0; i < count; ++i) {
        if (meets[i] != kNever) continue;
        const BallView& view = views[i];
        double t = 0;
        float x = 0;
        const float height = rodOut.y + rodSize.y * 0.5f + view.radius * kPushAbove;
        if (!CrossTime(view.p, view.v, g, height, kLookAhead, t, x)) continue;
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

void AutoPlayer::PlayResize(engine::Engine& engine, double now) {
    if (!TapIdle(ballTap_, now) || ballSeated_) return;
    const game::SaveData& save = game::SaveData::Instance;
    if (save.Coins < save.SizeCoins) return;
    GameObject* head = refs_.hookHead.Get();
    if (!head) return;
    const float headY = refs_.hookTarget ? WorldXY(refs_.hookTarget).y : head->transform().Position().y;
    for (const ObjectRef& ref : refs_.balls) {
        BallView view;
        if (!ViewOf(ref, view) || view.catchable || view.object->tag == "special") continue;
        // Worth it only while it can still come down onto the hook.
        if (view.p.y < headY + 1.0f || !OnScreen(engine, view.p)) continue;
        Schedule(ballTap_, ref, now, Reaction());
        ++stats_.resizeTaps;
        return;
    }
}

}  // namespace host
