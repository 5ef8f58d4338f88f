/*
 * Runs a particle emitter in a real engine, frame by frame, and checks what its particles hit, how
 * many are alive and when they go. Each test builds a fresh Field, adjusts the emitter's public
 * fields, advances time in 20 ms frames, then reads the live particle list and the object pointers
 * gathered by the recorder. Settings such as playOnAwake are changed before the first frame,
 * because the engine acts on them only once frames run. Expected counts follow from the Field's
 * rates: 50 particles per second is one per frame, and speed 10 is 0.2 units per frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/ParticleService.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

constexpr std::int64_t kStep = 20000;  // one fixed step per frame

// Turns seconds into whole frames of 0.02 s. The added 0.5 rounds to the nearest frame, so 0.3 s
// gives 15 frames even if the division lands just under 15 and would otherwise be cut to 14.
void RunSeconds(Engine& engine, double seconds) {
    const auto frames = static_cast<int>(seconds * 1e6 / static_cast<double>(kStep) + 0.5);
    for (int i = 0; i < frames; ++i) engine.RunFrame(kStep);
}

// Sits on the emitter's object and stores one entry per call, so hits.size() counts reports and
// not particles. The pointers are borrowed and the tests only compare them.
struct HitRecorder : Cloneable<HitRecorder, Behaviour> {
    std::vector<GameObject*> hits;
    void OnParticleCollision(GameObject& other) override { hits.push_back(&other); }
};

// An emitter at the origin with a recording behaviour; boxes placed by the tests.
struct Field {
    // The order of these members matters: they are initialised from top to bottom, and each
    // reference below is taken from the engine or from the object made just before it.
    Engine engine{EngineOptions{"/tmp/hookfall-particle-test", 11}};
    GameObject& source = engine.Objects().Create("windR");
    ParticleEmitter& emitter = source.AddComponent<ParticleEmitter>();
    HitRecorder& recorder = source.AddComponent<HitRecorder>();

    // With these values a particle flies along +x and could get 20 units far in its 2 s, so every
    // box the tests place is within reach.
    Field() {
        emitter.direction = {1, 0};
        emitter.startSpeed = 10;
        emitter.emissionRate = 50;
        emitter.lifetime = 2;
    }
    // The box gets a collider but no rigid body. With the default size its near face is half a
    // unit before its centre: a box at x = 3 starts at 2.5.
    GameObject& Box(const char* name, Vec2 at, Vec2 size = {1, 1}) {
        GameObject& box = engine.Objects().Create(name);
        box.transform().localPosition = {at.x, at.y, 0};
        box.AddComponent<BoxCollider>(size);
        return box;
    }
};

}  // namespace

// The expected name picks the object to compare with and also becomes the test's suffix, so it may
// hold only characters that are legal in a test name.
struct AimCase {
    Vec2 direction;
    const char* expected;
};

class ParticleHits : public ::testing::TestWithParam<AimCase> {};

TEST_P(ParticleHits, AreReportedWithTheObjectInTheirPath) {
    Field f;
    GameObject& right = f.Box("right", {3, 0});
    GameObject& up = f.Box("up", {0, 3});
    f.emitter.direction = GetParam().direction;
    // The near faces are 2.5 units away, which takes 0.25 s, so the rest of the second brings a
    // steady row of hits.
    RunSeconds(f.engine, 1.0);

    GameObject* expected = std::string(GetParam().expected) == "right" ? &right : &up;
    // Without this check the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(f.recorder.hits.empty());
    for (GameObject* hit : f.recorder.hits) EXPECT_EQ(hit, expected);
    // Every particle dies at the box: none is found beyond its near face.
    for (const Particle& p : f.emitter.Particles()) {
        // Both axes are checked so that one body serves both aims; on the axis not aimed at, the
        // position stays at 0.
        EXPECT_LT(p.position.x, 2.5f);
        EXPECT_LT(p.position.y, 2.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(TwoBoxes, ParticleHits,
                         ::testing::Values(AimCase{{1, 0}, "right"}, AimCase{{0, 1}, "up"}),
                         [](const auto& param) { return std::string(param.param.expected); });

TEST(Particles, AHitParticleDiesAndIsReportedOnce) {
    Field f;
    // Keeps the steady stream from starting, so the burst's single particle is the only one there
    // is.
    f.emitter.playOnAwake = false;
    GameObject& box = f.Box("box", {3, 0});
    f.emitter.Burst(1);
    f.engine.RunFrame(kStep);
    // After one frame the particle is about 0.2 units out and must be alive. That shows the later
    // empty list comes from the hit, since its 2 s lifetime is far from over.
    ASSERT_EQ(f.emitter.Particles().size(), 1u);
    RunSeconds(f.engine, 0.5);  // 5 units at 10 per second: well past the box at 2.5
    EXPECT_TRUE(f.emitter.Particles().empty());
    ASSERT_EQ(f.recorder.hits.size(), 1u);
    EXPECT_EQ(f.recorder.hits[0], &box);
}

TEST(Particles, ManyParticlesOnOneObjectInAStepAreOneReport) {
    Field f;
    f.emitter.playOnAwake = false;
    f.emitter.shapeSize = {0, 0.5f};
    // The box is 2 high, from -1 to 1 in y, so it covers every starting height that shapeSize can
    // give.
    f.Box("box", {0.55f, 0}, {0.2f, 2});  // near face at x = 0.45
    f.emitter.Burst(20);
    // 0.2 per step: out to 0.2, on to 0.4, then all twenty reach the box in the same step.
    for (int i = 0; i < 3; ++i) f.engine.RunFrame(kStep);
    EXPECT_TRUE(f.emitter.Particles().empty());
    // Twenty particles died, yet the recorder has one entry: hits on the same object within a step
    // are merged.
    EXPECT_EQ(f.recorder.hits.size(), 1u);
}

TEST(Particles, StopEndsEmissionAndLiveParticlesLiveOut) {
    Field f;
    f.emitter.lifetime = 0.5f;
    RunSeconds(f.engine, 0.3);
    f.emitter.Stop();
    EXPECT_FALSE(f.emitter.IsPlaying());
    const std::size_t live = f.emitter.Particles().size();
    EXPECT_EQ(live, 15u);  // 50 per second for 0.3 s
    RunSeconds(f.engine, 0.1);
    EXPECT_EQ(f.emitter.Particles().size(), live);  // the oldest is 0.4 s old: none gone, none new
    // By now 0.9 s have passed, and even the last particle emitted before Stop is about 0.6 s old,
    // past its 0.5 s lifetime.
    RunSeconds(f.engine, 0.5);
    EXPECT_TRUE(f.emitter.Particles().empty());
}

TEST(Particles, StandStillAtTimeScaleZero) {
    Field f;
    RunSeconds(f.engine, 0.2);
    // A copy of the list, so the later frames cannot change what is compared against.
    const std::vector<Particle> before = f.emitter.Particles();
    ASSERT_FALSE(before.empty());
    f.engine.Time().timeScale = 0;
    // Fifty frames still run here. An equal count afterwards shows that emission stands still as
    // well as movement.
    RunSeconds(f.engine, 1.0);
    ASSERT_EQ(f.emitter.Particles().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(f.emitter.Particles()[i].position, before[i].position);
        EXPECT_EQ(f.emitter.Particles()[i].age, before[i].age);
    }
}

TEST(Particles, OfARealTimeEmitterMoveOnAtTimeScaleZero) {
    Field f;
    f.emitter.realTime = true;
    RunSeconds(f.engine, 0.2);
    ASSERT_FALSE(f.emitter.Particles().empty());
    f.engine.Time().timeScale = 0;
    // The first particle is still first after the next 0.5 s, because at 0.7 s in all none has
    // reached the 2 s lifetime. It should age by 0.5 and travel 5 units; the limits below leave
    // some slack.
    const Particle first = f.emitter.Particles().front();
    RunSeconds(f.engine, 0.5);
    EXPECT_GT(f.emitter.Particles().front().age, first.age + 0.45f);
    EXPECT_GT(f.emitter.Particles().front().position.x, first.position.x + 4.0f);
    // Its particles still die at the end of their lifetime.
    RunSeconds(f.engine, 3.0);
    f.emitter.Stop();
    // Just over one lifetime, so the particle emitted last before Stop has gone too. The time
    // scale is still 0, so only real time can have aged it.
    RunSeconds(f.engine, 2.1);
    EXPECT_TRUE(f.emitter.Particles().empty());
}

TEST(Particles, BurstEmitsItsCountUpToTheLimit) {
    Field f;
    f.emitter.playOnAwake = false;
    f.emitter.Burst(25);
    f.engine.RunFrame(kStep);
    EXPECT_EQ(f.emitter.Particles().size(), 25u);
    EXPECT_FALSE(f.emitter.IsPlaying());

    // The first 25 are still alive, so the limit leaves room for only 5 of the next 25.
    f.emitter.maxParticles = 30;
    f.emitter.Burst(25);
    f.engine.RunFrame(kStep);
    EXPECT_EQ(f.emitter.Particles().size(), 30u);
}

TEST(Particles, PlayWithADurationEmitsForThatLongThenStops) {
    Field f;
    f.emitter.playOnAwake = false;
    f.emitter.burstOnPlay = 5;
    f.emitter.duration = 0.2f;
    f.emitter.Play();
    RunSeconds(f.engine, 0.5);
    EXPECT_FALSE(f.emitter.IsPlaying());
    // The 0.5 s run is shorter than the lifetime, so everything emitted is still there to be
    // counted.
    EXPECT_EQ(f.emitter.Particles().size(), 15u);  // 5 at once, then 50 per second for 0.2 s
}

TEST(Particles, HiddenEmitterEmitsNothingAndLosesItsParticles) {
    Field f;
    f.Box("box", {3, 0});
    RunSeconds(f.engine, 0.1);
    ASSERT_FALSE(f.emitter.Particles().empty());
    f.source.SetActive(false);
    // Read with no frame in between: hiding clears the list at once.
    EXPECT_TRUE(f.emitter.Particles().empty());
    f.emitter.Burst(10);
    RunSeconds(f.engine, 1.0);
    EXPECT_TRUE(f.emitter.Particles().empty());
    EXPECT_TRUE(f.recorder.hits.empty());

    f.source.SetActive(true);
    RunSeconds(f.engine, 0.1);
    // Five frames give five particles; a burst of 10 kept from the hidden time would make it 15.
    EXPECT_EQ(f.emitter.Particles().size(), 5u);  // playing again, without the burst of the hidden time
}

TEST(Particles, GoWithADestroyedEmitter) {
    Field f;
    RunSeconds(f.engine, 0.1);
    ASSERT_GT(f.engine.Service<ParticleService>().LiveParticleCount(), 0u);
    f.engine.Objects().Destroy(f.source);
    RunSeconds(f.engine, 0.1);
    // The count comes from the service, because the emitter that f.emitter refers to no longer
    // exists.
    EXPECT_EQ(f.engine.Service<ParticleService>().LiveParticleCount(), 0u);
}

struct OwnColliderCase {
    bool collideWithOwnObject;
    const char* expected;
};

class OwnCollider : public ::testing::TestWithParam<OwnColliderCase> {};

TEST_P(OwnCollider, IsSkippedUnlessAskedFor) {
    Field f;
    f.source.AddComponent<BoxCollider>(Vec2{1, 1}, Vec2{1.5f, 0});  // spans x 1 to 2, in the stream
    f.emitter.collideWithOwnObject = GetParam().collideWithOwnObject;
    GameObject& target = f.Box("target", {4, 0});
    // Long enough for either outcome: the own box begins at x = 1, the target's near face is at
    // 3.5, and particles could cover 10 units.
    RunSeconds(f.engine, 1.0);
    GameObject* expected = std::string(GetParam().expected) == "own" ? &f.source : &target;
    ASSERT_FALSE(f.recorder.hits.empty());
    for (GameObject* hit : f.recorder.hits) EXPECT_EQ(hit, expected);
}

INSTANTIATE_TEST_SUITE_P(Emitter, OwnCollider,
                         ::testing::Values(OwnColliderCase{false, "target"}, OwnColliderCase{true, "own"}),
                         [](const auto& param) { return std::string(param.param.expected); });

TEST(Particles, SpreadRepeatsForASeedAndGravityPulls) {
    // Builds a whole new engine with the same options on each call, and returns the particles by
    // value because the Field ends with the call.
    auto run = [] {
        Field f;
        f.emitter.spreadAngle = 90;
        f.emitter.gravityModifier = 1;
        RunSeconds(f.engine, 0.5);
        return f.emitter.Particles();
    };
    const std::vector<Particle> a = run();
    const std::vector<Particle> b = run();
    ASSERT_EQ(a.size(), 25u);
    ASSERT_EQ(b.size(), a.size());
    bool spread = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].velocity, b[i].velocity);
        // Gravity of -5 for the particle's age: start speed 10 along the cone, then pulled down.
        const float startVy = a[i].velocity.y + 5.0f * a[i].age;
        const float startVx = a[i].velocity.x;
        EXPECT_NEAR(startVx * startVx + startVy * startVy, 100.0f, 0.05f);
        EXPECT_GE(startVx, 10.0f * 0.7071f - 1e-3f);  // within 45 degrees of +x
        // If every particle flew straight along +x, all the checks above would still pass; this
        // one proves that directions really differ.
        if (std::abs(startVy) > 1.0f) spread = true;
    }
    EXPECT_TRUE(spread);
}
