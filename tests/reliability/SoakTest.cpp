// Soak: the bot plays the real game from the splash for hours of game time per seed, a good
// player and a careless one (--careless: misses, hooks lowered into waves, leaves mid-catch,
// tools pressed while they run or cannot be paid) under the sanitizers of the test build
// (headless runs go thousands of times faster than real time). The run must end cleanly with
// no sanitizer report, the level must have risen, and every save it made (journaled by
// KillAtCall.cpp, which kills nothing here) must pass its digest and follow the rules from the
// one before: coins rise by at most one catch per save and never go below zero, energy moves
// by at most one per save (a hook break takes two at once), and energy that is not paid for
// (an energy pack takes its coins in the same save) is granted no more often than the log
// shows rewarded videos and refills of the energy timer. No attempt at a level may outlast the
// bot's bound (every catch or miss comes within a bound of game time, so a level that goes on
// has stopped counting), and the careless player must have lost levels too, and had its hook
// struck, broken and repaired.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/bot/AutoPlayer.h"
#include "game/field/BallWork.h"
#include "game/field/Hook_Health.h"
#include "game/frontend/TimeManage.h"
#include "game/play/Game_Controllers.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"
#include "game/state/Wallet.h"
#include "tests/reliability/SaveJournal.h"

namespace {

namespace fs = std::filesystem;
using game::SaveData;
using game::SaveLoad;
using Loss = game::Game_Controllers::Loss;

constexpr const char* kGameSeconds = "7200";  // two hours of play per seed

int CountLines(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

bool DigestHolds(const SaveData& record) {
    const SaveData live = SaveData::Instance;
    SaveData::Instance = record;
    const bool holds = SaveLoad::HashGenerator(SaveLoad::SaveObjectJSON()) == record.hashOfSaveData;
    SaveData::Instance = live;
    return holds;
}

struct SoakRun {
    int seed;
    bool careless;
};

class SoakTest : public testing::TestWithParam<SoakRun> {};

TEST_P(SoakTest, TheBotPlaysForHoursWithinTheRules) {
    const SoakRun run = GetParam();
    std::error_code error;
    const fs::path base =
        fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path folder =
        base / ("hookfall-soak-" + std::to_string(run.seed) + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path journal = folder.string() + ".journal", logFile = folder.string() + ".log",
                   errors = folder.string() + ".stderr";

    const pid_t child = fork();
    if (child == 0) {
        setenv("LD_PRELOAD", HOOKFALL_KILL_LIBRARY, 1);
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);
        setenv("HOOKFALL_KILL_JOURNAL", journal.c_str(), 1);
        if (!freopen(errors.c_str(), "w", stderr)) _exit(126);
        const std::string dataDir = folder.string(), seed = std::to_string(run.seed), log = logFile.string();
        if (run.careless) {
            execl(HOOKFALL_EXECUTABLE, "hookfall", "--headless", "--autoplay", "--careless", "--seconds",
                  kGameSeconds, "--data-dir", dataDir.c_str(), "--seed", seed.c_str(), "--log", log.c_str(),
                  static_cast<char*>(nullptr));
        } else {
            execl(HOOKFALL_EXECUTABLE, "hookfall", "--headless", "--autoplay", "--seconds", kGameSeconds,
                  "--data-dir", dataDir.c_str(), "--seed", seed.c_str(), "--log", log.c_str(),
                  static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const std::string report = reliability::ReadText(errors);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
    EXPECT_EQ(report.find("runtime error"), std::string::npos) << report;
    EXPECT_EQ(report.find("Sanitizer"), std::string::npos) << report;

    const std::string log = reliability::ReadText(logFile);
    const std::vector<std::string> saves =
        reliability::JournalFor(journal, (folder / SaveLoad::kFileName).string());
    ASSERT_GT(saves.size(), 10u);
    SaveData previous;
    int energyGrants = 0;
    int hookHits = 0, repairs = 0;
    for (std::size_t i = 0; i < saves.size(); ++i) {
        SaveData record;
        ASSERT_TRUE(record.OverwriteFromText(saves[i])) << "save " << i;
        ASSERT_TRUE(DigestHolds(record)) << "save " << i;
        ASSERT_FALSE(game::SaveLimits::FirstFieldOutOfRange(record)) << "save " << i;
        EXPECT_GE(record.Coins, 0) << "save " << i;
        EXPECT_LE(record.Coins - previous.Coins, game::wallet::kCatchCoins) << "save " << i;
        // A lost game costs one energy, two in the save of a hook break (the record shows it
        // broken); anything else moves it by one at most.
        const bool broken = record.Health <= game::Hook_Health::kBrokenHealth;
        const Loss worst = broken ? Loss::ByBrokenHook : Loss::ByMisses;
        EXPECT_LE(previous.Energy - record.Energy, game::Game_Controllers::LossCost(worst)) << "save " << i;
        EXPECT_LE(record.Energy - previous.Energy, 1) << "save " << i;
        const bool paid = record.Coins == previous.Coins - game::TimeManage::kCoinsPerEnergy;
        // The menu reads a count below zero (a break with one energy left) as none: no grant.
        const bool clamped = previous.Energy < 0 && record.Energy == 0;
        energyGrants += record.Energy > previous.Energy && !paid && !clamped ? 1 : 0;
        // A hit saves the lowered health at once; a repair raises the next repair's price.
        hookHits += record.Health < previous.Health ? 1 : 0;
        repairs += record.HookRepairCoins > previous.HookRepairCoins ? 1 : 0;
        previous = record;
    }
    EXPECT_LE(energyGrants,
              CountLines(log, "HandleRewardBasedVideoRewarded event received") + CountLines(log, "Lives= "));
    EXPECT_EQ(reliability::ReadText(folder / SaveLoad::kFileName), saves.back())
        << "the last save is the file";
    EXPECT_GT(previous.Level, 1) << "two hours of play and no level risen";
    EXPECT_LE(previous.Level, 1 + CountLines(log, "Level Up"));
    EXPECT_EQ(CountLines(log, host::AutoPlayer::kLongAttemptWarning), 0) << "a level stopped ending";
    if (run.careless) {
        EXPECT_GT(CountLines(log, "Level Down"), 0) << "a careless player never lost a level";
        // The hook lowered into the waves: it takes damage, breaks and is repaired.
        EXPECT_GT(hookHits, 0) << "no hazard ever struck the hook";
        EXPECT_GT(CountLines(log, "Hook Health zero"), 0) << "the hook never broke";
        EXPECT_GT(repairs, 0) << "the hook was never repaired";
    }
    fs::remove_all(folder);
    for (const fs::path& file : {journal, logFile, errors}) fs::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Runs, SoakTest,
                         testing::Values(SoakRun{11, false}, SoakRun{12, false}, SoakRun{13, false},
                                         SoakRun{14, false}, SoakRun{21, true}, SoakRun{22, true}),
                         [](const testing::TestParamInfo<SoakRun>& run) {
                             return std::string(run.param.careless ? "careless" : "good") + "Seed" +
                                    std::to_string(run.param.seed);
                         });

}  // namespace
