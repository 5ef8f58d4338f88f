// The power-up tools of the play scene:
//   ToolPurchasePress   a press on the extinguisher control to its saved record: one engine frame
//                       with no time passing (input, the purchase, the durable save on disk)
//   PlayStepNetFull     one fixed step of the play scene with the net in and 12 balls held in it
// Run in a Release build without sanitizers with --benchmark_filter='Tool|NetFull'.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/InputService.h"
#include "engine/physics/RigidBody.h"
#include "game/play/Game_Controllers.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "scenes/GameSession.h"

namespace {

constexpr std::int64_t kStepFrameUs = 20000;

std::filesystem::path Folder(const std::string& name) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("hookfall-bench-tools-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A level 1 in play, past the count-in.
void IntoPlay(scenes::GameSession& session, float netSeconds = 5) {
    game::SaveData::Instance.Coins = 1000000;
    game::SaveData::Instance.NetCollectorTime = netSeconds;
    game::SaveLoad::SaveProgress();
    session.Boot("GamePlay");
    engine::Engine& engine = session.Engine();
    engine.RunFrame(kStepFrameUs);
    game::Game_Controllers::instance->BallCounterDelay();
    for (int i = 0; i < 70; ++i) engine.RunFrame(kStepFrameUs);
}

void BM_ToolPurchasePress(benchmark::State& state) {
    const std::filesystem::path folder = Folder("press");
    scenes::GameSession session({folder.string(), 5});
    IntoPlay(session);
    engine::Engine& engine = session.Engine();
    engine::GameObject* control = engine.Objects().Find("ExtinguisherButton");
    const engine::Vec2 at = control->transform().Position().XY();
    auto& input = engine.Service<engine::InputService>();
    game::SaveData& save = game::SaveData::Instance;
    for (auto _ : state) {
        save.Coins = 1000000;
        save.FireBallCoins = 50;
        input.PointerDownWorld(1, at);
        input.PointerUpWorld(1, at);
        engine.RunFrame(0);
    }
    state.counters["price"] = save.FireBallCoins;
}
BENCHMARK(BM_ToolPurchasePress)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlayStepNetFull(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::is_directory("/dev/shm")
                                             ? std::filesystem::path("/dev/shm/hookfall-bench-tools-net")
                                             : Folder("net");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    scenes::GameSession session({folder.string(), 5});
    IntoPlay(session, 1e6f);  // the net stays in
    engine::Engine& engine = session.Engine();
    game::Game_Controllers& gc = *game::Game_Controllers::instance;
    gc.NetCollector();
    for (int i = 0; i < 60; ++i) engine.RunFrame(kStepFrameUs);
    // The ball waits at the top; copies of it lie in the net as caught balls do.
    gc.ball->GetComponent<engine::RigidBody>()->SetKinematic(true);
    engine::Transform& net = gc.net->transform();
    for (int i = 0; i < 12; ++i) {
        engine::GameObject& copy = engine.Objects().Instantiate(*gc.ball);
        copy.transform().SetPosition(net.Position() +
                                     engine::Vec3{-1.65f + 0.3f * static_cast<float>(i), 0.3f, 0});
        copy.transform().SetParent(&net, true);
        gc.NetBalls.push_back(&copy);
    }
    for (int i = 0; i < 5; ++i) engine.RunFrame(kStepFrameUs);
    for (auto _ : state) engine.RunFrame(kStepFrameUs);
    state.counters["inNet"] = static_cast<double>(gc.NetBalls.size());
    state.counters["timeScale"] = engine.Time().timeScale;  // 1: the steps ran
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PlayStepNetFull)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
