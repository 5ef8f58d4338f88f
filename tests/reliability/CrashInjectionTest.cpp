// Saves stopped dead at every step: the real game is started headless on a data folder and
// killed with SIGKILL at a chosen fsync or rename of its saves (before or after the call),
// run after run on the same folder; the preference store is killed the same way in a forked
// child. After every kill the file must load with a valid digest and hold the last save that
// had finished or the one before it, and the temporaries of killed runs must not pile up.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/FileFaults.h"
#include "engine/services/Preferences.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "tests/reliability/SaveJournal.h"
#include "tests/support/KillAtFileStep.h"

namespace {

namespace fs = std::filesystem;
using game::SaveData;
using game::SaveLoad;
using reliability::JournalFor;
using reliability::ReadText;

int Temporaries(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) ++count;
    }
    return count;
}

fs::path FreshFolder(const std::string& name) {
    const fs::path folder =
        fs::temp_directory_path() / ("hookfall-crash-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

struct GameRun {
    int killAt;
    bool killAfter;
    std::uint64_t seed;
};

// Runs the game on folder until the kill; true when it died by SIGKILL (false: it ended first).
bool RunGameUntilKilled(const fs::path& folder, const fs::path& journal, const GameRun& run) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("LD_PRELOAD", HOOKFALL_KILL_LIBRARY, 1);
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
        setenv("HOOKFALL_KILL_AT", std::to_string(run.killAt).c_str(), 1);
        setenv("HOOKFALL_KILL_AFTER", run.killAfter ? "1" : "0", 1);
        setenv("HOOKFALL_KILL_JOURNAL", journal.c_str(), 1);
        const std::string dataDir = folder.string();
        const std::string seed = std::to_string(run.seed);
        execl(HOOKFALL_EXECUTABLE, "hookfall", "--headless", "--autoplay", "--seconds", "400", "--data-dir",
              dataDir.c_str(), "--seed", seed.c_str(), "--log", "/dev/null", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the game failed on its own";
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Loads the save as the next start would, without writing: digest and ranges must pass.
SaveData LoadWithoutWriting(const fs::path& folder) {
    const engine::DataFolder data(folder.string());
    engine::Log log;
    SaveLoad::Use(&data, &log, false);
    SaveData::Instance = SaveData();
    SaveLoad::LoadProgress();
    EXPECT_TRUE(log.Contains("Game Load Successful --> " + SaveLoad::GetSavePath()));
    EXPECT_FALSE(log.Contains("Save file modification detected, Resetting your progress !"));
    SaveLoad::Use(nullptr, nullptr);
    return SaveData::Instance;
}

class GameKillTest : public testing::TestWithParam<int> {};

TEST_P(GameKillTest, SaveHoldsTheLastFinishedSaveAfterEveryKill) {
    const int seed = GetParam();
    const fs::path folder = FreshFolder("game-" + std::to_string(seed));
    const fs::path journal = folder.string() + ".journal";
    const std::string savePath = (folder / SaveLoad::kFileName).string();
    std::mt19937 random(static_cast<std::uint32_t>(seed));
    std::string previous;  // the file as the last run left it
    int previousLevel = 1;
    int kills = 0;
    for (int run = 0; run < 70; ++run) {
        fs::remove(journal);
        const GameRun game{std::uniform_int_distribution<int>(1, 60)(random), random() % 2 == 1,
                           static_cast<std::uint64_t>(seed * 1000 + run)};
        kills += RunGameUntilKilled(folder, journal, game) ? 1 : 0;
        const std::vector<std::string> saves = JournalFor(journal, savePath);
        const std::string file = ReadText(savePath);
        std::vector<std::string> allowed = {previous};
        if (!saves.empty()) allowed = {saves.back(), saves.size() > 1 ? saves[saves.size() - 2] : previous};
        ASSERT_TRUE(file == allowed[0] || file == allowed[1])
            << "run " << run << " killed at call " << game.killAt << (game.killAfter ? " after" : " before");
        const SaveData loaded = LoadWithoutWriting(folder);
        EXPECT_GE(loaded.Level, previousLevel) << "run " << run << " lost levels";
        EXPECT_LE(Temporaries(folder), 1) << "run " << run << ": temporaries pile up";
        previous = file;
        previousLevel = loaded.Level;
    }
    EXPECT_GT(kills, 50) << "too few runs were killed in a save to show anything";
    fs::remove_all(folder);
    fs::remove(journal);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GameKillTest, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& seedInfo) {
                             return "seed" + std::to_string(seedInfo.param);
                         });

// The preference store in a child that sets a counter again and again and tells the parent
// each value whose write returned; it kills itself at the n-th step of the file's writes.
TEST(PreferencesKillTest, FileHoldsTheLastFinishedValueAfterEveryKill) {
    const fs::path folder = FreshFolder("preferences");
    std::mt19937 random(7);
    int kills = 0;
    int previous = -1;
    for (int run = 0; run < 150; ++run) {
        const int killAt = std::uniform_int_distribution<int>(1, 40)(random);
        const int base = run * 100;
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            const engine::platform::ScopedFileCallHook hook(testsupport::KillAtFileStep(killAt));
            engine::Log log;
            engine::Preferences preferences(engine::DataFolder(folder.string()), log);
            for (int i = 0; i < 30; ++i) {
                preferences.SetInt("counter", base + i);
                const int done = base + i;
                if (write(pipeEnds[1], &done, sizeof done) != sizeof done) _exit(3);
            }
            _exit(0);
        }
        close(pipeEnds[1]);
        int finished = previous;
        for (int value = 0; read(pipeEnds[0], &value, sizeof value) == sizeof value;) finished = value;
        close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        kills += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 1 : 0;

        engine::Log log;
        const engine::Preferences reopened(engine::DataFolder(folder.string()), log);
        EXPECT_TRUE(log.Lines().empty()) << "run " << run << ": " << log.Lines().front().text;
        const int stored = reopened.GetInt("counter", -1);
        // The value last reported, or the next one whose rename landed just before the kill.
        EXPECT_TRUE(stored == finished || (stored == finished + 1 && stored / 100 == run) ||
                    (finished == previous && stored == base))
            << "run " << run << " killed at step " << killAt << ": stored " << stored << ", finished "
            << finished;
        EXPECT_EQ(Temporaries(folder), 0) << "run " << run << ": the next start removes what a kill left";
        previous = stored;
    }
    EXPECT_GT(kills, 100);
    fs::remove_all(folder);
}

}  // namespace
