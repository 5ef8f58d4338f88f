/*
 * Advances the emitters: a step adds the particles that are due, ages and moves the live ones,
 * casts each move as a segment through PhysicsWorld and queues what was struck. Two passes share
 * this path, scaled time in OnFixedStep and unscaled time in OnLateFrame, split by the emitter's
 * realTime flag. Both fill hits_ while going over emitters_ and reach game code only afterwards,
 * in Deliver, which empties hits_ again. Emitters are held by plain pointer, so each must be
 * removed before it dies.
 */
#include "engine/particles/ParticleService.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// How far past its own collider's edge a particle looks again for what lies beyond.
constexpr float kOwnColliderSkip = 1e-4f;
// One particle costs at most five casts in a step, however many colliders its own object has.
constexpr int kMaxOwnColliderSkips = 4;

Vec2 Rotated(Vec2 v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A zero vector stays zero instead of dividing by zero; (3, 4) gives (0.6, 0.8).
Vec2 Normalized(Vec2 v) {
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : Vec2{};
}

}  // namespace

ParticleService::ParticleService(Engine& engine)
    : engine_(engine), physics_(engine.Service<PhysicsWorld>()) {}

void ParticleService::Add(ParticleEmitter& emitter) {
    emitters_.push_back(&emitter);
}

void ParticleService::Remove(ParticleEmitter& emitter) {
    emitters_.erase(std::remove(emitters_.begin(), emitters_.end(), &emitter), emitters_.end());
}

std::size_t ParticleService::LiveParticleCount() const {
    std::size_t n = 0;
    for (const ParticleEmitter* e : emitters_) n += e->Particles().size();
    return n;
}

void ParticleService::OnFixedStep() {
    const float dt = engine_.Time().DeltaTime();
    // Emission and motion call no game code, so the emitter list cannot change during it.
    for (ParticleEmitter* emitter : emitters_)
        if (!emitter->realTime) Step(*emitter, dt);
    // Behaviours may cause Add or Remove, which would break a running loop over emitters_, so they
    // are called once it is over.
    Deliver();
}

void ParticleService::OnLateFrame() {
    const float dt = engine_.Time().UnscaledDeltaTime();
    if (dt <= 0.0f) return;
    bool any = false;
    for (ParticleEmitter* emitter : emitters_)
        if (emitter->realTime) {
            Step(*emitter, dt);
            any = true;
        }
    if (any) Deliver();
}

void ParticleService::Step(ParticleEmitter& emitter, float dt) {
    GameObject& object = emitter.Owner();
    ParticleEmitter::Live& live = emitter.live_;
    // Returns before the Unset check, so an emitter that starts hidden applies playOnAwake at its
    // first visible step.
    if (!object.ActiveInHierarchy() || object.PendingDestroy()) {
        live.particles.clear();
        live.burstDue = 0;
        return;
    }

    if (live.state == ParticleEmitter::PlayState::Unset) {
        if (emitter.playOnAwake) {
            // Comes before burstDue is read, so a burst queued by Play() goes out in this same
            // step.
            emitter.Play();
        } else {
            live.state = ParticleEmitter::PlayState::Stopped;
        }
    }
    int count = live.burstDue;
    live.burstDue = 0;
    if (live.state == ParticleEmitter::PlayState::Playing) {
        const float rate = emitter.emissionRate > 0.0f ? emitter.emissionRate : 0.0f;
        live.emissionDue += rate * dt;
        // Whole particles go out now and the fraction waits: at 30 per second and a step of 0.05
        // s, 1.5 is due, so one leaves and 0.5 stays; the next step has 2.
        const float whole = std::floor(live.emissionDue);
        live.emissionDue -= whole;
        // Compared as floats first, because casting a float too large for int is undefined.
        count +=
            whole < static_cast<float>(emitter.maxParticles) ? static_cast<int>(whole) : emitter.maxParticles;
        if (emitter.duration > 0.0f) {
            live.playLeft -= dt;
            // Rounding may leave a sliver of time after the last step; stopping at half a step or
            // less keeps that from buying one step too many.
            if (live.playLeft <= dt * 0.5f) live.state = ParticleEmitter::PlayState::Stopped;
        }
    }
    // New particles join the loop below at once, so their path is tested from the spawn point on.
    Emit(emitter, count);

    const Vec2 gravityStep = physics_.Gravity() * (emitter.gravityModifier * dt);
    // hits_ is shared by all emitters of the pass; only entries from here on belong to this one,
    // so two emitters can each report the same object.
    const std::size_t firstHit = hits_.size();
    std::vector<Particle>& particles = live.particles;
    for (std::size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.age += dt;
        // Half a step of slack: summed float steps must not cost a particle its last move.
        bool dies = p.age > p.lifetime + dt * 0.5f;
        if (!dies) {
            p.velocity = p.velocity + gravityStep;
            const Vec2 from = p.position;
            const Vec2 to = from + p.velocity * dt;
            std::optional<SegmentHit> hit = physics_.RaycastSegment(from, to);
            if (!emitter.collideWithOwnObject) {
                // Look past the emitter's own collider for whatever lies behind it.
                const Vec2 along = Normalized(to - from) * kOwnColliderSkip;
                // Each new cast starts just beyond the last hit. If the limit is reached and the
                // hit is still on the own object, it is dropped and the particle moves its full
                // step.
                for (int skip = 0; hit && hit->object == &object && skip < kMaxOwnColliderSkips; ++skip)
                    hit = physics_.RaycastSegment(hit->point + along, to);
                if (hit && hit->object == &object) hit.reset();
            }
            if (hit && hit->object) {
                dies = true;
                // Kept as a handle, since calls made before this hit's turn in Deliver may destroy
                // the object.
                const ObjectRef other = hit->object->Handle();
                const bool known =
                    std::any_of(hits_.begin() + static_cast<std::ptrdiff_t>(firstHit), hits_.end(),
                                [&](const Hit& h) { return h.hitObject == other; });
                if (!known) hits_.push_back({object.Handle(), other});
            } else {
                p.position = to;
            }
        }
        if (dies) {
            // The last particle fills the gap and i stays put, so that one is handled next.
            // Removal is cheap, but the order of particles is not kept.
            p = particles.back();
            particles.pop_back();
        } else {
            ++i;
        }
    }
}

