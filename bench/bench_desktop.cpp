// The desktop host's drawing, on the software renderer at 720 x 1280 (what screenshots and
// the headless path use; a window's GPU renderer only does less work):
//   DesktopPlayFrame       one frame of a level in play: engine frame, then the drawing
//   DesktopDrawOnly        the drawing alone of the same field
//   DesktopStepOnly        the engine frame alone of the same field
//   DesktopAtlasBuild      painting every sprite at start-up
//   DesktopFirstDrawnFrame start-up to the first drawn frame: atlas, session, scene, frame, draw
//   DesktopFirstDrawnFrameLazyAtlas  the same with the window's lazy atlas: the first frame
//                          paints only the sprites it shows (the others come later)
//   HeadlessFirstFrame     start-up to the first frame without drawing
// Run in a Release build without sanitizers (the hookfall_desktop_bench program). Peak memory
// and the window's own start-up are measured by scripts/measure-desktop.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "app/desktop/DesktopRunner.h"
#include "app/desktop/Offscreen.h"
#include "app/desktop/SpriteAtlas.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputService.h"
#include "scenes/GameSession.h"

namespace {

constexpr std::int64_t kFrameUs = 16667;

std::string Folder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / (std::string("hookfall-bench-h9-") + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

std::shared_ptr<const desktop::SpriteAtlas> Atlas() {
    static auto atlas = std::make_shared<const desktop::SpriteAtlas>(desktop::SpriteAtlas::Build());
    return atlas;
}

void Click(engine::Engine& engine, const char* name) {
    if (engine::GameObject* object = engine.Objects().Find(name)) {
        auto& input = engine.Service<engine::InputService>();
        engine::Vec2 at = object->transform().Position().XY();
        input.PointerDownWorld(7, at);
        input.PointerUpWorld(7, at);
    }
}

// A level in play: started, a second in, balls falling, the hook held now and then. The timed
// runs take 240 frames, within the level (a first level is lost after about six seconds when
// nobody catches, and a full-screen ad follows).
struct PlayField {
    scenes::GameSession session{{Folder("play"), 1, true}};
    desktop::OffscreenTarget target{desktop::kDefaultWidth, desktop::kDefaultHeight};
    std::unique_ptr<desktop::DesktopHost> host;
    std::int64_t frame = 0;

    PlayField() {
        session.Boot("GamePlay");
        host = std::make_unique<desktop::DesktopHost>(session.Engine(), target.Renderer(), Atlas(), nullptr);
        host->Step(kFrameUs);
        Click(session.Engine(), "StartButton");
        for (int i = 0; i < 60; ++i) Step();
        host->Draw();  // bakes what the field shows
    }
    void Step() {
        auto& input = session.Engine().Service<engine::InputService>();
        if (engine::GameObject* hook = session.Engine().Objects().Find("HookButton")) {
            engine::Vec2 at = hook->transform().Position().XY();
            if (frame % 90 == 0) input.PointerDownWorld(8, at);
            if (frame % 90 == 45) input.PointerUpWorld(8, at);
        }
        ++frame;
        host->Step(kFrameUs);
    }
};

void DesktopPlayFrame(benchmark::State& state) {
    PlayField field;
    for (auto _ : state) {
        field.Step();
        field.host->Draw();
        SDL_RenderFlush(field.target.Renderer());
    }
}
BENCHMARK(DesktopPlayFrame)->Unit(benchmark::kMillisecond)->Iterations(240);

void DesktopDrawOnly(benchmark::State& state) {
    PlayField field;
    for (auto _ : state) {
        field.host->Draw();
        SDL_RenderFlush(field.target.Renderer());
    }
}
BENCHMARK(DesktopDrawOnly)->Unit(benchmark::kMillisecond);

void DesktopStepOnly(benchmark::State& state) {
    PlayField field;
    for (auto _ : state) field.Step();
}
BENCHMARK(DesktopStepOnly)->Unit(benchmark::kMillisecond)->Iterations(240);

void DesktopAtlasBuild(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(desktop::SpriteAtlas::Build());
}
BENCHMARK(DesktopAtlasBuild)->Unit(benchmark::kMillisecond);

// Start-up to the first drawn frame of the play scene, with the whole atlas painted first or
// only the sprites that frame draws.
void FirstDrawnFrame(benchmark::State& state, const char* folderName, bool lazyAtlas) {
    std::string folder = Folder(folderName);
    for (auto _ : state) {
        auto atlas = std::make_shared<const desktop::SpriteAtlas>(lazyAtlas ? desktop::SpriteAtlas::Lazy()
                                                                            : desktop::SpriteAtlas::Build());
        scenes::GameSession session({folder, 1, true});
        session.Boot("GamePlay");
        desktop::OffscreenTarget target(desktop::kDefaultWidth, desktop::kDefaultHeight);
        desktop::DesktopHost host(session.Engine(), target.Renderer(), atlas, nullptr);
        host.Step(kFrameUs);
        host.Draw();
        SDL_RenderFlush(target.Renderer());
        if (lazyAtlas)
            state.counters["sprites painted"] = static_cast<double>(atlas->Count() - atlas->Pending());
    }
}

void DesktopFirstDrawnFrame(benchmark::State& state) {
    FirstDrawnFrame(state, "first", false);
}
BENCHMARK(DesktopFirstDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void DesktopFirstDrawnFrameLazyAtlas(benchmark::State& state) {
    FirstDrawnFrame(state, "first-lazy", true);
}
BENCHMARK(DesktopFirstDrawnFrameLazyAtlas)->Unit(benchmark::kMillisecond)->Iterations(20);

void HeadlessFirstFrame(benchmark::State& state) {
    std::string folder = Folder("headless");
    for (auto _ : state) {
        scenes::GameSession session({folder, 1, true});
        session.Boot("GamePlay");
        session.Engine().RunFrame(kFrameUs);
    }
}
BENCHMARK(HeadlessFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
