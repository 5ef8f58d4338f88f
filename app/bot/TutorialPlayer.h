#pragma once

#include <cstdint>

#include "app/bot/AutoPlayerGunKeys.h"
#include "app/bot/BotFinger.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Random.h"

namespace engine {
class Engine;
}

namespace host {

// The autoplay bot's part for the tutorial scene: it follows the guide's hand as a new player
// does, pressing the control the hand points at once the hand has settled; while the hand points
// at the gun's aim area it taps just ahead of a falling ball (every other shot it aims and fires
// by keys instead); when the guide is done (hand gone, every guide button locked and the skip
// control pulsing) it watches the balls for a moment and presses skip. A tap comes after a short reading
// delay drawn from its own generator.
class TutorialPlayer {
public:
    explicit TutorialPlayer(std::uint64_t seed);

    // True when the current scene is the tutorial: then this frame is the tutorial bot's, and
    // it has queued what it decided.
    bool BeforeFrame(engine::Engine& engine);

    struct Stats {
        int guidePresses = 0;  // presses on the control the hand pointed at
        int gunShots = 0;      // taps on the aim area, and shots aimed by keys
        int gunKeyShots = 0;   // of those, aimed and fired by keys
        int skips = 0;
    };
    const Stats& GetStats() const { return stats_; }

    static constexpr int kFinger = 21;

private:
    struct Refs {
        engine::ObjectRef hand, skip, gunArea, anchor;
        engine::ObjectRef balls[2];
    };

    void Scan(engine::Engine& engine);
    void Decide(engine::Engine& engine, double now);
    bool GuideDone(engine::Engine& engine) const;
    bool AimAtABall(engine::Engine& engine, double now);

    engine::Random rng_;
    Refs refs_;
    int sceneIndex_ = -1;
    BotFinger finger_{kFinger};
    engine::Vec2 handSeenAt_{};
    double handStillSince_ = -1;
    double doneSince_ = -1;
    GunKeyAimer keys_;
    int shotsBegun_ = 0;
    Stats stats_;
};

}  // namespace host
