#include "app/bot/AutoPlayerGunKeys.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputService.h"
#include "engine/input/KeyAim.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace host {

namespace {

// Where the gun is aimed: where the ball will be a little after the shot, as with taps.
constexpr float kLead = 0.12f;
// Close enough to fire: the gun's catch zone and the ball overlap there.
constexpr float kFireReach = 0.25f;
// A key is held only while the aim is this far off on its axis, so it does not dither.
constexpr float kDeadZone = 0.08f;
// A ball it cannot reach in this time is left to the taps.
constexpr double kGiveUp = 1.5;

}  // namespace

void GunKeyAimer::Reset(engine::Engine& engine) {
    LetGo(engine);
    aimObject_ = {};
    looked_ = false;
    ball_ = {};
    fired_ = false;
}

engine::KeyAim* GunKeyAimer::LiveAim(engine::Engine& engine) {
    if (!looked_) {
        looked_ = true;
        engine.Objects().ForEachObject([this](engine::GameObject& object) {
            if (!aimObject_ && object.GetComponent<engine::KeyAim>()) aimObject_ = &object;
        });
    }
    engine::GameObject* object = aimObject_.Get();
    auto* aim = object && object->ActiveInHierarchy() ? object->GetComponent<engine::KeyAim>() : nullptr;
    return aim && aim->live ? aim : nullptr;
}

bool GunKeyAimer::Begin(engine::Engine& engine, engine::ObjectRef ball, double now) {
    if (!LiveAim(engine) || !ball.Alive()) return false;
    ball_ = ball;
    started_ = now;
    fired_ = false;
    return true;
}

void GunKeyAimer::Hold(engine::Engine& engine, engine::Key key, bool held) {
    const auto it = std::find(held_.begin(), held_.end(), key);
    auto& input = engine.Service<engine::InputService>();
    if (held && it == held_.end()) {
        input.PressKey(key, kKeyPointer);
        held_.push_back(key);
    } else if (!held && it != held_.end()) {
        input.KeyUp(key);
        held_.erase(it);
    }
}

void GunKeyAimer::LetGo(engine::Engine& engine) {
    for (engine::Key key : held_) engine.Service<engine::InputService>().KeyUp(key);
    held_.clear();
}

bool GunKeyAimer::Steer(engine::Engine& engine, double now) {
    fired_ = false;
    engine::KeyAim* aim = LiveAim(engine);
    const engine::GameObject* ball = ball_.Get();
    const auto* body = ball ? ball->GetComponent<engine::RigidBody>() : nullptr;
    const bool falling =
        ball && ball->ActiveInHierarchy() && !ball->transform().Parent() && body && !body->IsKinematic();
    if (!aim || !falling || now - started_ > kGiveUp) {
        LetGo(engine);
        ball_ = {};
        return aim != nullptr;  // gave up: the caller may tap instead
    }
    const auto* physics = engine.FindService<engine::PhysicsWorld>();
    const engine::Vec2 g = physics ? physics->Gravity() : engine::Vec2{0, -5};
    const engine::Vec2 p = ball->transform().Position().XY();
    const engine::Vec2 target = p + body->velocity() * kLead + g * (0.5f * kLead * kLead);
    const engine::Vec2 off = target - aim->Aim();
    if (off.Length() < kFireReach) {
        LetGo(engine);
        auto& input = engine.Service<engine::InputService>();
        input.PressKey(engine::Key::F, kKeyPointer);
        input.KeyUp(engine::Key::F);
        ball_ = {};
        fired_ = true;
        ++shots_;
        return true;
    }
    Hold(engine, engine::Key::Left, off.x < -kDeadZone);
    Hold(engine, engine::Key::Right, off.x > kDeadZone);
    Hold(engine, engine::Key::Down, off.y < -kDeadZone);
    Hold(engine, engine::Key::Up, off.y > kDeadZone);
    return false;
}

}  // namespace host
