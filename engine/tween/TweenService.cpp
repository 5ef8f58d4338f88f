/*
 * Moves and scales objects over time. Add records a tween with its start value and start time, and
 * OnLateFrame computes each live tween's value from the time elapsed since then, so uneven frames
 * add no drift. Ending a tween just clears its live flag; Compact removes the dead entries later.
 * Completions are collected during the pass and run after it, when the list may change again.
 */
#include "engine/tween/TweenService.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Widened to double before scaling and then rounded, so 0.3f becomes exactly 300000.
std::int64_t ToMicros(float seconds) {
    if (!(seconds > 0.0f)) return 0;  // negative and NaN durations arrive at once
    return std::llround(static_cast<double>(seconds) * 1e6);
}

// The end value is returned as it is because the sum can round away from it: from 100000000 to 1,
// the float difference rounds to -100000000 and the sum would be 0.
float Lerp(float from, float to, float eased) {
    return eased == 1.0f ? to : from + (to - from) * eased;
}

}  // namespace

TweenService::TweenService(Engine& engine) : engine_(engine) {}

TweenId TweenService::MoveTo(GameObject& object, Vec3 target, float seconds, TweenOptions options) {
    return Add(object, Kind::Move, target, seconds, std::move(options));
}

TweenId TweenService::ScaleTo(GameObject& object, Vec3 target, float seconds, TweenOptions options) {
    options.isLocal = true;
    return Add(object, Kind::Scale, target, seconds, std::move(options));
}

// The newest request wins, axis by axis, among tweens of the same kind on the same object. With a
// move on X, Y and Z running, a new move on Y leaves the older one X and Z. An older tween left
// with no axis ends without its completion. World and local moves count as the same kind here.
TweenId TweenService::Add(GameObject& object, Kind kind, Vec3 target, float seconds, TweenOptions&& options) {
    EaseFunction ease = FindEase(options.ease);
    if (!ease) {
        engine_.Logger().Warning("Unknown ease " + options.ease + ", using linear");
        ease = ease::Linear;
    }

    const ObjectRef ref = object.Handle();
    const std::uint8_t axes = options.axes & TweenAxis::XYZ;
    for (Tween& older : tweens_) {
        if (!older.live || older.kind != kind || !(older.object == ref)) continue;
        older.axes = static_cast<std::uint8_t>(older.axes & ~axes);
        if (older.axes == 0) older.live = false;
    }

    Tween tween;
    tween.id = nextId_++;
    tween.object = ref;
    tween.kind = kind;
    tween.axes = axes;
    tween.world = kind == Kind::Move && !options.isLocal;
    // Decided once, here: the start time below is read from the chosen clock, and OnLateFrame must
    // measure against that same clock.
    tween.realTime = options.ignoreTimeScale || UsesRealTime(object);
    tween.pingPong = options.loop == TweenLoop::PingPong;
    tween.ease = ease;
    const Transform& t = object.transform();
    // Taken at the time of the request, so the object's later movement does not shift the start of
    // the path.
    tween.from = kind == Kind::Scale ? t.localScale : (tween.world ? t.Position() : t.localPosition);
    tween.to = target;
    const Clock& clock = engine_.Time();
    tween.startUs = tween.realTime ? clock.RealMicros() : clock.GameMicros();
    tween.durationUs = ToMicros(seconds);
    tween.oncomplete = std::move(options.oncomplete);
    // Unset means the tweened object; a given target that has died since gets nothing.
    tween.oncompletetarget = options.oncompletetarget == ObjectRef{} ? ref : options.oncompletetarget;
    tween.onCompleteCallback = std::move(options.onCompleteCallback);
    tweens_.push_back(std::move(tween));
    return tweens_.back().id;
}

bool TweenService::UsesRealTime(const GameObject& object) const {
    return realTimePredicate_ && realTimePredicate_(object);
}

// Starts from the object's current value and replaces just the tween's own axes. That lets one
// tween on X and another on Y work on the same object in the same pass without undoing each other.
void TweenService::Apply(const Tween& tween, GameObject& object, float eased) const {
    Transform& t = object.transform();
    Vec3 value = tween.kind == Kind::Scale ? t.localScale : (tween.world ? t.Position() : t.localPosition);
    if (tween.axes & TweenAxis::X) value.x = Lerp(tween.from.x, tween.to.x, eased);
    if (tween.axes & TweenAxis::Y) value.y = Lerp(tween.from.y, tween.to.y, eased);
    if (tween.axes & TweenAxis::Z) value.z = Lerp(tween.from.z, tween.to.z, eased);
    if (tween.kind == Kind::Scale) {
        t.localScale = value;
    } else if (tween.world) {
        t.SetPosition(value);
    } else {
        t.localPosition = value;
    }
}

