// A replay a player could never record: a million events, ten fingers pressed, moved and
// lifted at random, points far outside the world, lifts of fingers never pressed, all packed
// into the first thousand frames. The game must take it all and end cleanly, under the
// sanitizers of the test build, and leave a save that loads.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/reliability/SaveJournal.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(ReplayAbuseTest, AMillionWildEventsEndCleanly) {
    const fs::path folder = testsupport::FreshTestFolder("replay-abuse-");
    const fs::path replay = folder / "wild.txt";
    {
        std::ofstream out(replay);
        out << "hookfall-input 1 seed 9\n";
        std::mt19937 random(5);
        const char* kinds[] = {"down", "move", "up"};
        std::uniform_real_distribution<float> near(-5, 5), far(-1e6f, 1e6f);
        char line[96];
        for (int i = 0; i < 999'998; ++i) {
            const float x = random() % 2 ? near(random) : far(random);
            const float y = random() % 2 ? near(random) : far(random);
            std::snprintf(line, sizeof line, "frame %d %s %u %.3f %.3f\n", i / 1000, kinds[random() % 3],
                          static_cast<unsigned>(random() % 10), static_cast<double>(x),
                          static_cast<double>(y));
            out << line;
        }
        out << "frame 1000 end\n";
    }
    const fs::path errors = folder / "stderr.txt";
    const pid_t child = fork();
    if (child == 0) {
        if (!freopen(errors.c_str(), "w", stderr)) _exit(126);
        const std::string dataDir = folder.string(), replayFile = replay.string();
        execl(HOOKFALL_EXECUTABLE, "hookfall", "--headless", "--replay", replayFile.c_str(), "--data-dir",
              dataDir.c_str(), "--log", "/dev/null", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const std::string report = reliability::ReadText(errors);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
    EXPECT_TRUE(report.empty()) << report;
    EXPECT_TRUE(fs::exists(folder / "SavedGame.json"));
    fs::remove_all(folder);
}

}  // namespace
