// One game owns a data folder at a time, and only real time refills energy: the real game is
// started twice on one folder (with a live game, and with a process that holds the lock and is
// then killed), started again and again across time zones, and the refill is killed at each
// of its file steps in a forked child.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/platform/FileFaults.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/WallClock.h"
#include "engine/services/Preferences.h"
#include "game/frontend/TimeManage.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "scenes/GameSession.h"
#include "scenes/MainMenuSceneBuilder.h"
#include "tests/support/KillAtFileStep.h"
#include "tests/support/ReadFile.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::platform::FolderLock;

struct GameExit {
    int code = -1;  // -1: did not exit by itself
    std::string errors;
};

// Starts the real game with these arguments (and TZ, when given); its standard error goes to
// a file beside the folder. With clockShift (a faketime offset such as "+11m") the game sees
// the wall clock moved by that much, as after a player set the device's clock; its boot-time
// clock stays real, as a real clock change leaves it.
pid_t StartGame(const std::vector<std::string>& args, const fs::path& errorsFile, const char* zone = nullptr,
                const std::string& clockShift = {}) {
    const pid_t child = fork();
    if (child == 0) {
        const int errors = ::open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (errors >= 0) ::dup2(errors, STDERR_FILENO);
        if (zone) ::setenv("TZ", zone, 1);
        ::setenv("ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0", 1);
        std::vector<char*> argv;
        static char faketime[] = "faketime";
        static char offsetFormat[] = "-f";  // libfaketime's own offset form, "+11m"
        if (!clockShift.empty()) {
            ::setenv("FAKETIME_DONT_FAKE_MONOTONIC", "1", 1);
            argv.push_back(faketime);
            argv.push_back(offsetFormat);
            argv.push_back(const_cast<char*>(clockShift.c_str()));
            argv.push_back(const_cast<char*>(HOOKFALL_EXECUTABLE));
        } else {
            static char name[] = "hookfall";
            argv.push_back(name);
        }
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        if (clockShift.empty())
            ::execv(HOOKFALL_EXECUTABLE, argv.data());
        else
            ::execvp(faketime, argv.data());
        _exit(127);
    }
    return child;
}

GameExit WaitForGame(pid_t child, const fs::path& errorsFile) {
    int status = 0;
    ::waitpid(child, &status, 0);
    GameExit result;
    if (WIFEXITED(status)) result.code = WEXITSTATUS(status);
    result.errors = testsupport::ReadFile(errorsFile);
    return result;
}