void ParticleService::Emit(ParticleEmitter& emitter, int count) {
    std::vector<Particle>& particles = emitter.live_.particles;
    const int cap = std::max(0, emitter.maxParticles);
    // With a cap of 1000 and 990 alive, a request for 50 yields 10; the other 40 are lost, not
    // carried over. A cap lowered below the live count gives a negative number and emits nothing.
    count = std::min(count, cap - static_cast<int>(particles.size()));
    if (count <= 0) return;
    if (particles.capacity() < static_cast<std::size_t>(cap))
        particles.reserve(static_cast<std::size_t>(cap));

    const Transform& t = emitter.Owner().transform();
    const Vec2 origin = t.Position().XY();
    const float turn = t.WorldRotationZ() * kDegToRad;
    // A zero direction gives particles without starting speed, which only gravity can move.
    const Vec2 direction = Normalized(emitter.direction);
    const float halfSpread = emitter.spreadAngle > 0.0f ? emitter.spreadAngle * 0.5f : 0.0f;
    const Vec2 halfShape{std::max(0.0f, emitter.shapeSize.x) * 0.5f,
                         std::max(0.0f, emitter.shapeSize.y) * 0.5f};
    Random& rng = engine_.Rng();
    for (int i = 0; i < count; ++i) {
        // Draw only what this emitter varies, so plain emitters leave the game's random draws alone.
        Vec2 heading = direction;
        if (halfSpread > 0.0f) heading = Rotated(heading, rng.Range(-halfSpread, halfSpread) * kDegToRad);
        Vec2 offset{};
        if (halfShape.x > 0.0f) offset.x = rng.Range(-halfShape.x, halfShape.x);
        if (halfShape.y > 0.0f) offset.y = rng.Range(-halfShape.y, halfShape.y);
        Particle p;
        // The offset turns with the object but ignores its scale.
        p.position = origin + Rotated(offset, turn);
        p.velocity = Rotated(heading, turn) * emitter.startSpeed;
        p.lifetime = emitter.lifetime;
        p.size = emitter.size;
        p.color = emitter.color;
        particles.push_back(p);
    }
}

void ParticleService::Deliver() {
    for (std::size_t i = 0; i < hits_.size(); ++i) {
        const Hit hit = hits_[i];
        // By index and with fresh look-ups: a behaviour may hide or destroy either object.
        for (std::size_t c = 0;; ++c) {
            GameObject* emitterObject = hit.emitter.Get();
            GameObject* other = hit.hitObject.Get();
            if (!emitterObject || !other || emitterObject->PendingDestroy() || other->PendingDestroy() ||
                !emitterObject->ActiveInHierarchy() || !other->ActiveInHierarchy())
                break;
            // The size is read afresh on each turn, so components added by a call are reached too
            // and the index cannot run past a shortened list.
            if (c >= emitterObject->Components().size()) break;
            auto* behaviour = dynamic_cast<Behaviour*>(emitterObject->Components()[c].get());
            if (behaviour && behaviour->enabled) behaviour->OnParticleCollision(*other);
        }
    }
    hits_.clear();
}

}  // namespace engine
