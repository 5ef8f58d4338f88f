#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "game/field/FieldBall.h"

namespace game {

class GameTutorial;

// A ball of the tutorial (also its small ball). Moves and attaches like the play scene's balls,
// but pays and charges nothing, plays no sound, counts no miss and keeps its colour. A tap
// raises the guide's finish signal (and makes a small ball catchable for free); a catch on the
// hook re-arms the hook when the ball is let go.
class BallTutorial : public engine::Cloneable<BallTutorial, FieldBall> {
public:
    static constexpr float kPushForce = 500.0f;
    static constexpr double kReleaseSeconds = 1.2;

    void Update() override;  // net hand-back poll
    void OnMouseDown() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    // A marker drawn among the first drawnFrom the scene gave; null (with a warning) when it
    // gave none.
    engine::GameObject* DrawMarker(int drawnFrom) const override;

private:
    engine::Sequence reset(engine::ObjectRef ballObject);
    engine::Sequence resetnet(engine::Ref<GameTutorial> controller);
};

}  // namespace game
