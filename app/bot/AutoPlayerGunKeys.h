#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/input/Key.h"

namespace engine {
class Engine;
class KeyAim;
}  // namespace engine

namespace host {

// The bot's keyboard gun: steers the scene's live key aim towards the point a free ball will
// reach with the arrow keys and fires with F once it is there, through the input service's key
// path (the one a window's keys take when no control has them), so long runs cover keyboard
// aiming too. Deterministic: no draws of its own.
class GunKeyAimer {
public:
    // The pointer a key would click a control with (none has these keys in play).
    static constexpr int kKeyPointer = 16;

    // A new scene: nothing held, the aim looked up again.
    void Reset(engine::Engine& engine);

    // The scene's live key aim, or null.
    engine::KeyAim* LiveAim(engine::Engine& engine);

    // Starts steering towards the ball; false without a live key aim.
    bool Begin(engine::Engine& engine, engine::ObjectRef ball, double now);
    bool Active() const { return ball_.Alive() || !held_.empty(); }
    // One frame of steering. True on the frame it fires (or gives up: see Fired()).
    bool Steer(engine::Engine& engine, double now);
    bool Fired() const { return fired_; }
    int Shots() const { return shots_; }

private:
    void Hold(engine::Engine& engine, engine::Key key, bool held);
    void LetGo(engine::Engine& engine);

    engine::ObjectRef aimObject_;
    bool looked_ = false;
    engine::ObjectRef ball_;
    double started_ = 0;
    bool fired_ = false;
    std::vector<engine::Key> held_;
    int shots_ = 0;
};

}  // namespace host
