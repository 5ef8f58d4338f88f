// Physics service: one fixed step of a busy play field (60 falling balls, 16 static pegs, 2 side
// walls, 2 kinematic paddles moved every step, balls that leave at the bottom come back at the
// top). Three views of the same step:
//   PhysicsFrame       a whole engine frame with one fixed step (engine.RunFrame(20000))
//   PhysicsServiceStep the physics service's step alone (sync, Box2D, write-back, contact calls)
//   PhysicsBox2DStep   b2World::Step alone on the same world (no listener), moving the paddles
//                      and recycling the balls through Box2D directly
// Every run starts from the same settled field and takes the same number of steps, so the runs
// go through the same states (the ySum counter shows it) and the engine's own work is
// ServiceStep minus Box2DStep. On a busy machine the timings wobble more than that difference;
// instruction counts do not (valgrind --tool=callgrind with --benchmark_filter=PhysicsServiceStep,
// then OnFixedStep minus b2World::Step). Run in a Release build without sanitizers with
// --benchmark_filter=Physics --benchmark_repetitions=5 and read the medians.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

using namespace engine;

constexpr int kBalls = 60;
constexpr float kBottom = -5.5f;
constexpr float kTop = 5.5f;
// A fixed count, so the three runs step through the very same states and can be subtracted.
constexpr int kTimedSteps = 3000;

// Counts contacts, as a ball's contact handling would look at each.
struct ContactCounter : Cloneable<ContactCounter, Behaviour> {
    int contacts = 0;
    void OnCollisionEnter(const Collision& c) override { contacts += c.gameObject != nullptr; }
};

class Field {
public:
    Field()
        : engine_(EngineOptions{"/tmp/hookfall-bench-physics", 1}),
          physics_(engine_.Service<PhysicsWorld>()) {
        auto& objects = engine_.Objects();
        for (float x : {-2.9f, 2.9f}) {
            GameObject& wall = objects.Create("wall");
            wall.transform().localPosition = {x, 0, 100};
            wall.AddComponent<BoxCollider>(Vec2{0.2f, 12});
        }
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                GameObject& peg = objects.Create("peg");
                const float x = -1.8f + 1.2f * static_cast<float>(col) + (row % 2 ? 0.6f : 0.0f);
                peg.transform().localPosition = {x, 3.0f - 2.0f * static_cast<float>(row), 100};
                if ((row + col) % 3 == 0) {
                    peg.transform().localEulerAngles.z = 45;
                    peg.AddComponent<BoxCollider>(Vec2{0.3f, 0.3f});
                } else {
                    peg.AddComponent<SphereCollider>(0.15f);
                }
            }
        }
        for (int i = 0; i < 2; ++i) {
            GameObject& paddle = objects.Create("paddle");
            paddle.transform().localPosition = {0, -4.0f + 2.5f * static_cast<float>(i), 100};
            paddle.AddComponent<RigidBody>().SetKinematic(true);
            paddle.AddComponent<BoxCollider>(Vec2{1.2f, 0.15f});
            paddles_.push_back(&paddle);
        }
        for (int i = 0; i < kBalls; ++i) {
            GameObject& ball = objects.Create("ball");
            ball.transform().localPosition = {SpawnX(i), kTop - 0.5f * static_cast<float>(i % 20), 100};
            RigidBody& body = ball.AddComponent<RigidBody>();
            body.SetFreezeRotation(true);
            ball.AddComponent<SphereCollider>(0.18f).SetBounciness(0.3f);
            ball.AddComponent<ContactCounter>();
            balls_.push_back(&ball);
            ballBodies_.push_back(&body);
        }
        // Native handles for the Box2D-only run.
        for (b2Body* b = Box2dWorldForBenchmarks(physics_).GetBodyList(); b; b = b->GetNext()) {
            const auto* record = reinterpret_cast<const PhysicsBody*>(b->GetUserData().pointer);
            if (record->object->name == "ball") nativeBalls_.push_back(b);
            if (record->object->name == "paddle") nativePaddles_.push_back(b);
        }
        // Box2D lists the newest body first; move them in creation order, as the service does.
        std::reverse(nativeBalls_.begin(), nativeBalls_.end());
        std::reverse(nativePaddles_.begin(), nativePaddles_.end());
        for (int i = 0; i < 300; ++i) EngineStep();  // reach a steady flow
    }

    // What game code does between steps: move the paddles, send fallen balls back up.
    void MoveByTransforms() {
        ++tick_;
        for (std::size_t i = 0; i < paddles_.size(); ++i)
            paddles_[i]->transform().localPosition.x = PaddleX(i);
        for (std::size_t i = 0; i < balls_.size(); ++i) {
            Transform& t = balls_[i]->transform();
            if (t.localPosition.y >= kBottom) continue;
            t.localPosition = {SpawnX(static_cast<int>(i) + tick_), kTop, 100};
            ballBodies_[i]->SetVelocity({0, 0});
        }
    }

    void MoveNatively() {
        ++tick_;
        for (std::size_t i = 0; i < nativePaddles_.size(); ++i) {
            nativePaddles_[i]->SetTransform(b2Vec2(PaddleX(i), nativePaddles_[i]->GetPosition().y), 0.0f);
            nativePaddles_[i]->SetAwake(true);
        }
        for (std::size_t i = 0; i < nativeBalls_.size(); ++i) {
            b2Body* b = nativeBalls_[i];
            if (b->GetPosition().y >= kBottom) continue;
            b->SetTransform(b2Vec2(SpawnX(static_cast<int>(i) + tick_), kTop), 0.0f);
            b->SetLinearVelocity(b2Vec2_zero);
            b->SetAwake(true);
        }
    }

    void EngineStep() {
        MoveByTransforms();
        physics_.OnFixedStep();
    }

    // How busy the field is, so runs can be compared.
    void Report(benchmark::State& state) {
        b2World& world = Box2dWorldForBenchmarks(physics_);
        int awake = 0;
        for (b2Body* b : nativeBalls_) awake += b->IsAwake();
        int touching = 0;
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching();
        state.counters["awakeBalls"] = awake;
        state.counters["touching"] = touching;
        // Equal in all three runs when they went through the same states.
        double ySum = 0;
        for (b2Body* b : nativeBalls_) ySum += b->GetPosition().y;
        state.counters["ySum"] = ySum;
    }

    Engine& GetEngine() { return engine_; }
    PhysicsWorld& Physics() { return physics_; }