GameExit RunGame(const std::vector<std::string>& args, const fs::path& errorsFile, const char* zone = nullptr,
                 const std::string& clockShift = {}) {
    return WaitForGame(StartGame(args, errorsFile, zone, clockShift), errorsFile);
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

class DataFolderOwnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testsupport::FreshTestFolder("hookfall-owner-");
        folder_ = root_ / "data";
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::vector<std::string> Headless(std::vector<std::string> more) const {
        std::vector<std::string> args = {"--headless", "--data-dir", folder_.string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    std::string AlreadyRunningLine() const {
        return "hookfall: the game is already running with the data folder " + folder_.string() + "\n";
    }

    fs::path root_;
    fs::path folder_;
};

TEST_F(DataFolderOwnerTest, ASecondGameSaysTheFirstIsRunningAndWritesNothingUntilItDies) {
    // Another process holds the folder's lock, then dies by SIGKILL: the kernel lets go.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        ::close(ready[0]);
        FolderLock lock = FolderLock::TryAcquire(folder_.string());
        const char held = lock.Held() ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1) _exit(3);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(held, 'y');
    const std::set<std::string> before = Names(folder_);
    ASSERT_EQ(before, std::set<std::string>{});

    const fs::path errors = root_ / "errors.txt";
    const std::vector<std::string> args =
        Headless({"--frames", "30", "--log", (folder_ / "game.log").string(), "--dump-state",
                  (folder_ / "dump.json").string()});
    const GameExit second = RunGame(args, errors);
    EXPECT_EQ(second.code, 2);
    EXPECT_EQ(second.errors, AlreadyRunningLine());
    EXPECT_EQ(Names(folder_), before) << "a second game wrote in the folder";

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    const GameExit after = RunGame(args, errors);
    EXPECT_EQ(after.code, 0) << after.errors;
    EXPECT_TRUE(fs::exists(folder_ / game::SaveLoad::kFileName));
    EXPECT_TRUE(fs::exists(folder_ / "game.log"));
}

struct KillAtEnd {
    pid_t pid;
    ~KillAtEnd() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

// Starts a game that runs until killed and returns once it holds the folder: the folder is
// locked before anything is written in it, so that is once its first save is there. Null
// (with a failure) when the game stopped first.
std::unique_ptr<KillAtEnd> StartLongGame(const std::vector<std::string>& args, const fs::path& folder,
                                         const fs::path& errorsFile) {
    const pid_t game = StartGame(args, errorsFile);
    while (!fs::exists(folder / game::SaveLoad::kFileName)) {
        int status = 0;
        if (::waitpid(game, &status, WNOHANG) == game) {
            ADD_FAILURE() << "the first game stopped: " << testsupport::ReadFile(errorsFile);
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::unique_ptr<KillAtEnd>(new KillAtEnd{game});  // no temporary, whose end would kill it
}

TEST_F(DataFolderOwnerTest, TwoRealGamesOnOneFolderLeaveItToTheFirst) {
    const fs::path firstErrors = root_ / "first.txt";
    std::unique_ptr<KillAtEnd> killFirst = StartLongGame(
        Headless({"--autoplay", "--seconds", "100000000", "--log", "/dev/null"}), folder_, firstErrors);
    ASSERT_TRUE(killFirst);
    EXPECT_EQ(FolderLock::TryAcquire(folder_.string()).GetState(), FolderLock::State::Busy);
    const fs::path errors = root_ / "second.txt";
    const GameExit second =
        RunGame(Headless({"--frames", "30", "--log", (folder_ / "second.log").string()}), errors);
    EXPECT_EQ(second.code, 2);
    EXPECT_EQ(second.errors, AlreadyRunningLine());
    EXPECT_FALSE(fs::exists(folder_ / "second.log"));

    killFirst.reset();  // SIGKILL: the kernel drops its lock
    const GameExit third = RunGame(Headless({"--frames", "30"}), errors);
    EXPECT_EQ(third.code, 0) << third.errors;
}

// Whatever is done to the names in the folder, before the first game starts or while it runs
// (a lock file deleted or replaced, a FIFO, a dangling link or a folder where a lock file
// would be, every file in the folder replaced by a copy), the first game keeps the folder.
struct NameTampering {
    const char* name;
    std::function<void(const fs::path&)> before;
    std::function<void(const fs::path&)> during;
};

void Nothing(const fs::path&) {}

void ReplaceEveryFile(const fs::path& folder) {
    // The game saves meanwhile: a file that goes away under the copy is simply skipped.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        if (!entry.is_regular_file(ignored)) continue;
        const fs::path copy = entry.path().string() + ".copy";
        if (!fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing, ignored)) continue;
        fs::remove(entry.path(), ignored);
        fs::rename(copy, entry.path(), ignored);
    }
}

const NameTampering kNameTamperings[] = {
    {"LockFileDeletedWhileRunning", Nothing, [](const fs::path& f) { fs::remove(f / "hookfall.lock"); }},
    {"LockFileReplacedWhileRunning", Nothing,
     [](const fs::path& f) {
         fs::remove(f / "hookfall.lock");
         std::ofstream(f / "hookfall.lock") << "x";
     }},
    {"EveryFileReplacedWhileRunning", Nothing, ReplaceEveryFile},
    {"FifoInTheLockFilesPlace",
     [](const fs::path& f) { ASSERT_EQ(::mkfifo((f / "hookfall.lock").c_str(), 0644), 0); }, Nothing},
    {"DanglingLinkInTheLockFilesPlace",
     [](const fs::path& f) { fs::create_symlink(f / "nowhere", f / "hookfall.lock"); }, Nothing},
    {"FolderInTheLockFilesPlace", [](const fs::path& f) { fs::create_directory(f / "hookfall.lock"); },
     Nothing},
};

class DataFolderNameTamperingTest : public DataFolderOwnerTest,
                                    public ::testing::WithParamInterface<NameTampering> {};

TEST_P(DataFolderNameTamperingTest, LetsNoSecondGameIn) {
    GetParam().before(folder_);
    const fs::path firstErrors = root_ / "first.txt";
    std::unique_ptr<KillAtEnd> killFirst =
        StartLongGame(Headless({"--autoplay", "--seconds", "100000000"}), folder_, firstErrors);
    ASSERT_TRUE(killFirst);
    GetParam().during(folder_);
    const fs::path errors = root_ / "second.txt";
    const GameExit second =
        RunGame(Headless({"--frames", "30", "--log", (root_ / "second.log").string()}), errors);
    EXPECT_EQ(second.code, 2);
    EXPECT_EQ(second.errors, AlreadyRunningLine());
    EXPECT_FALSE(fs::exists(root_ / "second.log"));
    int status = 0;
    EXPECT_EQ(::waitpid(killFirst->pid, &status, WNOHANG), 0) << "the first game stopped";
    EXPECT_EQ(testsupport::ReadFile(firstErrors), "") << "the first game ran without its lock";
}

INSTANTIATE_TEST_SUITE_P(Names, DataFolderNameTamperingTest, ::testing::ValuesIn(kNameTamperings),
                         [](const auto& p) { return std::string(p.param.name); });

int SavedEnergy(const fs::path& folder) {
    const auto json = engine::ParseJson(testsupport::ReadFile(folder / game::SaveLoad::kFileName));
    EXPECT_TRUE(json && json->contains("Energy"));
    return json && json->contains("Energy") ? (*json)["Energy"].get<int>() : -1;
}

// The device's real clock, the zone hopping across the date line between starts: a timer that
// counted in local time would find its anchor a day old at every second start.
TEST_F(DataFolderOwnerTest, HoppingTimeZonesBetweenStartsGivesNoEnergy) {
    const fs::path errors = root_ / "errors.txt";
    const char* zones[] = {"KIR-14", "XYZ+12"};
    for (int start = 0; start < 6; ++start) {
        const GameExit run =
            RunGame(Headless({"--scene", "MainMenu", "--frames", "3"}), errors, zones[start % 2]);
        ASSERT_EQ(run.code, 0) << run.errors;
    }
    EXPECT_EQ(SavedEnergy(folder_), game::SaveData().Energy);
}

// A player sets the device's clock forward 11 minutes before each of 30 starts (the refill
// waits 10): within one boot the boot-time clock says only seconds have passed, so nothing is
// granted. The same step with the boot-time reading gone (an older file, another boot) grants
// the refill by the wall clock, which shows the clock really was moved.
TEST_F(DataFolderOwnerTest, SettingTheClockForwardWithinOneBootGivesNoEnergy) {
    const fs::path errors = root_ / "errors.txt";
    const std::vector<std::string> start = Headless({"--scene", "MainMenu", "--frames", "3"});
    const GameExit first = RunGame(start, errors);
    ASSERT_EQ(first.code, 0) << first.errors;
    const fs::path prefsFile = folder_ / engine::Preferences::kFileName;
    const auto prefs = engine::ParseJson(testsupport::ReadFile(prefsFile));
    ASSERT_TRUE(prefs && prefs->contains(game::TimeManage::kBootKey))
        << "no boot-time reading was stored beside the anchor";
    const int minutesPerStep = static_cast<int>(scenes::kEnergyRefillMs / 60000) + 1;
    for (int step = 1; step <= 30; ++step) {
        const GameExit run =
            RunGame(start, errors, nullptr, "+" + std::to_string(step * minutesPerStep) + "m");
        ASSERT_EQ(run.code, 0) << "step " << step << ": " << run.errors;
    }
    EXPECT_EQ(SavedEnergy(folder_), game::SaveData().Energy);

    auto withoutBoot = *engine::ParseJson(testsupport::ReadFile(prefsFile));
    withoutBoot.erase(game::TimeManage::kBootKey);
    std::ofstream(prefsFile, std::ios::trunc) << withoutBoot.dump();
    const GameExit run = RunGame(start, errors, nullptr, "+" + std::to_string(31 * minutesPerStep) + "m");
    ASSERT_EQ(run.code, 0) << run.errors;
    EXPECT_EQ(SavedEnergy(folder_), game::SaveData().Energy + 1) << "faketime did not move the wall clock";
}

// In a forked child, so that the kill ends only it; reports an integer through a pipe.
template <class Body>
std::pair<bool, int> InChild(Body body) {
    int ends[2];
    if (::pipe(ends) != 0) return {false, -1};
    const pid_t child = fork();
    if (child == 0) {
        ::close(ends[0]);
        const int value = body();
        if (::write(ends[1], &value, sizeof value) != sizeof value) _exit(3);
        _exit(0);
    }
    ::close(ends[1]);
    int value = -1;
    const bool reported = ::read(ends[0], &value, sizeof value) == sizeof value;
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return {killed, reported ? value : -1};
}

// A start of the main menu at this time; the energy after its first frames.
int MenuStart(const fs::path& folder, std::int64_t now, std::int64_t utcOffsetSeconds = 0) {
    scenes::GameSession session({folder.string(), 1});
    auto clock = std::make_shared<engine::ManualWallClock>(now);
    clock->SetUtcOffsetSeconds(utcOffsetSeconds);
    session.SetWallClock(clock);
    if (!session.Boot("MainMenu")) return -2;
    for (int i = 0; i < 3; ++i) session.Engine().RunFrame(20000);
    return game::SaveData::Instance.Energy;
}

// A new game's save in a fresh folder, with the preferences set writes beside it.
void FreshGameIn(const fs::path& folder, const std::function<void(engine::Preferences&)>& set) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    const engine::DataFolder data(folder.string());
    engine::Log log;
    engine::Preferences prefs(data, log);
    set(prefs);
    game::SaveLoad::Use(&data, &log);
    game::SaveData::Instance = game::SaveData();
    game::SaveLoad::SaveProgress();
    game::SaveLoad::Use(nullptr, nullptr);
}

// The menu's start in a child killed at its killAt-th file step (a write, a sync, a rename or a
// folder's sync): whether the kill came, and the energy the start showed when it did not.
std::pair<bool, int> MenuStartKilledAt(const fs::path& folder, int killAt, std::int64_t now,
                                       std::int64_t utcOffsetSeconds = 0) {
    return InChild([&] {
        const engine::platform::ScopedFileCallHook hook(testsupport::KillAtFileStep(killAt));
        return MenuStart(folder, now, utcOffsetSeconds);
    });
}

// The refill killed at each write, sync, rename and folder sync of its start: the next start
// at the same moment never grants the same refill again.
TEST_F(DataFolderOwnerTest, AKillDuringARefillNeverGivesItTwice) {
    const std::int64_t now = 639'020'736'000'000'000;  // 23 December 2026
    const auto wait = static_cast<std::int64_t>(scenes::kEnergyRefillMs / 1000) * engine::kTicksPerSecond;
    int kills = 0;
    int granted = 0;
    for (int killAt = 1; killAt <= 16; ++killAt) {
        FreshGameIn(folder_, [&](engine::Preferences& prefs) {
            prefs.SetInt("LifTim", 0);
            prefs.SetInt(game::TimeManage::kRealTimeKey, 1);
            prefs.SetString("LastOpen", std::to_string(now - wait - 5 * engine::kTicksPerSecond));
        });
        const auto [killed, firstEnergy] = MenuStartKilledAt(folder_, killAt, now);
        kills += killed ? 1 : 0;
        if (!killed) {
            EXPECT_EQ(firstEnergy, 6) << "kill at step " << killAt << " came after the run";
        }
        const auto [again, energy] =
            InChild([&] { return MenuStart(folder_, now + engine::kTicksPerSecond); });
        ASSERT_FALSE(again);
        EXPECT_LE(energy, 6) << "the refill was given twice after a kill at step " << killAt;
        EXPECT_GE(energy, 5) << "kill at step " << killAt;
        EXPECT_LE(SavedEnergy(folder_), 6);
        granted += energy == 6 ? 1 : 0;
    }
    EXPECT_GT(kills, 4) << "too few starts were killed in their writes to show anything";
    EXPECT_GT(granted, 0);
}

// An older game's anchor, in local time 8 hours behind UTC, moved to UTC by a start that is
// killed at each of its file steps: the file never holds the UTC marker beside the local value
// (which the next start would read as 8 hours old, granting energy a refill early).
TEST_F(DataFolderOwnerTest, AKillWhileTheAnchorMovesToUtcNeverMixesTheTwo) {
    const std::int64_t now = 639'020'736'000'000'000;  // 23 December 2026, UTC
    const std::int64_t offset = -8 * 3600;
    const std::int64_t anchorUtc = now - 60 * engine::kTicksPerSecond;  // a minute ago
    const std::int64_t anchorLocal = anchorUtc + offset * engine::kTicksPerSecond;
    int kills = 0;
    for (int killAt = 1; killAt <= 12; ++killAt) {
        FreshGameIn(folder_, [&](engine::Preferences& prefs) {
            prefs.SetInt("LifTim", 0);
            prefs.SetString("LastOpen", std::to_string(anchorLocal));
        });
        const auto [killed, firstEnergy] = MenuStartKilledAt(folder_, killAt, now, offset);
        kills += killed ? 1 : 0;
        if (!killed) {
            EXPECT_EQ(firstEnergy, 5) << "kill at step " << killAt << " came after the run";
        }
        const auto prefs = engine::ParseJson(testsupport::ReadFile(folder_ / engine::Preferences::kFileName));
        ASSERT_TRUE(prefs) << "kill at step " << killAt;
        const std::string anchor = (*prefs)["LastOpen"].get<std::string>();
        if (prefs->contains(game::TimeManage::kRealTimeKey))
            EXPECT_EQ(anchor, std::to_string(anchorUtc)) << "kill at step " << killAt;
        else
            EXPECT_EQ(anchor, std::to_string(anchorLocal)) << "kill at step " << killAt;
        const auto [again, energy] =
            InChild([&] { return MenuStart(folder_, now + engine::kTicksPerSecond, offset); });
        ASSERT_FALSE(again);
        EXPECT_EQ(energy, 5) << "energy granted early after a kill at step " << killAt;
    }
    EXPECT_GT(kills, 0);
}

}  // namespace
