#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace game {

// Teaches the hook on level 1: until the player's first catch ever, the hook's control carries
// a pulsing cue ("HOLD") whenever a ball is in play. The first catch is kept in the preference
// store, so the cue does not come back in later attempts or runs.
class HoldCue : public engine::Cloneable<HoldCue, engine::Behaviour> {
public:
    static constexpr const char* kCaughtKey = "FirstCatch";
    static constexpr float kPulseScale = 1.15f;
    static constexpr float kPulseSeconds = 0.45f;

    engine::ObjectRef Cue;   // shown while the player still has to learn the hook
    engine::ObjectRef Held;  // the hook's highlight: open while the control is held

    void Start() override;
    void Update() override;

private:
    bool learned_ = false;
};

}  // namespace game
