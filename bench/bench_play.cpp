// The play scene in play, driven by the autoplay bot:
//   PlayStep/1            one fixed step of the whole scene at level 1 (a whole engine frame of
//                         0.02 s, so exactly one step), the ball falling, caught, released, saved
//   PlayStep/20           the same at level 20, where the small ball falls too (the bot resizes it)
//   PlayStepLoaded        level 1 with 19 more falling bodies (20 in all) and 200 live timed waits
//   HeadlessSimulation    the headless runner's loop (60 frames a second, the bot before each
//                         frame) from the splash on: game seconds per wall-clock second
// The bot's own look at the scene before each frame is not timed in the step benchmarks (manual
// timing of RunFrame alone); frames paused on a panel run no step and are not timed either. Each
// completed level is followed by the same level again, so the load stays that of the level
// asked for (levels, catches and saves go on as in play). The step benchmarks keep their
// save file on /dev/shm where there is one: a catch saves at once, and a durable write to a disk
// (about 0.6 ms, see the save benchmarks) would otherwise stand for most of the average.
// Run in a Release build without sanitizers with --benchmark_filter='Play|Headless'.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/BotSession.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/play/Game_Controllers.h"
#include "game/state/SaveData.h"

namespace {

using engine::GameObject;

// An extra falling body of the loaded field: it goes back to the top when it reaches the bottom.
struct Faller : engine::Cloneable<Faller, engine::Behaviour> {
    float x = 0;
    void FixedUpdate() override {
        if (transform().Position().y > -4.6f) return;
        transform().SetPosition({x, 4.8f, 100});
        if (auto* body = gameObject().GetComponent<engine::RigidBody>()) body->SetVelocity({0, -1});
    }
};

// Timed waits that stay alive: each sequence waits, wakes and waits again.
struct Waiter : engine::Cloneable<Waiter, engine::Behaviour> {
    int wakes = 0;
    engine::Sequence Loop(double seconds) {
        for (;;) {
            co_await engine::WaitSeconds(seconds);
            ++wakes;
        }
    }
};

class PlayField {
public:
    PlayField(const std::string& name, int level, int extraBodies, int sequences)
        : play_("play-" + name, 7, true), level_(level), extraBodies_(extraBodies), sequences_(sequences) {
        play_.BootIntoPlay(level);  // the loaded field costs a game now and then: energy for all
        // Into the first level's play.
        for (int i = 0; i < 300; ++i) play_.StepFrame();
    }

    // Frames until one runs a step of play; that frame's time alone.
    double TimedStep() {
        const auto keepTheLoad = [this] {
            if (extraBodies_ + sequences_ > 0 && !(game::Game_Controllers::instance == loadedFor_)) AddLoad();
        };
        const auto sameLevelAgain = [this] {
            // Between levels: the next one is the same level again, so the load stays put.
            if (game::SaveData::Instance.Level != level_) game::SaveData::Instance.Level = level_;
        };
        return play_.TimeNextStep(keepTheLoad, sameLevelAgain);
    }

    void Report(benchmark::State& state) {
        state.counters["catches"] = play_.Bot().GetStats().seatedCatches;
        state.counters["retries"] = play_.Bot().GetStats().retries;
        state.counters["bodies"] = static_cast<double>(1 + extraBodies_);
        state.counters["sequences"] = static_cast<double>(sequences_);
    }

private:
    // The load goes with the scene: a retry brings a fresh scene, which gets it again.
    void AddLoad() {
        loadedFor_ = game::Game_Controllers::instance;
        auto& objects = play_.Engine().Objects();
        for (int i = 0; i < extraBodies_; ++i) {
            GameObject& body = objects.Create("Faller");
            const float x =
                -2.3f + 4.6f * static_cast<float>((i * 7) % extraBodies_) / static_cast<float>(extraBodies_);
            body.transform().localPosition = {x, 4.8f - 0.45f * static_cast<float>(i % 10), 100};
            body.transform().localScale = {0.3f, 0.3f, 0.5f};
            auto& rigid = body.AddComponent<engine::RigidBody>();
            rigid.SetMass(2.5f);
            rigid.SetFreezeRotation(true);
            body.AddComponent<engine::SphereCollider>(0.5f).SetBounciness(0.3f);
            body.AddComponent<Faller>().x = x;
        }
        if (sequences_ > 0) {
            auto& waiter = objects.Create("Waiter").AddComponent<Waiter>();
            for (int i = 0; i < sequences_; ++i)
                waiter.StartSequence(waiter.Loop(0.25 + 0.01 * static_cast<double>(i % 150)), "Loop");
        }
    }

    bench::BotSession play_;
    int level_;
    int extraBodies_;
    int sequences_;
    engine::Ref<game::Game_Controllers> loadedFor_;
};

void BM_PlayStep(benchmark::State& state) {
    PlayField field("step" + std::to_string(state.range(0)), static_cast<int>(state.range(0)), 0, 0);
    for (auto _ : state) state.SetIterationTime(field.TimedStep());
    field.Report(state);
}
BENCHMARK(BM_PlayStep)->Arg(1)->Arg(20)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_PlayStepLoaded(benchmark::State& state) {
    PlayField field("loaded", 1, 19, 200);
    for (auto _ : state) state.SetIterationTime(field.TimedStep());
    field.Report(state);
}
BENCHMARK(BM_PlayStepLoaded)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);

// As `hookfall --headless --autoplay` runs, save file on disk included: a minute of frames per
// iteration.
void BM_HeadlessSimulation(benchmark::State& state) {
    bench::BotSession run("play-headless", 3, false);
    run.BootFromSplash();
    run.RunHeadless(state);
}
BENCHMARK(BM_HeadlessSimulation)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
