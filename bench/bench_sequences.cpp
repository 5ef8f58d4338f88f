/*
 * Times ResumeDue alone: each iteration moves the clock on with timing paused, then wakes the
 * waiting loops, which wait again and so are ready for the next iteration.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace {

struct Waiter : engine::Cloneable<Waiter, engine::Behaviour> {
    int wakes = 0;
    engine::Sequence Loop() {
        for (;;) {
            // 0.02 s matches the 20000 us step passed to BeginFrame; a longer wait would leave
            // some iterations with nothing to resume.
            co_await engine::WaitSeconds(0.02);
            ++wakes;
        }
    }
};

// 1,000 timed sequences, every one due in the measured frame: the cost of resuming them.
void BM_ThousandSequencesResumedInOneFrame(benchmark::State& state) {
    engine::Engine engine(engine::EngineOptions{"/tmp/hookfall-bench", 1});
    std::vector<Waiter*> waiters;
    for (int i = 0; i < 1000; ++i) {
        auto& w = engine.Objects().Create("w").AddComponent<Waiter>();
        w.StartSequence(w.Loop(), "Loop");
        waiters.push_back(&w);
    }
    engine.RunFrame(20000);
    for (auto _ : state) {
        state.PauseTiming();
        engine.Time().BeginFrame(20000);  // every wait is now due
        state.ResumeTiming();
        engine.Sequences().ResumeDue();
    }
    // Counts resumes, not frames: 10 iterations report 10,000 items.
    state.SetItemsProcessed(state.iterations() * 1000);
    benchmark::DoNotOptimize(waiters.front()->wakes);
}
BENCHMARK(BM_ThousandSequencesResumedInOneFrame);

}  // namespace
