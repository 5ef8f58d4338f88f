// The files a player names for output (--log, --record, --dump-state, --screenshot), given
// what may already be at the path: the real game is started on a symlink, a dangling link, a
// FIFO with and without a reader, a socket and a character device. It follows links (the link
// stays a link), writes a device or a read FIFO in place (never replacing it by a plain file),
// refuses a FIFO nothing reads and a socket with one line, and never waits on an open.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ReadFile.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct Output {
    const char* name;
    const char* flag;
    const char* what;    // as the error line names it
    const char* starts;  // what the written bytes begin with
};

const Output kOutputs[] = {
    {"Log", "--log", "the log file", "[info] "},
    {"Recording", "--record", "the recording file", "hookfall-input "},
    {"StateDump", "--dump-state", "the state dump", "{"},
    {"Screenshot", "--screenshot", "the screenshot", "\x89PNG"},
};

struct Finished {
    int code = -1;  // -1: killed by the watchdog or a signal
    std::string errors;
};

class OutputPathTest : public ::testing::TestWithParam<Output> {
protected:
    void SetUp() override {
        root_ = testsupport::FreshTestFolder("hookfall-output-");
        fs::create_directories(root_ / "data");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Runs the real game headless on the menu for a few frames with the output at path. An
    // open that waited would hold the game: after two minutes it is killed and counts as such.
    Finished Run(const fs::path& path) const {
        const fs::path errorsFile = root_ / "errors.txt";
        const pid_t child = fork();
        if (child == 0) {
            const int errors = ::open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (errors >= 0) ::dup2(errors, STDERR_FILENO);
            ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            const std::string data = (root_ / "data").string(), out = path.string();
            ::execl(HOOKFALL_EXECUTABLE, "hookfall", "--headless", "--scene", "MainMenu", "--frames", "5",
                    "--data-dir", data.c_str(), GetParam().flag, out.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        Finished result;
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                ADD_FAILURE() << "the game waited on " << path;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (WIFEXITED(status)) result.code = WEXITSTATUS(status);
        result.errors = testsupport::ReadFile(errorsFile);
        return result;
    }

    std::string Refusal(const fs::path& path, const std::string& why) const {
        return std::string("hookfall: cannot write ") + GetParam().what + " " + path.string() + ": " + why +
               "\n";
    }

    void ExpectWritten(const std::string& bytes) const {
        EXPECT_EQ(bytes.rfind(GetParam().starts, 0), 0u) << bytes.substr(0, 80);
    }

    fs::path root_;
};

TEST_P(OutputPathTest, ASymlinkIsFollowedAndStaysALink) {
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling link" : "link to a file");
        const fs::path target = root_ / (dangling ? "made-through-the-link" : "target");
        const fs::path link = root_ / (dangling ? "dangling" : "link");
        if (!dangling) std::ofstream{target};         // an empty file: the log appends, the others replace
        fs::create_symlink(target.filename(), link);  // relative: counts from the link's folder
        const Finished run = Run(link);
        EXPECT_EQ(run.code, 0) << run.errors;
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link))) << "the link was replaced";
        ExpectWritten(testsupport::ReadFile(target));
    }
}

TEST_P(OutputPathTest, AFifoThatNothingReadsIsRefusedAtOnce) {
    const fs::path fifo = root_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const Finished run = Run(fifo);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.errors, Refusal(fifo, "it is a FIFO that nothing reads"));
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO was replaced";
}

TEST_P(OutputPathTest, AFifoThatIsReadGetsTheOutput) {
    const fs::path fifo = root_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The test holds a writing end too, so the reader sees the end of the data only when the
    // test lets go, after the game has ended.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const int keepOpen = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(keepOpen, 0);
    ASSERT_EQ(::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK), 0);
    std::string bytes;
    std::thread drain([reader, &bytes] {
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(reader, buffer, sizeof buffer);
            if (got <= 0) break;
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
    });
    const Finished run = Run(fifo);
    ::close(keepOpen);
    drain.join();
    ::close(reader);
    EXPECT_EQ(run.code, 0) << run.errors;
    ExpectWritten(bytes);
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO was replaced";
}

TEST_P(OutputPathTest, ASocketIsRefused) {
    const fs::path socketPath = root_ / "socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const Finished run = Run(socketPath);
    ::close(listener);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.errors, Refusal(socketPath, "it is a socket, not a file"));
}

// A device node given as the path is written, never replaced by a plain file. A node of our
// own (the null device's numbers) where the system lets us make one; else a link to
// /dev/null, which a replacing write would turn into a plain file.
TEST_P(OutputPathTest, ACharacterDeviceIsWrittenInPlace) {
    fs::path device = root_ / "null";
    const bool ownNode = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (!ownNode) fs::create_symlink("/dev/null", device);
    const Finished run = Run(device);
    EXPECT_EQ(run.code, 0) << run.errors;
    struct stat info {};
    ASSERT_EQ(::lstat(device.c_str(), &info), 0);
    if (ownNode)
        EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device node was replaced";
    else
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced";
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputPathTest, ::testing::ValuesIn(kOutputs),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
