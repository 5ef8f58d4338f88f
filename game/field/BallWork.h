#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Renderer.h"
#include "game/field/FieldBall.h"

namespace game {

class Game_Controllers;

// A coloured ball of the play field (also the small ball). Sells a resize on tap, and turns its
// contacts with walls, the hook, the push bar and the net into misses, catches, shoves and net
// entries. Talks to the rest of the game only through the game manager, the save record and the
// controller's and sounds' singletons.
class BallWork : public engine::Cloneable<BallWork, FieldBall> {
public:
    // Scene values (the spawn markers, at least nine, the seat and the pop-up are the field
    // ball's; the pop-up's first child has a text for the price).
    std::vector<engine::Material> BallTexture;  // ball colours, by the colour counter

    static constexpr float kSmallBallScale = 0.3f;
    static constexpr float kPushForce = 600.0f;
    static constexpr int kResizePriceStep = 20;
    static constexpr int kColourCount = 6;  // the colour counter goes back to 0 here
    static constexpr double kWallOpenSeconds = 0.2;
    static constexpr double kReleaseSeconds = 0.5;

    void Start() override;
    void Update() override;       // net hand-back poll
    void FixedUpdate() override;  // posture; a new step for the fall count
    void OnMouseDown() override;  // resize
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    // Draws an index below drawnFrom; null (with a warning naming it) when the scene gave no
    // marker there.
    engine::GameObject* DrawMarker(int drawnFrom) const override;

private:
    engine::Sequence ContactSequence(engine::ObjectRef other);
    engine::Sequence reset(engine::ObjectRef ballObject);
    engine::Sequence resetnet(engine::Ref<Game_Controllers> controller);

    bool fellThisStep_ = false;  // a wall contact of this physics step has counted the fall
};

// Lives on a wall that a missed ball has switched off, and switches its box collider on
// again when the wait is over. The wait belongs to the wall, not to the ball, because the
// gun may hide the ball meanwhile, which ends the ball's own sequences; the wall would
// otherwise stay open and let every later ball fall out of the field uncounted.
class WallReopen : public engine::Cloneable<WallReopen, engine::Behaviour> {
public:
    // Switches the wall's box collider off and on again after the given seconds.
    static void SwitchOffFor(engine::GameObject& wall, double seconds);

private:
    engine::Sequence Reopen(double seconds);
};

}  // namespace game
