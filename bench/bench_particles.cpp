// Particle service: one fixed step (emission, motion, each particle's path cast against the
// colliders, hit reports) of 2,000 live particles in a field of box colliders. The particles that
// hit are replaced by a burst at the next step, so every step handles the full count.
// Run with --benchmark_filter=Particle.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/ParticleService.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

struct CountHits : Cloneable<CountHits, Behaviour> {
    long hits = 0;
    void OnParticleCollision(GameObject&) override { ++hits; }
};

void BM_ParticlesAgainstColliders(benchmark::State& state) {
    constexpr int kParticles = 2000;
    const auto colliders = static_cast<int>(state.range(0));
    Engine engine(EngineOptions{"/tmp/hookfall-bench-particles", 1});
    ParticleService& particles = engine.Service<ParticleService>();

    // Boxes on a grid over the visible field (x -2.8 to 2.8, y -5 to 5).
    for (int i = 0; i < colliders; ++i) {
        GameObject& box = engine.Objects().Create("box" + std::to_string(i));
        box.transform().localPosition = {-2.5f + 1.25f * static_cast<float>(i % 5),
                                         -4.5f + 1.0f * static_cast<float>(i / 5 % 10), 100};
        box.AddComponent<BoxCollider>(Vec2{0.3f, 0.3f});
    }
    GameObject& source = engine.Objects().Create("windR");
    source.transform().localPosition = {0, 0, 100};
    auto& emitter = source.AddComponent<ParticleEmitter>();
    auto& counter = source.AddComponent<CountHits>();
    emitter.playOnAwake = false;
    emitter.shapeSize = {5.6f, 10};
    emitter.spreadAngle = 360;
    emitter.startSpeed = 2;
    emitter.lifetime = 2;  // about 20 die of age each step and are replaced
    emitter.maxParticles = kParticles;
    emitter.Burst(kParticles);
    engine.RunFrame(20000);  // the physics step places the boxes; the particles are born

    Clock& clock = engine.Time();
    long steps = 0;
    for (auto _ : state) {
        clock.SetInFixedStep(true);
        particles.OnFixedStep();
        clock.SetInFixedStep(false);
        emitter.Burst(kParticles - static_cast<int>(emitter.Particles().size()));
        ++steps;
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
    state.counters["hitReportsPerStep"] =
        steps ? static_cast<double>(counter.hits) / static_cast<double>(steps) : 0;
}
BENCHMARK(BM_ParticlesAgainstColliders)->Arg(50)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
