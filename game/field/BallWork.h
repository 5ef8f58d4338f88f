#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Renderer.h"

namespace game {

class Game_Controllers;

// A coloured ball of the play field (also the small ball). Keeps itself upright, sells a
// resize on tap, and turns its contacts with walls, the hook, the push bar and the net into
// misses, catches, shoves and net entries. Talks to the rest of the game only through the
// game manager, the save record and the controller's and sounds' singletons.
class BallWork : public engine::Cloneable<BallWork, engine::Behaviour> {
public:
    // Scene values.
    std::vector<engine::ObjectRef> OriginalPosition;  // spawn markers, at least nine
    engine::ObjectRef ballPosition;                   // seat of a caught ball on the hook
    engine::ObjectRef Coin;                           // coin pop-up; its first child has a text
    std::vector<engine::Material> BallTexture;        // ball colours, by the colour counter
    bool AcurateSize = false;                         // at catchable size (worked out at start)

    static constexpr float kCatchableScale = 0.5f;
    static constexpr float kSmallBallScale = 0.3f;
    static constexpr float kPushForce = 600.0f;
    static constexpr int kResizePriceStep = 20;
    static constexpr int kCatchCoins = 10;
    static constexpr int kColourCount = 6;  // the colour counter goes back to 0 here
    static constexpr double kWallOpenSeconds = 0.2;
    static constexpr double kReleaseSeconds = 0.5;
    static constexpr double kNetHandBackSeconds = 0.1;
    static constexpr double kResizeSeconds = 1.0;

    void Start() override;
    void Update() override;       // net hand-back poll
    void FixedUpdate() override;  // posture
    void OnMouseDown() override;  // resize
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    engine::Sequence CreateSequence(std::string_view name) override;

private:
    engine::Sequence ContactSequence(engine::ObjectRef other);
    engine::Sequence reset(engine::ObjectRef ballObject);
    engine::Sequence resetnet(engine::Ref<Game_Controllers> controller);
    engine::Sequence SizeDelay();

    // Spawn marker i of this ball; null (with a warning) when the scene gave fewer markers.
    engine::GameObject* Marker(int i) const;
    void MoveToRandomMarker(engine::GameObject& ballObject);
    void PayCatch();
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
