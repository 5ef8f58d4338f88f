#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/input/InputService.h"

namespace host {

// One finger of the bot, tapping as a player taps: aimed at a control (or a point) to be
// pressed at a given time, held down for a moment, lifted, and then resting for a while.
class BotFinger {
public:
    explicit BotFinger(int id) : id_(id) {}

    // No tap aimed or under way.
    bool Idle() const { return stage_ == Stage::Idle; }
    // Idle, and done resting after the last tap.
    bool Rested(double now) const { return Idle() && now >= due_; }

    // Presses the control where it is at `due`; nothing, if it is hidden or gone by then.
    void Aim(const engine::ObjectRef& control, double due);
    // Presses this point at `due`.
    void AimAt(engine::Vec2 at, double due);

    // Once a frame: presses when due, lifts hold() seconds later (hold is asked once a press, so
    // a bot may draw it from its generator), then rests for `rest` seconds.
    template <class Hold>
    void Run(engine::Engine& engine, double now, Hold&& hold, double rest) {
        auto& input = engine.Service<engine::InputService>();
        if (stage_ == Stage::Aimed && now >= due_) {
            if (!Press(input)) return;
            due_ = now + hold();
        } else if (stage_ == Stage::Down && now >= due_) {
            input.PointerUpWorld(id_, at_);
            stage_ = Stage::Idle;
            due_ = now + rest;
        }
    }

    // An idle finger rests until then (a shot the bot aims by keys takes its attention too).
    void RestUntil(double due) { due_ = due; }

    // Lifts the finger if it is down and forgets the tap and the rest (a new scene, a panel).
    void Lift(engine::Engine& engine);

private:
    enum class Stage { Idle, Aimed, Down };

    // Down on the aimed point or control; false, and idle, when the control is not shown.
    bool Press(engine::InputService& input);

    int id_;
    Stage stage_ = Stage::Idle;
    double due_ = 0;
    bool aimedAtControl_ = false;
    engine::ObjectRef target_;
    engine::Vec2 at_{};
};

}  // namespace host
