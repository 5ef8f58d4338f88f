// The whole window loop on SDL's dummy video driver: frames, screenshot, closing, bad input.

#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/desktop/DesktopRunner.h"
#include "engine/data/Json.h"
#include "tests/desktop/DesktopFixture.h"

namespace desktoptest {
namespace {

class WindowRunTest : public DesktopTest {
protected:
    // The tests start from these options and change single fields. The log path here has to be the
    // one Log() opens, or the text checks read nothing.
    host::HostOptions Options() {
        host::HostOptions options;
        options.dataDir = (folder_ / "data").string();
        options.scene = "GamePlay";
        options.logFile = (folder_ / "log.txt").string();
        return options;
    }
    // Reads the whole log after a run. If the file is missing the result is an empty string, so a
    // search in it fails the test instead of stopping it.
    std::string Log() {
        std::ifstream in(folder_ / "log.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(WindowRunTest, RunsTheFramesAskedForAndSavesTheLastOne) {
    host::HostOptions options = Options();
    options.frames = 20;
    options.screenshotFile = (folder_ / "last.png").string();
    ASSERT_EQ(desktop::RunDesktop(options), 0);
    SDL_Surface* shot = IMG_Load(options.screenshotFile.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_GT(shot->h, shot->w);  // portrait, shrunk to fit the dummy display
    SDL_FreeSurface(shot);
    EXPECT_NE(Log().find("Desktop: first frame drawn after"), std::string::npos);
}

// No frame asked for: the picture is the first scene as it opened, as a headless run writes it.
TEST_F(WindowRunTest, NoFramesStillSavesTheFirstPicture) {
    host::HostOptions options = Options();
    options.frames = 0;
    options.screenshotFile = (folder_ / "first.png").string();
    ASSERT_EQ(desktop::RunDesktop(options), 0);
    SDL_Surface* shot = IMG_Load(options.screenshotFile.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_GT(shot->h, shot->w);
    SDL_FreeSurface(shot);
}

// A replay in the window plays its recording alone: a live press on HOOK during it (the player
// clicking the window) changes nothing, so it ends as the same replay ends headless.
TEST_F(WindowRunTest, LiveInputDuringAReplayChangesNothing) {
    const std::string recording = (folder_ / "rec.txt").string();
    {
        std::ofstream out(recording);
        out << "hookfall-input 1 seed 3 scene 2\nframe 40 end\n";
    }
    auto replayed = [&](bool live, const std::string& name) {
        host::HostOptions options = Options();
        options.scene.clear();  // the recording names its scene
        options.dataDir = (folder_ / name).string();
        options.replayFile = recording;
        options.dumpStateFile = (folder_ / (name + ".json")).string();
        if (live) {
            EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
            for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_KEYDOWN}) {
                SDL_Event e{};
                e.type = type;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = 200;
                e.button.y = 1100;
                if (type == SDL_KEYDOWN) e.key.keysym.sym = SDLK_RETURN;
                SDL_PushEvent(&e);
            }
        }
        EXPECT_EQ(desktop::RunDesktop(options), 0);
        if (live) SDL_QuitSubSystem(SDL_INIT_EVENTS);
        std::ifstream in(options.dumpStateFile);
        std::stringstream text;
        text << in.rdbuf();
        return engine::ParseJson(text.str()).value_or(engine::Json());
    };
    const engine::Json quiet = replayed(false, "quiet");
    const engine::Json pressed = replayed(true, "pressed");
    ASSERT_TRUE(quiet.is_object());
    ASSERT_TRUE(pressed.is_object());
    EXPECT_EQ(quiet["scene"]["name"], "GamePlay");
    EXPECT_EQ(quiet["frames"], 40);
    // Return would have pressed START: the count-in would have set the game going.
    EXPECT_EQ(pressed["timeScale"], quiet["timeScale"]);
    EXPECT_EQ(pressed["time"], quiet["time"]);
    EXPECT_EQ(pressed["frames"], quiet["frames"]);
}

TEST_F(WindowRunTest, ClosingTheWindowEndsTheRunAndLeavesTheSaveWhole) {
    // SDL_PushEvent needs the event queue to exist before RunDesktop is called. SDL counts
    // subsystem starts, so this one is paired with the SDL_QuitSubSystem below.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);  // the window's close button, pressed at once
    host::HostOptions options = Options();
    // So many frames that an early return can only come from the quit event, not from the frame
    // count.
    options.frames = 1000000;
    ASSERT_EQ(desktop::RunDesktop(options), 0);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    // The next launch finds the progress intact.
    scenes::GameSession next({options.dataDir, 1, true});
    ASSERT_TRUE(next.Boot("GamePlay"));
    const engine::Log& log = next.Engine().Logger();
    EXPECT_TRUE(log.Contains("Game Load Successful --> " + (folder_ / "data" / "SavedGame.json").string()));
    EXPECT_FALSE(log.Contains("Save file modification detected, Resetting your progress !"));
}

TEST_F(WindowRunTest, UnknownSceneOrUnreadableReplayExitsWithTwo) {
    host::HostOptions options = Options();
    // Bounds the run, so a wrongly accepted scene or replay still ends and fails on the exit code.
    options.frames = 5;
    options.scene = "NoSuchScene";
    EXPECT_EQ(desktop::RunDesktop(options), 2);
    // A valid scene again, so the missing replay is the one thing left that can give 2.
    options.scene = "GamePlay";
    options.replayFile = (folder_ / "missing-replay.txt").string();
    EXPECT_EQ(desktop::RunDesktop(options), 2);
}

// Without a sound device the game plays silently and says so in one line of its own; the
// sound libraries' own attempts (ALSA prints a screenful) stay off standard error.
TEST_F(WindowRunTest, WithoutASoundDeviceOneLineOfOurOwnIsPrinted) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "hookfall-no-such-device", 1);  // fails on any machine, with ALSA's noise
    const std::string errorsPath = (folder_ / "stderr.txt").string();
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int capture = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(capture, 0);
    ::dup2(capture, STDERR_FILENO);
    ::close(capture);
    host::HostOptions options = Options();
    options.frames = 5;
    const int code = desktop::RunDesktop(options);
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    unsetenv("AUDIODEV");
    UseDummyDrivers();
    EXPECT_EQ(code, 0);
    std::ifstream in(errorsPath);
    std::stringstream text;
    text << in.rdbuf();
    const std::string errors = text.str();
    EXPECT_EQ(errors.rfind("hookfall: warning: no sound device (", 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("); playing silently\n"), std::string::npos) << errors;
}

}  // namespace
}  // namespace desktoptest