void TweenService::OnLateFrame() {
    const Clock& clock = engine_.Time();
    const std::int64_t gameNow = clock.GameMicros();
    const std::int64_t realNow = clock.RealMicros();
    // While this is set, Compact does nothing: erasing entries would break the loop over tweens_.
    advancing_ = true;
    for (Tween& tween : tweens_) {
        if (!tween.live) continue;
        GameObject* object = tween.object.Get();
        if (!object || object->PendingDestroy()) {
            tween.live = false;  // ended with its object: no write, no completion
            continue;
        }
        const std::int64_t elapsed = (tween.realTime ? realNow : gameNow) - tween.startUs;
        const std::int64_t duration = tween.durationUs;
        // A timed tween waits until its clock has moved past the start. One with no duration goes
        // on and arrives in this pass.
        if (duration > 0 && elapsed <= 0) continue;
        if (tween.pingPong && duration > 0) {
            // One cycle is there and back. With a duration of 1000000, an elapsed 1700000 is
            // 700000 into the way back, so along is 300000. Such a tween does not end by itself;
            // it runs until cancelled, replaced or left without its object.
            const std::int64_t phase = elapsed % (2 * duration);
            const std::int64_t along = phase <= duration ? phase : 2 * duration - phase;
            Apply(tween, *object, tween.ease(static_cast<float>(along) / static_cast<float>(duration)));
            continue;
        }
        if (elapsed < duration) {
            Apply(tween, *object, tween.ease(static_cast<float>(elapsed) / static_cast<float>(duration)));
            continue;
        }
        // The curve is not consulted at the end, so a late frame still lands exactly on the
        // target.
        Apply(tween, *object, 1.0f);
        tween.live = false;
        // A ping-pong tween gets here only with a zero duration; it jumps to its target and ends
        // without a completion. The others hand over their strings and callbacks by move, as
        // Compact is about to erase them.
        if (!tween.pingPong && (!tween.oncomplete.empty() || tween.onCompleteCallback))
            completions_.push_back(
                {std::move(tween.oncomplete), tween.oncompletetarget, std::move(tween.onCompleteCallback)});
    }
    advancing_ = false;
    Compact();
    // After the pass: a completion may request or cancel tweens.
    for (std::size_t i = 0; i < completions_.size(); ++i) RunCompletion(completions_[i]);
    completions_.clear();
}

void TweenService::RunCompletion(Completion& completion) {
    if (!completion.sequence.empty()) {
        GameObject* target = completion.target.Get();
        if (!target || target->PendingDestroy()) {
            engine_.Logger().Warning("Tween completion " + completion.sequence +
                                     " not started: its object is gone");
        } else if (!target->ActiveInHierarchy()) {
            engine_.Logger().Warning("Tween completion " + completion.sequence +
                                     " not started: " + target->name + " is inactive");
        } else {
            // Asks the target's behaviours in component order and stops at the first that starts
            // the sequence.
            bool started = false;
            // By index: the sequence runs at once and may add components.
            for (std::size_t i = 0; !started && i < target->Components().size(); ++i)
                if (auto* behaviour = dynamic_cast<Behaviour*>(target->Components()[i].get()))
                    started = behaviour->TryStartSequence(completion.sequence);
            if (!started)
                engine_.Logger().Warning("Tween completion: no timed sequence named " + completion.sequence +
                                         " on " + target->name);
        }
    }
    // Runs after the sequence attempt, and also when the sequence could not be started.
    if (completion.callback) completion.callback();
}

void TweenService::Compact() {
    if (advancing_) return;
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.live; }),
                  tweens_.end());
}

// Leaves the object where it is and runs no completion. Tweens that arrived in the current pass
// are already off the list, so their queued completions still run.
void TweenService::Cancel(GameObject& object) {
    const ObjectRef ref = object.Handle();
    for (Tween& tween : tweens_)
        if (tween.object == ref) tween.live = false;
    Compact();
}

// Ids are handed out by counting up, so the id of a tween that has ended matches nothing and the
// call has no effect.
void TweenService::Cancel(TweenId id) {
    for (Tween& tween : tweens_)
        if (tween.id == id) tween.live = false;
    Compact();
}

void TweenService::CancelAll() {
    for (Tween& tween : tweens_) tween.live = false;
    Compact();
}

bool TweenService::IsTweening(const GameObject& object) const {
    const ObjectRef ref = object.Handle();
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Tween& t) { return t.live && t.object == ref && t.object.Alive(); });
}

// The object is checked as well as the flag, because a tween whose object has gone stays marked
// live until the next OnLateFrame.
std::size_t TweenService::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) {
        GameObject* object = t.live ? t.object.Get() : nullptr;
        return object && !object->PendingDestroy();
    }));
}

// Consulted when a tween is added, so a new predicate leaves running tweens on their clock. With
// none set, only ignoreTimeScale selects real time.
void TweenService::SetRealTimePredicate(std::function<bool(const GameObject&)> predicate) {
    realTimePredicate_ = std::move(predicate);
}

}  // namespace engine
