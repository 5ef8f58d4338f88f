#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// How the host draws each particle.
enum class ParticleLook {
    Dot,       // a soft round dot
    Streak,    // a line along its velocity (wind)
    Confetti,  // spinning paper bits in the palette's colours mixed with its own
    Drop,      // a water drop, round end first
    Spark,     // a spinning sparkle in its own colour
};

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr ParticleColor FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                             std::uint8_t a = 255) {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
    }
};

// One live particle, in world units.
struct Particle {
    Vec2 position{};
    Vec2 velocity{};  // per second
    float age = 0;    // seconds lived
    float lifetime = 0;
    float size = 0;
    ParticleColor color{};
};

// A small emitter in the play plane. The ParticleService moves its particles in game time at
// every fixed step, tests each particle's path against the colliders, and reports hits to the
// behaviours on the emitter's object (OnParticleCollision, once per hit object and step; the
// particles that hit die). Particles live in world space: moving the emitter does not drag them.
// Hiding or destroying the emitter's object takes its particles with it.
class ParticleEmitter : public Cloneable<ParticleEmitter, Component> {
public:
    float emissionRate = 10;  // particles per second while playing
    float startSpeed = 5;     // world units per second
    Vec2 direction{0, 1};     // in the object's axes, so it turns with the object
    float spreadAngle = 0;    // degrees: full width of the cone around direction
    float lifetime = 1;       // seconds
    ParticleColor color{};
    float size = 0.1f;  // world units, for drawing
    ParticleLook look = ParticleLook::Dot;
    float gravityModifier = 0;  // times the physics world's gravity
    Vec2 shapeSize{};           // emit from a box of this size (object axes) around the object; 0: a point
    int burstOnPlay = 0;        // particles emitted at once by each Play()
    float duration = 0;         // seconds of emission after Play(); 0: until Stop()
    bool playOnAwake = true;    // plays from its first step unless Play() or Stop() came first
    bool collideWithOwnObject = false;
    // Steps once per frame in real time instead of in the fixed steps, so it goes on while the
    // game stands still (a celebration over a paused field).
    bool realTime = false;
    int maxParticles = 1000;  // live particles at most; storage is kept for reuse

    // Starts (or restarts) emission: the duration begins again and burstOnPlay is emitted.
    void Play();
    // Ends emission; particles already alive live out their lifetime.
    void Stop();
    bool IsPlaying() const;
    // Emits count particles at the next fixed step, playing or not (not while hidden).
    void Burst(int count);
    // Removes every live particle.
    void Clear();

    const std::vector<Particle>& Particles() const { return live_.particles; }

    void OnAttached() override;
    void OnDetached() override;
    void OnActiveChanged(bool activeInHierarchy) override;

private:
    friend class ParticleService;
    enum class PlayState : std::uint8_t { Unset, Playing, Stopped };

    // What the emitter is doing now; a copy of the emitter starts afresh with its settings.
    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) = delete;

        std::vector<Particle> particles;
        float emissionDue = 0;  // fraction of a particle carried to the next step
        float playLeft = 0;     // seconds of emission left, when duration > 0
        int burstDue = 0;
        PlayState state = PlayState::Unset;
    };
    Live live_;
};

}  // namespace engine
