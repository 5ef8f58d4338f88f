// The tutorial's hook and push controls. Unlike the play scene's, they switch no collider:
// the tutorial's hook and rod stay as the scene set them.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/tutorial/GameTutorial.h"
#include "game/util/ObjectMoves.h"

namespace game {

using engine::TweenAxis::XY;

namespace {

constexpr float kMoveSeconds = 0.1f;

}  // namespace

void GameTutorial::HookCatcherDown() {
    MoveLocalTo(GetEngine(), Hook, HookTarget, XY, kMoveSeconds);
    ScaleX(GetEngine(), hookBg, 1.0f, kMoveSeconds);
}

void GameTutorial::HookCatcherUp() {
    MoveLocalTo(GetEngine(), Hook, HookOriginal, XY, kMoveSeconds);
    ScaleX(GetEngine(), hookBg, 0.0f, kMoveSeconds);
}

void GameTutorial::PushBarDown() {
    MoveLocalTo(GetEngine(), PushRod, PushTarget, XY, kMoveSeconds);
    ScaleX(GetEngine(), PushBg, 1.0f, kMoveSeconds);
}

void GameTutorial::PushBarUp() {
    MoveLocalTo(GetEngine(), PushRod, PushOriginal, XY, kMoveSeconds);
    ScaleX(GetEngine(), PushBg, 0.0f, kMoveSeconds);
}

}  // namespace game
