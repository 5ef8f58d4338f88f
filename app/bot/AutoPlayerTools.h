#pragma once

#include <array>
#include <cstdint>

#include "app/bot/BotFinger.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Random.h"

namespace engine {
class Engine;
}  // namespace engine

namespace host {

// The autoplay bot's shopping: while a level is in play it spends coins on the power-up tools
// (the one it has bought least first, now and then through the tool pause, and now and then
// only pausing and resuming), goes back from gun mode to the hook after a while, repairs a
// damaged hook and buys an extinguisher shower while fire balls fall (or, when none come, once
// in a long while). One tap at a time with its own finger, after a reading delay from its own
// generator, so a seed plays the same game.
class ToolShopper {
public:
    explicit ToolShopper(std::uint64_t seed);

    // A new scene: its controls are looked up afresh and any pending tap is dropped.
    void Scan(engine::Engine& engine);
    // Once per frame while a level is in play (no panel shown), before the frame runs.
    void Play(engine::Engine& engine, double now);
    // Lifts a finger left down, for example when a panel comes up.
    void Idle(engine::Engine& engine);

    enum Tool { kFreeze, kDeaccelerate, kNet, kGun, kToolCount };
    struct Stats {
        std::array<int, kToolCount> purchases{};  // presses on a tool the bot could afford
        int pauses = 0;
        int resumes = 0;
        int hookSwitches = 0;
        int repairs = 0;
        int showers = 0;
    };
    const Stats& GetStats() const { return stats_; }

    static constexpr int kToolFinger = 15;

private:
    struct Controls {
        engine::ObjectRef anchor;
        std::array<engine::ObjectRef, kToolCount> tools;
        engine::ObjectRef pause, resume, useHook, repair, shower;
    };
    enum class Plan { None, Tool, PauseThenTool, PauseThenResume };

    void Tap(const engine::ObjectRef& control, double now, double delay);
    void RunTap(engine::Engine& engine, double now);
    bool Affordable(Tool tool) const;
    int LeastBought() const;  // an affordable tool the bot has bought least, or -1
    bool FireBallFalling(engine::Engine& engine) const;

    engine::Random rng_;
    Controls controls_;
    BotFinger finger_{kToolFinger};
    Plan plan_ = Plan::None;
    int planTool_ = -1;
    double nextPurchase_ = 0;
    double gunSince_ = -1;
    double lastShower_ = 0;
    int plans_ = 0;
    Stats stats_;
};

}  // namespace host
