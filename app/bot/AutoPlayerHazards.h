#pragma once

#include "app/bot/AutoPlayerGunKeys.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Engine;
}

namespace host {

// The bot's eye for the later levels: it keeps the hook out of a falling wave's way, and in gun
// mode it taps the field just ahead of each free ball so that the gun pops up in its path.
// Deterministic: it draws nothing, so the bot's seed alone decides a game.
class AutoPlayerHazards {
public:
    // A new scene: nothing is pending.
    void Reset(engine::Engine& engine);

    // True when a stone or saw ball will come within reach of the lowered hook head soon, so
    // that holding the hook now would take damage.
    bool HookInWay(engine::Engine& engine, engine::Vec2 loweredHead, float headRadius) const;

    // Before each frame in play: lifts a tap of the last frame and, in gun mode, taps ahead of
    // a free ball once the last tap's window has run out; every other shot it aims and fires
    // by keys instead, while the scene has a live key aim.
    void PlayGun(engine::Engine& engine, double now, const engine::ObjectRef* balls, int count);

    int GunTaps() const { return gunTaps_; }
    int GunKeyShots() const { return keys_.Shots(); }

    static constexpr int kGunFinger = 15;

private:
    bool down_ = false;
    engine::Vec2 at_{};
    double nextTap_ = 0;
    int gunTaps_ = 0;
    int shotsBegun_ = 0;
    GunKeyAimer keys_;
};

}  // namespace host
