#include "app/bot/TutorialPlayer.h"

#include <cmath>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiService.h"

namespace host {

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr float kReadMin = 0.4f;  // a new player reads before pressing
constexpr float kReadMax = 1.0f;
constexpr float kHoldMin = 0.04f;
constexpr float kHoldMax = 0.1f;
constexpr double kCooldown = 0.6;
constexpr double kHandSettle = 0.2;  // the hand is followed once it has stopped jumping
constexpr double kWatchAtEnd = 2.5;  // the finished tutorial is looked at before skipping
constexpr double kShotLead = 0.14;   // the gun needs 0.09 s to get to a tap
constexpr float kAimHalfWidth = 2.5f;
constexpr float kAimTop = 3.5f;
constexpr float kAimBottom = -3.3f;

bool Shown(const engine::ObjectRef& ref) {
    GameObject* object = ref.Get();
    return object && object->ActiveInHierarchy();
}

}  // namespace

TutorialPlayer::TutorialPlayer(std::uint64_t seed) : rng_(seed * 0x2545F4914F6CDD1Dull + 0x7177ull) {}

bool TutorialPlayer::BeforeFrame(engine::Engine& engine) {
    if (sceneIndex_ != engine.Scenes().CurrentIndex() || !refs_.anchor) Scan(engine);
    if (!refs_.hand || !refs_.skip) return false;
    const double now = engine.Time().RealTime();
    if (keys_.Active()) {
        if (keys_.Steer(engine, now)) {
            if (keys_.Fired()) {
                ++stats_.gunShots;
                ++stats_.gunKeyShots;
            }
            finger_.RestUntil(now + kCooldown);
        }
        return true;
    }
    const auto hold = [this] { return rng_.Range(kHoldMin, kHoldMax); };
    finger_.Run(engine, now, hold, kCooldown);
    if (finger_.Rested(now)) Decide(engine, now);
    return true;
}

void TutorialPlayer::Scan(engine::Engine& engine) {
    finger_.Lift(engine);
    keys_.Reset(engine);
    refs_ = Refs{};
    handStillSince_ = -1;
    doneSince_ = -1;
    sceneIndex_ = engine.Scenes().CurrentIndex();
    engine::ObjectRef any;
    engine.Objects().ForEachObject([&](GameObject& object) {
        if (!any && !object.SurvivesSceneLoad()) any = &object;
        const std::string_view name = object.name;
        if (name == "Hand" && !refs_.hand)
            refs_.hand = &object;
        else if (name == "SkipButton" && !refs_.skip)
            refs_.skip = &object;
        else if (name == "GunArea" && !refs_.gunArea)
            refs_.gunArea = &object;
        else if (name == "Ball" && !refs_.balls[0])
            refs_.balls[0] = &object;
        else if (name == "SmallBall" && !refs_.balls[1])
            refs_.balls[1] = &object;
    });
    // Without the guide's hand and skip control this is not the tutorial.
    if (!refs_.hand || !refs_.skip) refs_ = Refs{};
    // Any object of the scene dies with it, so a new scene is scanned afresh.
    refs_.anchor = refs_.hand ? refs_.hand : any;
}

bool TutorialPlayer::GuideDone(engine::Engine& engine) const {
    GameObject* skip = refs_.skip.Get();
    if (!skip || Shown(refs_.hand)) return false;
    // The skip control pulses once the last step is over.
    auto* tweens = engine.FindService<engine::TweenService>();
    return tweens && tweens->IsTweening(*skip) && std::fabs(skip->transform().localScale.x - 1.0f) > 1e-3f;
}

bool TutorialPlayer::AimAtABall(engine::Engine& engine, double now) {
    const auto* physics = engine.FindService<engine::PhysicsWorld>();
    const Vec2 g = physics ? physics->Gravity() : Vec2{0, -5};
    for (const engine::ObjectRef& ref : refs_.balls) {
        GameObject* ball = ref.Get();
        if (!ball || !ball->ActiveInHierarchy() || ball->transform().Parent()) continue;
        auto* body = ball->GetComponent<engine::RigidBody>();
        if (!body || body->IsKinematic()) continue;
        const Vec2 p = ball->transform().Position().XY();
        const Vec2 v = body->velocity();
        const float t = static_cast<float>(kShotLead);
        const Vec2 ahead = p + v * t + g * (0.5f * t * t);
        if (std::fabs(ahead.x) > kAimHalfWidth || ahead.y > kAimTop || ahead.y < kAimBottom) continue;
        // Every other shot by keys (the first of them too), as a keyboard player aims it.
        if (shotsBegun_++ % 2 == 0 && keys_.Begin(engine, ref, now)) return true;
        // A tap now is handled at the next frame's input: aim for the ball's place then.
        finger_.AimAt(ahead, now);
        ++stats_.gunShots;
        return true;
    }
    return false;
}

void TutorialPlayer::Decide(engine::Engine& engine, double now) {
    GameObject* hand = refs_.hand.Get();
    if (hand && hand->ActiveInHierarchy()) {
        doneSince_ = -1;
        const Vec2 point = hand->transform().Position().XY();
        if (handStillSince_ < 0 || !(point == handSeenAt_)) {
            handSeenAt_ = point;
            handStillSince_ = now;
            return;
        }
        if (now - handStillSince_ < kHandSettle) return;
        const auto* ui = engine.FindService<engine::UiService>();
        const engine::UiHit hit = ui ? ui->HitTest(point) : engine::UiHit{};
        if (!hit || !hit.button->Receives()) return;  // the step is still running
        if (&hit.button->Owner() == refs_.gunArea.Get()) {
            AimAtABall(engine, now);
            return;
        }
        finger_.AimAt(point, now + rng_.Range(kReadMin, kReadMax));
        ++stats_.guidePresses;
        // The next press waits for the hand to come to its next place.
        handStillSince_ = -1;
        return;
    }
    handStillSince_ = -1;
    if (!GuideDone(engine)) return;
    if (doneSince_ < 0) doneSince_ = now;
    if (now - doneSince_ < kWatchAtEnd) return;
    finger_.AimAt(refs_.skip->transform().Position().XY(), now + rng_.Range(kReadMin, kReadMax));
    ++stats_.skips;
}

}  // namespace host
