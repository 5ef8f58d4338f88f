// Start-up to the first drawn frame of the main menu on the software renderer at 720 x 1280:
// the sprite atlas, the session, the splash and its first frame, the switch to the menu as the
// splash makes it once its wait is over (the wait itself left out), the menu's first frame and
// its drawing. A returning player's data folder.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/desktop/DesktopRunner.h"
#include "app/desktop/Offscreen.h"
#include "app/desktop/SpriteAtlas.h"
#include "engine/core/Engine.h"
#include "scenes/GameSession.h"

namespace {

constexpr std::int64_t kFrameUs = 16667;

void DesktopStartToMenuDrawn(benchmark::State& state) {
    auto folder = std::filesystem::temp_directory_path() / "hookfall-bench-desktop-menu";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (auto _ : state) {
        auto atlas = std::make_shared<const desktop::SpriteAtlas>(desktop::SpriteAtlas::Build());
        scenes::GameSession session({folder.string(), 1, true});
        session.Boot();
        desktop::OffscreenTarget target(desktop::kDefaultWidth, desktop::kDefaultHeight);
        desktop::DesktopHost host(session.Engine(), target.Renderer(), atlas, nullptr);
        host.Step(kFrameUs);
        session.Engine().Scenes().Load("MainMenu");
        host.Step(kFrameUs);
        host.Step(kFrameUs);
        host.Draw();
        SDL_RenderFlush(target.Renderer());
    }
}
BENCHMARK(DesktopStartToMenuDrawn)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
