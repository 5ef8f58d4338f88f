#include "app/bot/AutoPlayerTools.h"

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"

namespace host {

using engine::GameObject;
using engine::ObjectRef;

namespace {

// Between two purchases the bot plays a while, in seconds of real time.
constexpr float kPurchaseGapMin = 6.0f;
constexpr float kPurchaseGapMax = 14.0f;
constexpr float kReadMin = 0.3f;
constexpr float kReadMax = 0.8f;
constexpr double kTapHold = 0.06;
constexpr double kGunSeconds = 6.0;
// With no fire balls falling, a shower now and then all the same, when coins are plentiful.
constexpr double kShowerAnyway = 120.0;
constexpr int kShowerSpare = 200;
// The repair control has slid in once it is this far inside the right edge.
constexpr float kRepairInX = 600.0f;

bool Shown(const ObjectRef& ref) {
    GameObject* object = ref.Get();
    return object && object->ActiveInHierarchy();
}

bool Pressable(const ObjectRef& ref) {
    GameObject* object = ref.Get();
    if (!object || !object->ActiveInHierarchy()) return false;
    auto* button = object->GetComponent<engine::Button>();
    return button && button->Receives();
}

int PriceOf(int tool) {
    const game::SaveData& save = game::SaveData::Instance;
    switch (tool) {
        case ToolShopper::kFreeze:
            return save.FreezeCoins;
        case ToolShopper::kDeaccelerate:
            return save.DeaccelerationCoins;
        case ToolShopper::kNet:
            return save.NetCollectorCoins;
        default:
            return save.GunCoins;
    }
}

bool Running(int tool) {
    const game::Game_Controllers* gc = game::Game_Controllers::instance.Get();
    if (!gc) return true;
    switch (tool) {
        case ToolShopper::kFreeze:
            return gc->FreezeRunning();
        case ToolShopper::kDeaccelerate:
            return gc->DeaccelerateRunning();
        case ToolShopper::kNet:
            return gc->NetRunning();
        default:
            return game::GameManager::Instance().UseGun;
    }
}

}  // namespace

ToolShopper::ToolShopper(std::uint64_t seed) : rng_(seed * 0xD1B54A32D192ED03ull + 0x7001ull) {}

void ToolShopper::Scan(engine::Engine& engine) {
    Idle(engine);
    plan_ = Plan::None;
    gunSince_ = -1;
    controls_ = Controls{};
    constexpr std::string_view kToolNames[kToolCount] = {"FreezeButton", "DeaccelerateButton", "NetButton",
                                                         "GunButton"};
    engine.Objects().ForEachObject([&](GameObject& object) {
        const std::string_view name = object.name;
        for (int i = 0; i < kToolCount; ++i)
            if (name == kToolNames[i] && !controls_.tools[static_cast<std::size_t>(i)])
                controls_.tools[static_cast<std::size_t>(i)] = &object;
        if (name == "ToolPauseButton") controls_.pause = &object;
        if (name == "UnpauseBtn") controls_.resume = &object;
        if (name == "UseHookBtn") controls_.useHook = &object;
        if (name == "HookRepairBtn") controls_.repair = &object;
        if (name == "ExtinguisherButton") controls_.shower = &object;
    });
    controls_.anchor = controls_.pause;
    nextPurchase_ = engine.Time().RealTime() + rng_.Range(kPurchaseGapMin, kPurchaseGapMax);
}

void ToolShopper::Idle(engine::Engine& engine) {
    finger_.Lift(engine);
}

void ToolShopper::Tap(const ObjectRef& control, double now, double delay) {
    finger_.Aim(control, now + delay);
}

void ToolShopper::RunTap(engine::Engine& engine, double now) {
    const auto hold = [] { return kTapHold; };
    finger_.Run(engine, now, hold, 0);
}

bool ToolShopper::Affordable(Tool tool) const {
    return game::SaveData::Instance.Coins >= PriceOf(tool) && !Running(tool) &&
           Pressable(controls_.tools[static_cast<std::size_t>(tool)]);
}

int ToolShopper::LeastBought() const {
    int best = -1;
    for (int i = 0; i < kToolCount; ++i) {
        if (!Affordable(static_cast<Tool>(i))) continue;
        if (best < 0 ||
            stats_.purchases[static_cast<std::size_t>(i)] < stats_.purchases[static_cast<std::size_t>(best)])
            best = i;
    }
    return best;
}

bool ToolShopper::FireBallFalling(engine::Engine& engine) const {
    bool falling = false;
    engine.Objects().ForEachObject([&falling](GameObject& object) {
        if (falling || object.tag != "fireball" || !object.ActiveInHierarchy()) return;
        auto* body = object.GetComponent<engine::RigidBody>();
        falling = body && !body->IsKinematic();
    });
    return falling;
}

void ToolShopper::Play(engine::Engine& engine, double now) {
    if (!controls_.anchor) Scan(engine);
    RunTap(engine, now);
    if (!finger_.Idle()) return;
    const game::SaveData& save = game::SaveData::Instance;

    // The second step of a plan that went through the tool pause.
    if (plan_ == Plan::PauseThenTool || plan_ == Plan::PauseThenResume) {
        const bool toTool = plan_ == Plan::PauseThenTool && planTool_ >= 0 &&
                            game::SaveData::Instance.Coins >= PriceOf(planTool_);
        plan_ = Plan::None;
        if (toTool) {
            Tap(controls_.tools[static_cast<std::size_t>(planTool_)], now, rng_.Range(kReadMin, kReadMax));
            ++stats_.purchases[static_cast<std::size_t>(planTool_)];
        } else if (Shown(controls_.resume)) {
            Tap(controls_.resume, now, rng_.Range(kReadMin, kReadMax));
            ++stats_.resumes;
        }
        return;
    }

    // A tool pause with no plan left for it (the tool grew too dear, or the pause came up only
    // after the plan had moved on) is ended: left open, the field would hold still for ever.
    if (Shown(controls_.resume)) {
        Tap(controls_.resume, now, rng_.Range(kReadMin, kReadMax));
        ++stats_.resumes;
        return;
    }

    // Gun mode for a while, then back to the hook.
    if (Shown(controls_.useHook)) {
        if (gunSince_ < 0) gunSince_ = now;
        if (now - gunSince_ >= kGunSeconds) {
            Tap(controls_.useHook, now, rng_.Range(kReadMin, kReadMax));
            ++stats_.hookSwitches;
            gunSince_ = -1;
            return;
        }
    } else {
        gunSince_ = -1;
    }

    // A damaged hook is mended as soon as the repair control has slid in and is affordable.
    if (GameObject* repair = controls_.repair.Get();
        repair && repair->transform().localPosition.x < kRepairInX && save.Coins >= save.HookRepairCoins &&
        Pressable(controls_.repair)) {
        Tap(controls_.repair, now, rng_.Range(kReadMin, kReadMax));
        ++stats_.repairs;
        return;
    }

    if (Pressable(controls_.shower) && save.Coins >= save.FireBallCoins &&
        (FireBallFalling(engine) ||
         (now - lastShower_ >= kShowerAnyway && save.Coins >= save.FireBallCoins + kShowerSpare))) {
        Tap(controls_.shower, now, rng_.Range(kReadMin, kReadMax));
        ++stats_.showers;
        lastShower_ = now;
        return;
    }

    if (now < nextPurchase_) return;
    const int tool = LeastBought();
    if (tool < 0) return;
    nextPurchase_ = now + rng_.Range(kPurchaseGapMin, kPurchaseGapMax);
    // Every other purchase goes through the tool pause; every fifth pause ends with a resume.
    ++plans_;
    if (plans_ % 2 == 0 && Pressable(controls_.pause)) {
        plan_ = plans_ % 10 == 0 ? Plan::PauseThenResume : Plan::PauseThenTool;
        planTool_ = tool;
        Tap(controls_.pause, now, rng_.Range(kReadMin, kReadMax));
        ++stats_.pauses;
        return;
    }
    Tap(controls_.tools[static_cast<std::size_t>(tool)], now, rng_.Range(kReadMin, kReadMax));
    ++stats_.purchases[static_cast<std::size_t>(tool)];
}

}  // namespace host
