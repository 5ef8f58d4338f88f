#pragma once

// What the play-scene benchmarks set up alike: a game session on a fresh data folder of its
// own, the autoplay bot, and the two ways of driving them (frame by frame until a step of play
// is timed, or a minute of frames as the headless runner steps them).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/bot/AutoPlayer.h"
#include "engine/core/Engine.h"
#include "scenes/GameSession.h"

namespace bench {

inline constexpr std::int64_t kStepFrameUs = 20000;  // a frame of exactly one fixed step

// hookfall-bench-<name> in the temporary folder, emptied; on /dev/shm instead when inMemory and
// there is one (a catch saves at once, and a durable write to a disk would stand for most of a
// step).
std::filesystem::path FreshFolder(const std::string& name, bool inMemory);

class BotSession {
public:
    // The session and the bot take the same seed.
    BotSession(const std::string& folderName, std::uint64_t seed, bool inMemory);

    engine::Engine& Engine() { return session_.Engine(); }
    host::AutoPlayer& Bot() { return bot_; }

    // The record as it stands at this level, with energy for any number of game overs, saved;
    // then the play scene.
    void BootIntoPlay(int level);
    // The splash, as a launch opens it.
    void BootFromSplash() { session_.Boot(); }

    // One frame of one fixed step, the bot looking first.
    void StepFrame();

    // Frames of one fixed step each (beforeFrame, then the bot, before every one) until one
    // runs a step of play: that frame's wall-clock seconds alone. Frames paused on a panel run
    // no step and are not timed; whilePaused runs before each of them, after the bot.
    template <class BeforeFrame, class WhilePaused>
    double TimeNextStep(BeforeFrame&& beforeFrame, WhilePaused&& whilePaused) {
        for (;;) {
            beforeFrame();
            bot_.BeforeFrame(Engine());
            if (Engine().Time().timeScale <= 0) {
                whilePaused();
                Engine().RunFrame(kStepFrameUs);
                continue;
            }
            const auto start = std::chrono::steady_clock::now();
            Engine().RunFrame(kStepFrameUs);
            const auto end = std::chrono::steady_clock::now();
            return std::chrono::duration<double>(end - start).count();
        }
    }
    template <class BeforeFrame>
    double TimeNextStep(BeforeFrame&& beforeFrame) {
        return TimeNextStep(beforeFrame, [] {});
    }

    // A minute of frames per iteration as `hookfall --headless --autoplay` runs them, the bot
    // before each; reports game seconds per wall-clock second and the level reached.
    void RunHeadless(benchmark::State& state);

private:
    std::filesystem::path folder_;
    scenes::GameSession session_;
    host::AutoPlayer bot_;
};

}  // namespace bench
