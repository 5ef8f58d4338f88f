// Start-up to the main menu's first frame without a window: the session, the splash scene and
// its first frame (the once-per-run load of the progress), the switch to the main menu as the
// splash makes it once its wait is over (the wait itself left out), and the menu's first frame
// (its starts: the energy timer's preferences, the menu's advertising). Arg 0: a returning
// player's data folder; arg 1: a first launch on an empty one.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "scenes/GameSession.h"

namespace {

constexpr std::int64_t kFrameUs = 16667;

std::string MenuFolder() {
    auto folder = std::filesystem::temp_directory_path() / "hookfall-bench-menu";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

void BM_HeadlessStartToMenuFrame(benchmark::State& state) {
    const std::string folder = MenuFolder();
    const bool firstLaunch = state.range(0) == 1;
    for (auto _ : state) {
        if (firstLaunch) {
            state.PauseTiming();
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            state.ResumeTiming();
        }
        scenes::GameSession session({folder, 1, true});
        session.Boot();
        engine::Engine& engine = session.Engine();
        engine.RunFrame(kFrameUs);
        engine.Scenes().Load("MainMenu");
        engine.RunFrame(kFrameUs);  // the switch, at the end of the frame
        engine.RunFrame(kFrameUs);  // the menu's first frame
        benchmark::DoNotOptimize(engine.Objects().Find("PlayButton"));
    }
}
BENCHMARK(BM_HeadlessStartToMenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
