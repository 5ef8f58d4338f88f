// The frame as every host runs it: steady frames follow real time, not the display's refresh;
// paused frames are counted the same everywhere; a frame's inputs arrive in one order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/host/FrameDriver.h"
#include "app/host/InputReplayer.h"
#include "app/host/RecordingFormat.h"
#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "tests/support/TempFolder.h"

namespace host {
namespace {

engine::Engine MakeEngine() {
    return engine::Engine(engine::EngineOptions{(testsupport::TempRoot() / "driver").string(), 4});
}

struct DisplayCase {
    const char* name;
    int refreshHz;
};

class SteadyOnADisplayTest : public ::testing::TestWithParam<DisplayCase> {};

// A recording session on a 144 Hz screen plays at the speed it does on a 60 Hz one: 60 game
// frames of 1/60 s per second of real time.
TEST_P(SteadyOnADisplayTest, PlaysSixtyFramesPerRealSecond) {
    engine::Engine engine = MakeEngine();
    FrameDriver driver(engine, true);
    const int hz = GetParam().refreshHz;
    for (int presented = 0; presented < 3 * hz; ++presented) driver.Advance(FrameDeltaMicros(presented, hz));
    EXPECT_NEAR(static_cast<double>(driver.FramesRun()), 3.0 * kSteadyFramesPerSecond, 2.0);
    EXPECT_NEAR(engine.Time().Time(), 3.0, 2.0 / kSteadyFramesPerSecond);
    // Each frame is a whole steady frame, never the display's interval.
    EXPECT_EQ(engine.Time().FrameRealMicros(), FrameDeltaMicros(driver.FramesRun() - 1));
}

INSTANTIATE_TEST_SUITE_P(Displays, SteadyOnADisplayTest,
                         ::testing::Values(DisplayCase{"Hz30", 30}, DisplayCase{"Hz60", 60},
                                           DisplayCase{"Hz75", 75}, DisplayCase{"Hz120", 120},
                                           DisplayCase{"Hz144", 144}, DisplayCase{"Hz240", 240}),
                         [](const ::testing::TestParamInfo<DisplayCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(FrameDriver, ASteadyRunThatStallsSlowsDownRatherThanHurrying) {
    engine::Engine engine = MakeEngine();
    FrameDriver driver(engine, true);
    driver.Advance(0);  // the first frame runs at once
    EXPECT_EQ(driver.FramesRun(), 1);
    EXPECT_LE(driver.Advance(5'000'000), 4);
    EXPECT_LE(driver.FramesRun(), 5);
    // Back to normal right after.
    EXPECT_EQ(driver.Advance(FrameDeltaMicros(driver.FramesRun())), 1);
}

struct PauseCase {
    const char* name;
    bool steady;
};

class PausedFramesTest : public ::testing::TestWithParam<PauseCase> {};

// Paused: a steady run stands still and counts nothing (its recording's frame numbers stay
// those of played frames); a measured run keeps running frames of no time, so queued work such
// as a released control still flows, but counts none of them: --frames counts frames played.
TEST_P(PausedFramesTest, CountsPausedFramesTheSameInEveryHost) {
    engine::Engine engine = MakeEngine();
    FrameDriver driver(engine, GetParam().steady);
    driver.Advance(0);
    const std::int64_t frames = driver.FramesRun();
    ASSERT_EQ(frames, 1);
    const double gameTime = engine.Time().Time();
    auto& input = engine.Service<engine::InputService>();
    input.PointerUpWorld(1, {0, 0});
    for (int i = 0; i < 10; ++i) driver.Advance(16667, true);
    EXPECT_EQ(driver.FramesRun(), frames);
    EXPECT_EQ(engine.Time().Time(), gameTime);
    EXPECT_EQ(input.PendingEvents(), GetParam().steady ? 1u : 0u);
    EXPECT_EQ(driver.PlayedMicros(), GetParam().steady ? FrameDeltaMicros(0) : 0);
}

INSTANTIATE_TEST_SUITE_P(Hosts, PausedFramesTest,
                         ::testing::Values(PauseCase{"Steady", true}, PauseCase{"Measured", false}),
                         [](const ::testing::TestParamInfo<PauseCase>& p) {
                             return std::string(p.param.name);
                         });

// A measured run (the window without a recording) whose process was stopped for seconds counts
// that stop as one long frame of play, as the engine plays it, and its paused frames towards no
// limit: --seconds and --frames count what was played.
TEST(FrameDriver, AMeasuredRunCountsOnlyWhatThePlayPlayed) {
    engine::Engine engine = MakeEngine();
    HostOptions options;
    options.seconds = 1.0;
    options.frames = 100;
    FrameDriver driver(engine, false, LimitsFor(options, nullptr));
    driver.Advance(16667);
    driver.Advance(5'000'000);  // stopped for five seconds
    EXPECT_EQ(driver.PlayedMicros(), 16667 + engine::Clock::kMaxFrameUs);
    EXPECT_NEAR(engine.Time().RealTime(), driver.PlayedMicros() * 1e-6, 1e-9);
    for (int i = 0; i < 200; ++i) driver.Advance(16667, true);
    EXPECT_EQ(driver.FramesRun(), 2);
    EXPECT_FALSE(driver.Finished());
    for (int i = 0; i < 3; ++i) driver.Advance(5'000'000);
    EXPECT_TRUE(driver.Finished());  // four long frames: a second played
    EXPECT_EQ(driver.FramesRun(), 5);
}

// Before each frame: the replay's events of that frame, then the test hook (which sees them
// queued), then the bot; the frame number the hook gets is the frame about to run.
TEST(FrameDriver, AFrameTakesTheReplayThenTheHook) {
    engine::Engine engine = MakeEngine();
    Recording recording;
    recording.events = {{2, RecordedKind::Down, 5, {0, 0}}, {2, RecordedKind::Up, 5, {0, 0}}};
    recording.endFrame = 4;
    InputReplayer replayer(recording);
    FrameDriver driver(engine, true, LimitsFor(HostOptions{}, &replayer, kSteadyFramesPerSecond));
    driver.SetReplayer(&replayer);
    std::vector<std::pair<std::int64_t, std::size_t>> seen;  // frame, events queued
    driver.SetBeforeFrame([&seen](engine::Engine& e, std::int64_t frame) {
        seen.emplace_back(frame, e.Service<engine::InputService>().PendingEvents());
        EXPECT_EQ(static_cast<std::int64_t>(e.Time().FrameCount()), frame);
    });
    while (!driver.Finished()) driver.StepSteady();
    const std::vector<std::pair<std::int64_t, std::size_t>> expected{{0, 0}, {1, 0}, {2, 2}, {3, 0}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(driver.FramesRun(), 4);
}

struct SceneCase {
    const char* name;
    const char* asked;     // --scene
    const char* recorded;  // the replay's first scene; null: no replay
    const char* opened;
};

class RunSceneTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(RunSceneTest, AskedElseRecordedElseTheSplash) {
    HostOptions options;
    options.scene = GetParam().asked;
    Recording recording;
    if (GetParam().recorded) recording.firstScene = GetParam().recorded;
    InputReplayer replayer(recording);
    EXPECT_EQ(RunScene(options, GetParam().recorded ? &replayer : nullptr), GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, RunSceneTest,
    ::testing::Values(SceneCase{"Asked", "MainMenu", "2", "MainMenu"}, SceneCase{"Recorded", "", "2", "2"},
                      SceneCase{"OlderRecording", "", "", ""}, SceneCase{"NoReplay", "", nullptr, ""}),
    [](const ::testing::TestParamInfo<SceneCase>& p) { return std::string(p.param.name); });

struct LimitCase {
    const char* name;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    bool replay;
    std::optional<int> framesPerSecond;
    RunLimits expected;
};

class RunLimitsTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(RunLimitsTest, FollowTheCommandLine) {
    HostOptions options;
    options.frames = GetParam().frames;
    options.seconds = GetParam().seconds;
    Recording recording;
    recording.endFrame = 90;
    InputReplayer replayer(recording);
    const RunLimits limits =
        LimitsFor(options, GetParam().replay ? &replayer : nullptr, GetParam().framesPerSecond);
    EXPECT_EQ(limits.frames, GetParam().expected.frames);
    EXPECT_EQ(limits.micros, GetParam().expected.micros);
}

INSTANTIATE_TEST_SUITE_P(
    Options, RunLimitsTest,
    ::testing::Values(LimitCase{"Frames", 30, {}, true, {}, {30, {}}},
                      LimitCase{"SecondsInAWindow", {}, 1.5, true, {}, {{}, 1'500'000}},
                      LimitCase{"SecondsHeadless", {}, 1.01, false, 60, {61, {}}},
                      LimitCase{"FramesAndSecondsInAWindow", 10, 2.0, false, {}, {10, 2'000'000}},
                      LimitCase{"ReplayRunsAsRecorded", {}, {}, true, {}, {90, {}}},
                      LimitCase{"NothingAsked", {}, {}, false, {}, {{}, {}}}),
    [](const ::testing::TestParamInfo<LimitCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace host
