// The play scene under the hazards, driven by the autoplay bot:
//   PlayStepHazards   one fixed step of the whole scene at level 16, as after the 15th completion:
//                     a stone wave, a saw-ball wave and the right wind together. Each wave is
//                     started again once its hazards are gone (and the wind once it has died
//                     down), so the load stays that of the 15th completion. Median of the timed
//                     steps; frames paused on a panel run no step and are not timed.
//   HeadlessHazards   the headless runner's loop from the splash, a new game with energy for
//                     any number of game overs, over ten minutes of game time: game seconds per
//                     wall-clock second, and the level reached.
// Run in a Release build without sanitizers with --benchmark_filter='Hazards'.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/BotSession.h"
#include "engine/core/Engine.h"
#include "game/play/Game_Controllers.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"

namespace {

constexpr int kLevel = 16;
constexpr double kWaveSpacing = 2.0;  // longer than a wave takes to make its copies

void BM_PlayStepHazards(benchmark::State& state) {
    bench::BotSession play("hazards-step", 7, true);
    engine::Engine& engine = play.Engine();
    // The counters that the 15th completion brings to their values.
    game::SaveData::Instance.LevelCount = 5;
    game::SaveData::Instance.SawFishCount = 3;
    game::SaveData::Instance.RightWind = 15;
    play.BootIntoPlay(kLevel);

    std::vector<double> steps;
    double nextWave[2] = {0, 0};
    std::size_t hazardsSeen = 0;
    const auto keepTheLoad = [&] {
        game::SaveData& save = game::SaveData::Instance;
        if (save.Level != kLevel) save.Level = kLevel;  // the same level again
        const game::Game_Controllers* gc = game::Game_Controllers::instance.Get();
        if (!gc) return;
        // Once a wave's hazards have all reached the sink (and its copies have had time to be
        // made: the list is empty during a wave's first wait).
        const double now = engine.Time().Time();
        if (gc->StonesPool.empty() && now >= nextWave[0]) {
            save.LevelCount = 5;
            nextWave[0] = now + kWaveSpacing;
        }
        if (gc->SawBallPool.empty() && now >= nextWave[1]) {
            save.SawFishCount = 3;
            nextWave[1] = now + kWaveSpacing;
        }
        if (gc->WindR && !gc->WindR->ActiveSelf()) save.RightWind = 15;
        hazardsSeen = std::max(hazardsSeen, gc->StonesPool.size() + gc->SawBallPool.size());
    };
    for (auto _ : state) {
        const double seconds = play.TimeNextStep(keepTheLoad);
        state.SetIterationTime(seconds);
        steps.push_back(seconds);
    }
    std::sort(steps.begin(), steps.end());
    if (!steps.empty()) state.counters["medianUs"] = steps[steps.size() / 2] * 1e6;
    state.counters["mostHazards"] = static_cast<double>(hazardsSeen);
    state.counters["catches"] = play.Bot().GetStats().seatedCatches;
}
BENCHMARK(BM_PlayStepHazards)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);

// As `hookfall --headless --autoplay` runs from the splash, save file on disk included: a minute
// of frames per iteration, ten iterations.
void BM_HeadlessHazards(benchmark::State& state) {
    bench::BotSession run("hazards-headless", 5, false);
    game::SaveData::Instance = game::SaveData();
    game::SaveData::Instance.Energy = 1000000;
    game::SaveLoad::SaveProgress();
    run.BootFromSplash();
    run.RunHeadless(state);
}
BENCHMARK(BM_HeadlessHazards)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
