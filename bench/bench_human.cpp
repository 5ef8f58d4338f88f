// How a new player would fare: the human-like bot (a person's reaction and timing, a slip now
// and then, no tools) plays one attempt at a level on each of 20 seeds; the figure is the share
// of attempts won. A figure of play, not of speed: see docs/benchmarks.md.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/BotSession.h"
#include "engine/core/GameObject.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"

namespace {

constexpr std::uint64_t kSeeds = 20;
constexpr int kAttemptFrames = 3 * 60 * 50;  // three minutes of game time, far beyond any attempt

enum class Outcome { Won, Lost, Undecided };

Outcome PlayOneAttempt(bench::BotSession& session) {
    for (int frame = 0; frame < kAttemptFrames; ++frame) {
        session.StepFrame();
        if (game::GameManager::Instance().Over) return Outcome::Lost;
        const game::Game_Controllers* controller = game::Game_Controllers::instance.Get();
        if (controller && controller->LevelUp && controller->LevelUp->ActiveSelf()) return Outcome::Won;
    }
    return Outcome::Undecided;
}

void BM_HumanWinRate(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    int won = 0;
    int undecided = 0;
    for (auto _ : state) {
        won = undecided = 0;
        for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
            bench::BotSession session("human", seed, true);
            session.Bot().SetHumanLike(true);
            session.BootIntoPlay(level);
            const Outcome outcome = PlayOneAttempt(session);
            if (outcome == Outcome::Won) ++won;
            if (outcome == Outcome::Undecided) ++undecided;
        }
    }
    state.counters["win_rate"] = static_cast<double>(won) / static_cast<double>(kSeeds);
    state.counters["undecided"] = undecided;
}
BENCHMARK(BM_HumanWinRate)->DenseRange(1, 5)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
