// The whole window loop on SDL's dummy video driver: frames, screenshot, closing, bad input.

#include <SDL_image.h>

#include <fstream>
#include <sstream>

#include "app/desktop/DesktopRunner.h"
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

}  // namespace
}  // namespace desktoptest
