#include "app/bot/AutoPlayerHazards.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputService.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"

namespace host {

namespace {

// How far ahead a hazard's fall is followed, and the margin kept around the head.
constexpr double kHazardLookAhead = 0.6;
constexpr double kHazardStep = 0.02;
constexpr float kHazardMargin = 0.15f;

// The gun arrives about a tenth of a second after the tap; the tap goes where the ball will be
// then, but never onto the ball itself (that tap would be the ball's).
constexpr double kGunLead = 0.12;
constexpr float kOffBall = 0.36f;
constexpr double kGunWindow = 0.55;  // a little over the gun's half second
constexpr float kFieldTop = 4.6f;
constexpr float kFieldBottom = -4.4f;
constexpr float kFieldSide = 2.4f;

engine::Vec2 Gravity(engine::Engine& engine) {
    const auto* physics = engine.FindService<engine::PhysicsWorld>();
    return physics ? physics->Gravity() : engine::Vec2{0, -5};
}

engine::Vec2 Ahead(engine::Vec2 p, engine::Vec2 v, engine::Vec2 g, double t) {
    const auto s = static_cast<float>(t);
    return p + v * s + g * (0.5f * s * s);
}

bool Falling(const engine::GameObject& object, const engine::RigidBody*& body) {
    if (!object.ActiveInHierarchy() || object.transform().Parent()) return false;
    body = object.GetComponent<engine::RigidBody>();
    return body && !body->IsKinematic();
}

}  // namespace

void AutoPlayerHazards::Reset(engine::Engine& engine) {
    down_ = false;
    nextTap_ = 0;
    keys_.Reset(engine);
}

bool AutoPlayerHazards::HookInWay(engine::Engine& engine, engine::Vec2 loweredHead, float headRadius) const {
    const game::Game_Controllers* controller = game::Game_Controllers::instance.Get();
    if (!controller) return false;
    const engine::Vec2 g = Gravity(engine);
    // Fire balls do the hook no harm; stones and saw balls do.
    for (const std::vector<engine::ObjectRef>* pool : {&controller->StonesPool, &controller->SawBallPool}) {
        for (const engine::ObjectRef& ref : *pool) {
            const engine::GameObject* hazard = ref.Get();
            const engine::RigidBody* body = nullptr;
            if (!hazard || !Falling(*hazard, body)) continue;
            const auto* sphere = hazard->GetComponent<engine::SphereCollider>();
            if (!sphere || !sphere->IsEnabled()) continue;
            const float reach = headRadius + sphere->WorldRadius() + kHazardMargin;
            const engine::Vec2 p = hazard->transform().Position().XY();
            for (double t = 0; t <= kHazardLookAhead; t += kHazardStep)
                if ((Ahead(p, body->velocity(), g, t) - loweredHead).Length() < reach) return true;
        }
    }
    return false;
}

void AutoPlayerHazards::PlayGun(engine::Engine& engine, double now, const engine::ObjectRef* balls,
                                int count) {
    auto& input = engine.Service<engine::InputService>();
    if (down_) {
        input.PointerUpWorld(kGunFinger, at_);
        down_ = false;
    }
    if (keys_.Active()) {
        if (keys_.Steer(engine, now)) nextTap_ = now + (keys_.Fired() ? kGunWindow : 0.0);
        return;
    }
    if (!game::GameManager::Instance().UseGun || now < nextTap_) return;
    const engine::Vec2 g = Gravity(engine);
    for (int i = 0; i < count; ++i) {
        const engine::GameObject* ball = balls[i].Get();
        const engine::RigidBody* body = nullptr;
        if (!ball || !Falling(*ball, body)) continue;
        const engine::Vec2 p = ball->transform().Position().XY();
        if (p.y > kFieldTop || p.y < kFieldBottom || std::fabs(p.x) > kFieldSide) continue;
        // Every other shot by keys, when the scene can be aimed by them.
        if (shotsBegun_++ % 2 == 1 && keys_.Begin(engine, balls[i], now)) return;
        engine::Vec2 tap = Ahead(p, body->velocity(), g, kGunLead);
        if ((tap - p).Length() < kOffBall) tap = p + engine::Vec2{0, -kOffBall};
        input.PointerDownWorld(kGunFinger, tap);
        at_ = tap;
        down_ = true;
        nextTap_ = now + kGunWindow;
        ++gunTaps_;
        return;
    }
}

}  // namespace host