private:
    static float SpawnX(int i) { return -2.4f + 0.37f * static_cast<float>((i * 7) % 14); }
    float PaddleX(std::size_t i) const {
        return 1.5f * std::sin(0.05f * static_cast<float>(tick_) + 1.7f * static_cast<float>(i));
    }

    Engine engine_;
    PhysicsWorld& physics_;
    std::vector<GameObject*> balls_;
    std::vector<RigidBody*> ballBodies_;
    std::vector<GameObject*> paddles_;
    std::vector<b2Body*> nativeBalls_;
    std::vector<b2Body*> nativePaddles_;
    int tick_ = 0;
};

void BM_PhysicsFrame(benchmark::State& state) {
    Field field;
    for (auto _ : state) {
        field.MoveByTransforms();
        field.GetEngine().RunFrame(20000);
    }
    field.Report(state);
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond)->Iterations(kTimedSteps);

void BM_PhysicsServiceStep(benchmark::State& state) {
    Field field;
    for (auto _ : state) field.EngineStep();
    field.Report(state);
}
BENCHMARK(BM_PhysicsServiceStep)->Unit(benchmark::kMicrosecond)->Iterations(kTimedSteps);

void BM_PhysicsBox2DStep(benchmark::State& state) {
    Field field;
    b2World& world = Box2dWorldForBenchmarks(field.Physics());
    world.SetContactListener(nullptr);
    for (auto _ : state) {
        field.MoveNatively();
        world.Step(Clock::FixedDeltaTime(), PhysicsWorld::kVelocityIterations,
                   PhysicsWorld::kPositionIterations);
    }
    field.Report(state);
}
BENCHMARK(BM_PhysicsBox2DStep)->Unit(benchmark::kMicrosecond)->Iterations(kTimedSteps);

}  // namespace
