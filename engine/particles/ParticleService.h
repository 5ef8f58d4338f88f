#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/ObjectRef.h"

namespace engine {

class Engine;
class ParticleEmitter;
class PhysicsWorld;

// Runs every particle emitter in each fixed step, after the physics step: emission (with the
// engine's random generator, so a seed repeats the same particles), motion, and each particle's
// path tested against the colliders with the poses of that step. Hits are handed to the
// behaviours of the emitter's object after all emitters have moved. No fixed step runs at time
// scale 0, so particles stand still then, except those of real-time emitters, which step once
// per frame by the frame's real time. Allocation-free once storage has grown.
class ParticleService : public EngineSystem {
public:
    explicit ParticleService(Engine& engine);

    void OnFixedStep() override;
    void OnLateFrame() override;

    std::size_t LiveParticleCount() const;

private:
    friend class ParticleEmitter;
    struct Hit {
        ObjectRef emitter;
        ObjectRef hitObject;
    };

    void Add(ParticleEmitter& emitter);
    void Remove(ParticleEmitter& emitter);
    void Step(ParticleEmitter& emitter, float dt);
    void Emit(ParticleEmitter& emitter, int count);
    void Deliver();

    Engine& engine_;
    PhysicsWorld& physics_;
    std::vector<ParticleEmitter*> emitters_;
    std::vector<Hit> hits_;  // of the current step
};

}  // namespace engine
