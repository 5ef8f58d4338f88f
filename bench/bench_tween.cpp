// Tween service: one frame's advance (OnLateFrame) of many live tweens, as at a busy moment of
// the play scene (sliding controls, pulsing highlights). Run with --benchmark_filter=Tween.

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "engine/core/Engine.h"
#include "engine/tween/TweenService.h"

namespace {

using namespace engine;

void BM_TweenAdvanceOneFrame(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Engine engine(EngineOptions{"/tmp/hookfall-bench-tween", 1});
    TweenService& tweens = engine.Service<TweenService>();
    GameObject& canvas = engine.Objects().Create("canvas");
    canvas.transform().localScale = {0.005f, 0.005f, 0.005f};
    const std::array<const char*, 6> eases = {"linear",        "easeInElastic", "easeOutBounce",
                                              "easeInOutBack", "easeInOutSine", "easeOutExpo"};
    for (int i = 0; i < count; ++i) {
        // A mix of the game's kinds: local moves of UI children, world moves, scales, ping-pongs.
        GameObject& o =
            engine.Objects().Create(std::string(1, 'o').append(std::to_string(i)), i % 2 ? &canvas : nullptr);
        TweenOptions options;
        options.ease = eases[static_cast<std::size_t>(i) % eases.size()];
        options.axes = i % 3 ? TweenAxis::XY : TweenAxis::X;
        if (i % 4 == 0) {
            options.loop = TweenLoop::PingPong;
            tweens.ScaleTo(o, {1.3f, 1.3f, 1}, 0.5f, options);
        } else {
            options.isLocal = i % 4 != 1;
            tweens.MoveTo(o, {static_cast<float>(i), 424, 0}, 1e6f, options);  // never arrives here
        }
    }
    engine.RunFrame(16667);  // one frame in: every tween has time to show
    for (auto _ : state) tweens.OnLateFrame();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_TweenAdvanceOneFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
