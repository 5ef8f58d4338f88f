#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Text.h"

namespace game {

// What the count-in shows: "READY" over 3, 2, 1 through the count-in's game time, then "GO!"
// for a moment as the balls are let go, so the second before play says what it is.
class CountInCue : public engine::Cloneable<CountInCue, engine::Behaviour> {
public:
    engine::ObjectRef Panel;            // shown through the count and the "GO!"
    engine::Ref<engine::Text> Count;    // the number, then "GO!"
    engine::Ref<engine::Text> Caption;  // "READY" over the number
    static constexpr double kGoSeconds = 0.5;
    static constexpr const char* kReady = "READY";
    static constexpr const char* kGo = "GO!";

    // The count-in of this many seconds of game time starts now.
    void Begin(double seconds);
    // Leaving the attempt (a panel, the menu) ends it at once.
    void End();
    bool Counting() const { return untilUs_ > 0; }

    void Start() override;
    void Update() override;

private:
    void Show();
    std::int64_t startUs_ = 0;
    std::int64_t untilUs_ = 0;  // the count's end, game microseconds; 0: not counting
};

}  // namespace game
