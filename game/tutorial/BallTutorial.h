#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace game {

class GameTutorial;

// A ball of the tutorial (also its small ball). Moves and attaches like the play scene's balls,
// but pays and charges nothing, plays no sound, counts no miss and keeps its colour. A tap
// raises the guide's finish signal (and makes a small ball catchable for free); a catch on the
// hook re-arms the hook when the ball is let go.
class BallTutorial : public engine::Cloneable<BallTutorial, engine::Behaviour> {
public:
    std::vector<engine::ObjectRef> OriginalPosition;  // spawn markers
    engine::ObjectRef ballPosition;                   // seat of a caught ball on the hook
    engine::ObjectRef Coin;                           // pop-up shown over a resized ball
    bool AcurateSize = false;                         // at catchable size (worked out at start)

    static constexpr float kCatchableScale = 0.5f;
    static constexpr float kPushForce = 500.0f;
    static constexpr double kReleaseSeconds = 1.2;
    static constexpr double kNetHandBackSeconds = 0.1;
    static constexpr double kResizeSeconds = 1.0;

    void Start() override;
    void Update() override;       // net hand-back poll
    void FixedUpdate() override;  // posture
    void OnMouseDown() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    engine::Sequence CreateSequence(std::string_view name) override;

private:
    engine::Sequence reset(engine::ObjectRef ballObject);
    engine::Sequence resetnet(engine::Ref<GameTutorial> controller);
    engine::Sequence SizeDelay();

    // A marker drawn among the markers the scene gave; null (with a warning) when it gave none.
    engine::GameObject* RandomMarker(int drawnFrom) const;
    void MoveToRandomMarker(engine::GameObject& ballObject) const;
};

}  // namespace game
