#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace game {

// What every ball of a field does with its body, in play and in the tutorial alike: it keeps
// upright, takes a spawn marker's place, sits on the hook it is caught by, is shoved by the
// push bar, hangs in the net, is let go again at a spawn marker, and grows to catchable size.
// What a catch, a miss or a net entry is worth, and who hears of it, is the deriving ball's.
class FieldBall : public engine::Behaviour {
public:
    // Scene values.
    std::vector<engine::ObjectRef> OriginalPosition;  // spawn markers
    engine::ObjectRef ballPosition;                   // seat of a caught ball on the hook
    engine::ObjectRef Coin;                           // pop-up shown over a resized ball
    bool AcurateSize = false;                         // at catchable size (worked out at start)

    static constexpr float kCatchableScale = 0.5f;
    static constexpr double kNetHandBackSeconds = 0.1;
    static constexpr double kResizeSeconds = 1.0;
    static constexpr int kSpawnMarkersDrawn = 9;  // a re-entering ball takes one of the first nine
    static constexpr int kStartMarkersMoved = 4;  // a starting ball moves one of the first four

    void Start() override;        // start marker, posture, catchable size
    void FixedUpdate() override;  // posture

    // Seats a caught ball on the hook's seat, held still, and stops the touched hook head from
    // catching more: the special ball is caught this way too.
    static void SeatOnHook(engine::GameObject& ball, engine::GameObject& touchedHook,
                           const engine::ObjectRef& seat);

protected:
    engine::Sequence CreateSequence(std::string_view name) override;

    // A spawn marker drawn among the first drawnFrom; null (with the ball's own warning) when
    // the scene gave none there.
    virtual engine::GameObject* DrawMarker(int drawnFrom) const = 0;
    void MoveToRandomMarker(engine::GameObject& ballObject) const;

    // Shoves the ball along its own right axis for one fixed step.
    void Shove(float force);
    // Hangs the ball in the net, held still.
    void HangInNet();
    // Lets a ball go from the hook at a spawn marker, upright and falling again.
    void LetGoFromHook(engine::GameObject& ballObject) const;
    // Lets every ball held in the net go at a spawn marker and empties the list.
    void LetGoOfNet(std::vector<engine::ObjectRef>& netBalls) const;
    // Holds the ball still under its pop-up while it grows to catchable size, then lets it fall.
    void GrowToCatchableSize();
    // A ball still too small to be caught takes taps beside it, within a finger's width (small
    // and fast, it is hard to hit); in gun mode taps beside it aim the gun instead. Called
    // every frame, as the gun comes and goes.
    void KeepTouchReach();

    static void FreezeRotation(engine::GameObject& object);

private:
    engine::Sequence SizeDelay();
};

}  // namespace game
