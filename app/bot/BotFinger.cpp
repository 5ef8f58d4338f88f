/*
 * Takes one finger from idle through aimed to down. Aim while idle: aiming overwrites the stage,
 * so a finger still down would lose its pointer-up.
 */
#include "app/bot/BotFinger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace host {

void BotFinger::Aim(const engine::ObjectRef& control, double due) {
    stage_ = Stage::Aimed;
    aimedAtControl_ = true;
    target_ = control;
    due_ = due;
}

void BotFinger::AimAt(engine::Vec2 at, double due) {
    stage_ = Stage::Aimed;
    aimedAtControl_ = false;
    at_ = at;
    due_ = due;
}

void BotFinger::Lift(engine::Engine& engine) {
    if (stage_ == Stage::Down) engine.Service<engine::InputService>().PointerUpWorld(id_, at_);
    stage_ = Stage::Idle;
    due_ = 0;
}

bool BotFinger::Press(engine::InputService& input) {
    if (aimedAtControl_) {
        engine::GameObject* control = target_.Get();
        if (!control || !control->ActiveInHierarchy()) {
            stage_ = Stage::Idle;
            return false;
        }
        // Storing the place in at_ makes the later lift happen where the press did, even if the
        // control moves in between.
        at_ = control->transform().Position().XY();
    }
    input.PointerDownWorld(id_, at_);
    stage_ = Stage::Down;
    return true;
}

}  // namespace host
