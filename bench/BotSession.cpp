/*
 * Prepares an emptied data folder, then runs a game session and its bot over it. The bot acts
 * before each frame, so its input is there when the engine runs that frame.
 */
#include "bench/BotSession.h"

#include "app/host/HeadlessRunner.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"

namespace bench {

std::filesystem::path FreshFolder(const std::string& name, bool inMemory) {
    std::filesystem::path base = std::filesystem::temp_directory_path();
    if (inMemory && std::filesystem::is_directory("/dev/shm")) base = "/dev/shm";
    std::filesystem::path folder = base / ("hookfall-bench-" + name);
    // Must precede the session, which the constructor ensures because folder_ is declared before
    // session_.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

BotSession::BotSession(const std::string& folderName, std::uint64_t seed, bool inMemory)
    : folder_(FreshFolder(folderName, inMemory)), session_({folder_.string(), seed}), bot_(seed) {}

void BotSession::BootIntoPlay(int level) {
    // Only these two fields change; values the caller set earlier, such as wave counters, are
    // saved with them.
    game::SaveData::Instance.Level = level;
    game::SaveData::Instance.Energy = 1000000;
    game::SaveLoad::SaveProgress();
    session_.Boot("GamePlay");
}

void BotSession::StepFrame() {
    bot_.BeforeFrame(Engine());
    Engine().RunFrame(kStepFrameUs);
}

void BotSession::RunHeadless(benchmark::State& state) {
    // Runs on across iterations, so the frame numbers passed to FrameDeltaMicros never restart.
    std::int64_t frame = 0;
    double gameSeconds = 0;
    for (auto _ : state) {
        const double before = Engine().Time().Time();
        for (int i = 0; i < 60 * host::kHeadlessFramesPerSecond; ++i) {
            bot_.BeforeFrame(Engine());
            Engine().RunFrame(host::FrameDeltaMicros(frame++));
        }
        gameSeconds += Engine().Time().Time() - before;
    }
    // The rate divides the sum by the measured time: 600 game seconds in 2 seconds give 300.
    state.counters["gameSecondsPerSecond"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["levelReached"] = game::SaveData::Instance.Level;
}

}  // namespace bench
