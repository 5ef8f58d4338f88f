#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/Ease.h"

namespace engine {

class Engine;
class GameObject;

// Which components of the target a tween drives; the others keep their value.
namespace TweenAxis {
inline constexpr std::uint8_t X = 1;
inline constexpr std::uint8_t Y = 2;
inline constexpr std::uint8_t Z = 4;
inline constexpr std::uint8_t XY = X | Y;
inline constexpr std::uint8_t XYZ = X | Y | Z;
}  // namespace TweenAxis

enum class TweenLoop {
    None,      // runs once, then completes
    PingPong,  // there and back again without end; never completes
};

struct TweenOptions {
    std::uint8_t axes = TweenAxis::XYZ;
    std::string ease = "linear";  // a standard ease name, see FindEase
    bool isLocal = true;          // local position; false: world position (moves only)
    TweenLoop loop = TweenLoop::None;
    bool ignoreTimeScale = false;  // real time: runs on while the game is paused
    // On arrival, start the timed sequence of this name on the first behaviour of
    // oncompletetarget (the tweened object when unset) that knows it.
    std::string oncomplete{};
    ObjectRef oncompletetarget{};
    std::function<void()> onCompleteCallback{};  // also on arrival, after the sequence
};

using TweenId = std::uint64_t;

// Moves and scales objects towards targets over time with a named ease.
//
// A tween belongs to its object: it ends, without completing, when the object is destroyed.
// It keeps running while the object is hidden (the game hides objects in mid-slide and
// expects them to arrive, e.g. a slider hidden half a second into its one-second slide-out).
// A new move (or scale) of an object takes the axes it drives away from the older moves (or
// scales) of that object; an older tween left with no axis ends without completing. So the
// latest request wins, as when a control is pressed and released again within a slide.
//
// Tweens run in game time, so they stand still at time scale 0, except with ignoreTimeScale
// or on objects that the real-time predicate marks (UI), which run in real time. Time is
// measured from the clock at the request, in whole microseconds, and advanced once per frame
// after the timed sequences.
class TweenService : public EngineSystem {
public:
    explicit TweenService(Engine& engine);

    void OnLateFrame() override;

    TweenId MoveTo(GameObject& object, Vec3 target, float seconds, TweenOptions options = {});
    TweenId ScaleTo(GameObject& object, Vec3 target, float seconds,
                    TweenOptions options = {});  // local scale

    // Ends tweens without completing them.
    void Cancel(GameObject& object);
    void Cancel(TweenId id);
    void CancelAll();

    bool IsTweening(const GameObject& object) const;
    std::size_t ActiveCount() const;

    // Set by the UI: true for an object that tweens in real time. Asked once, when a tween is
    // requested, for the tweened object; the rule itself decides whether parents count.
    void SetRealTimePredicate(std::function<bool(const GameObject&)> predicate);

private:
    enum class Kind : std::uint8_t { Move, Scale };

    struct Tween {
        TweenId id = 0;
        ObjectRef object;
        Kind kind = Kind::Move;
        std::uint8_t axes = 0;
        bool world = false;
        bool realTime = false;
        bool pingPong = false;
        bool live = true;
        EaseFunction ease = nullptr;
        Vec3 from{};
        Vec3 to{};
        std::int64_t startUs = 0;
        std::int64_t durationUs = 0;
        std::string oncomplete{};
        ObjectRef oncompletetarget{};
        std::function<void()> onCompleteCallback;
    };
    struct Completion {
        std::string sequence;
        ObjectRef target;
        std::function<void()> callback;
    };

    TweenId Add(GameObject& object, Kind kind, Vec3 target, float seconds, TweenOptions&& options);
    bool UsesRealTime(const GameObject& object) const;
    void Apply(const Tween& tween, GameObject& object, float eased) const;
    void RunCompletion(Completion& completion);
    void Compact();

    Engine& engine_;
    std::vector<Tween> tweens_;
    std::vector<Completion> completions_;  // reused between frames
    std::function<bool(const GameObject&)> realTimePredicate_;
    TweenId nextId_ = 1;
    bool advancing_ = false;
};

}  // namespace engine
