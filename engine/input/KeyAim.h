#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/input/Key.h"

namespace engine {

// A surface aimed by keys, for players without a pointer. While live, the held direction keys
// move an aim point across the area (world units, clamped to it) and a fire key presses the
// target at that point, as a tap there would, but straight onto the target: a ball or a
// control under the point does not take it (InputService::PressAimed). The keys come from the
// input service's key-aim keys: keys that no shown control took.
//
// The marker (an object with its own look) follows the aim point while live and is hidden
// otherwise; make it a child of this object if this object may be hidden. The game says when
// the aim is live and where it starts (PlaceAim); unplaced, it starts at the area's centre.
class KeyAim : public Cloneable<KeyAim, Behaviour> {
public:
    Key left = Key::Left;
    Key right = Key::Right;
    Key up = Key::Up;
    Key down = Key::Down;
    std::vector<Key> fire{Key::F};
    float speed = 5.0f;  // world units per second of real time, so it aims in a pause too
    Vec2 areaMin{-2.8f, -5.0f};
    Vec2 areaMax{2.8f, 5.0f};
    ObjectRef marker;
    ObjectRef target;  // what a fire presses; this object when empty
    bool live = false;

    Vec2 Aim() const { return aim_; }
    bool Placed() const { return placed_; }
    int Shots() const { return shots_; }
    // Moves the aim point there (clamped to the area).
    void PlaceAim(Vec2 at);

    void Update() override;

private:
    Vec2 Clamped(Vec2 at) const;
    void ShowMarker(bool shown);

    Vec2 aim_{};
    bool placed_ = false;
    bool wasLive_ = false;
    int shots_ = 0;
};

}  // namespace engine
