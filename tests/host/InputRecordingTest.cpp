/*
 * Checks that a run's input can be written as text, read back and fed to another engine with the
 * same effect. The format tests need no engine: they pass a Recording or a text through
 * FormatRecording and ParseRecording and compare values or exact error lines. The RecorderTest
 * cases share a fixture engine, which InputRecorder observes between Start and Finish. In replays
 * QueueDue comes before RunFrame, since an event queued after its frame has run would land a frame
 * late. The last tests open replay files directly, to check that reading holds little in memory
 * and that unusable files are refused with one line.
 */
#include "app/host/InputRecorder.h"
#include "app/host/InputReplayer.h"
#include "app/host/RecordingFormat.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/host/RunLimits.h"
#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "tests/support/ReadFile.h"

namespace host {
namespace {

// About 60 frames a second: 1,000,000 / 60 is 16666.7 microseconds, rounded up. Live runs and
// replays must use the same step, or timed work such as an ad's load would finish in another
// frame.
constexpr std::int64_t kFrameUs = 16667;

// Creates only the shared folder, not the file and not a folder inside the name; the test of a
// missing folder relies on that. Files stay behind between runs, so a test that needs a path to be
// absent must remove it first.
std::string TempPath(const std::string& name) {
    const std::string folder = ::testing::TempDir() + "hookfall-input-recording";
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

// Pins the exact text, so a change in spacing, word order or number style shows up here even if
// the reader would still accept it. Coordinates take their short decimal form: -0.53f must come
// out as -0.53, not as the longer value the float really holds.
TEST(InputRecordingFormat, WritesOneReadableLinePerEvent) {
    Recording recording;
    recording.seed = 42;
    recording.events = {{120, RecordedKind::Down, 0, {-0.53f, -4.21f}},
                        {121, RecordedKind::Move, 0, {-0.5f, -4.1f}},
                        {135, RecordedKind::Up, 0, {-0.5f, -4.1f}},
                        {200, RecordedKind::Back, 0, {}}};
    // The end frame is kept apart from the events and may lie well past the last one: here the
    // last event is on frame 200 and the run goes on to 600.
    recording.endFrame = 600;
    EXPECT_EQ(FormatRecording(recording),
              "hookfall-input 1 seed 42\n"
              "frame 120 down 0 -0.53 -4.21\n"
              "frame 121 move 0 -0.5 -4.1\n"
              "frame 135 up 0 -0.5 -4.1\n"
              "frame 200 back\n"
              "frame 600 end\n");
}

TEST(InputRecordingFormat, ReadsBackExactlyWhatWasWritten) {
    Recording recording;
    // The largest unsigned 64-bit value: a seed that passed through a signed integer or a double
    // on the way would not survive.
    recording.seed = 18446744073709551615u;
    // Floats whose short decimal text is easy to get wrong: all must come back bit for bit.
    recording.events = {{0, RecordedKind::Down, 3, {0.1f, -0.0f}},
                        {0, RecordedKind::Down, -1, {1e-7f, 3.4028235e38f}},
                        {7, RecordedKind::Move, 3, {2.7182817f, -1159.0001f}},
                        {7, RecordedKind::Back, 0, {}},
                        {9, RecordedKind::Up, 3, {1.0f / 3.0f, 5.33f}}};
    // One past the last event's frame, 9, which is the smallest end the reader accepts for these
    // events.
    recording.endFrame = 10;
    // The second argument is just the name that error lines carry; the text itself comes from
    // memory.
    RecordingReadResult read = ParseRecording(FormatRecording(recording), "r.txt");
    ASSERT_TRUE(read.recording) << read.error;
    EXPECT_EQ(*read.recording, recording);
    EXPECT_EQ(read.recording->Length(), 10);
}

// One header line and what the reader must make of it. An empty firstScene means the header names
// no scene, which differs from "0", the scene with index 0.
struct HeaderCase {
    const char* name;
    const char* header;
    const char* firstScene;
    bool hostCanQuit;
};

class RecordingHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

// The header names the scene the run started in; a recording from before it did reads as before.
TEST_P(RecordingHeaderTest, NamesTheFirstSceneAndReadsBack) {
    // The body is spelled just as FormatRecording spells it, because the test compares the whole
    // text again after a round trip.
    const std::string text = std::string(GetParam().header) + "\nframe 3 back\nframe 4 end\n";
    RecordingReadResult read = ParseRecording(text, "r.txt");
    ASSERT_TRUE(read.recording) << read.error;
    EXPECT_EQ(read.recording->firstScene, GetParam().firstScene);
    EXPECT_EQ(read.recording->hostCanQuit, GetParam().hostCanQuit);
    // Writing must not add what the header left out: a header without a scene stays without one,
    // and "noquit" appears only when it was read.
    EXPECT_EQ(FormatRecording(*read.recording), text);
}

// The last argument turns each case's name into the end of its test name. GoogleTest needs these
// names to be unique and made of letters, digits or underscores, so new cases must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Headers, RecordingHeaderTest,
    ::testing::Values(HeaderCase{"OlderWithoutAScene", "hookfall-input 1 seed 4", "", true},
                      HeaderCase{"PlayScene", "hookfall-input 1 seed 4 scene 2", "2", true},
                      HeaderCase{"SplashFromAPage", "hookfall-input 1 seed 4 scene 0 noquit", "0", false},
                      HeaderCase{"OlderFromAPage", "hookfall-input 1 seed 4 noquit", "", false}),
    [](const ::testing::TestParamInfo<HeaderCase>& p) { return std::string(p.param.name); });

// The wall clock's reading before the first frame is handed over even by a run of no frames.
TEST(InputRecordingFormat, AClockReadingOfARunOfNoFramesIsFedBeforeItsEnd) {
    // Clock and end share frame 0 here and the text is accepted, while the ClockOnTheEndFrame case
    // below, with both on frame 60, is refused. A change to the end check must keep the two apart.
    RecordingReadResult read =
        ParseRecording("hookfall-input 1 seed 1 scene 2\nframe 0 clock 5\nframe 0 end\n", "r.txt");
    ASSERT_TRUE(read.recording) << read.error;
    // The clock reading on frame 0 does not stretch the run: the end line alone gives the length.
    EXPECT_EQ(read.recording->Length(), 0);
}

TEST(InputRecordingFormat, AdTapsAndTheLastFrameRoundTrip) {
    Recording recording;
    // Ad taps have no pointer or world point, so those fields stay at zero. Only the banner line
    // carries an ID, and it is given the largest unsigned 64-bit value to show that none of its
    // bits are lost.
    recording.events = {{3, RecordedKind::AdClose, 0, {}},
                        {4, RecordedKind::AdOpen, 0, {}},
                        {5, RecordedKind::AdBanner, 0, {}, 0, 18446744073709551615u}};
    // The limit itself is still a valid end frame: the upper bound is inclusive.
    recording.endFrame = kMaxRunFrames;
    const std::string text = FormatRecording(recording);
    EXPECT_NE(text.find("frame 3 ad close\nframe 4 ad open\nframe 5 ad banner 18446744073709551615\n"),
              std::string::npos)
        << text;
    RecordingReadResult read = ParseRecording(text, "r.txt");
    ASSERT_TRUE(read.recording) << read.error;
    EXPECT_EQ(*read.recording, recording);
}

// One text holds all the freedom a hand-edited file may take: CRLF line ends, a comment, a blank
// line, leading and repeated spaces, and a last line with no line end.
TEST(InputRecordingFormat, AcceptsCommentsBlankLinesAndWindowsLineEnds) {
    RecordingReadResult read = ParseRecording(
        "hookfall-input 1 seed 7\r\n# tap the play button\r\n\r\n  frame 5   down 0 0 0\r\nframe 7 up 0 0 0",
        "r.txt");
    ASSERT_TRUE(read.recording) << read.error;
    EXPECT_EQ(read.recording->seed, 7u);
    ASSERT_EQ(read.recording->events.size(), 2u);
    EXPECT_EQ(read.recording->events[1], (RecordedEvent{7, RecordedKind::Up, 0, {0, 0}}));
    // Without an end line endFrame stays empty, and Length falls back to one past the last event's
    // frame: 7 + 1 = 8.
    EXPECT_FALSE(read.recording->endFrame);
    EXPECT_EQ(read.recording->Length(), 8);  // through the last event
}

// A whole file text and the full error line it must give. Line numbers count from 1 and include
// comments and blank lines, so a message points at the line an editor shows.
struct BadRecording {
    const char* name;
    const char* text;
    const char* error;
};

class InputRecordingBadFile : public ::testing::TestWithParam<BadRecording> {};

TEST_P(InputRecordingBadFile, NamesTheLine) {
    RecordingReadResult read = ParseRecording(GetParam().text, "replay.txt");
    // A failed read gives no partial recording: the events before the bad line are dropped too.
    EXPECT_FALSE(read.recording);
    EXPECT_EQ(read.error, GetParam().error);
}

#define AFTER_HEADER(lines) "hookfall-input 1 seed 1\n" lines

// Frames may repeat but not fall: two events on frame 120 pass and a following frame 100 is
// refused. The end line is stricter, as a run that ends at 60 has frames 0 to 59 and an event on
// 60 would never be reached. A frame number too big for 64 bits is still quoted as it was written,
// so the reader must keep the word and not just a converted number.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputRecordingBadFile,
    ::testing::Values(
        BadRecording{"Empty", "",
                     "hookfall: replay.txt line 1: expected the header 'hookfall-input 1 seed N'"},
        BadRecording{"NotARecording", "frame 1 back\n",
                     "hookfall: replay.txt line 1: expected the header 'hookfall-input 1 seed N'"},
        BadRecording{"UnknownHostWord", "hookfall-input 1 seed 1 fast\n",
                     "hookfall: replay.txt line 1: expected the header 'hookfall-input 1 seed N'"},
        BadRecording{"SeedNotANumber", "hookfall-input 1 seed x\n",
                     "hookfall: replay.txt line 1: expected the header 'hookfall-input 1 seed N'"},
        BadRecording{
            "LaterVersion", "hookfall-input 2 seed 1\n",
            "hookfall: replay.txt line 1: recording format version 2 is not supported (this build reads "
            "version 1)"},
        BadRecording{"MissingY", AFTER_HEADER("frame 3 down 0 1.5\n"),
                     "hookfall: replay.txt line 2: expected 'frame N down|move|up ID X Y'"},
        BadRecording{"CoordinateNotANumber",
                     AFTER_HEADER("# c\n\nframe 3 down 0 1.5 -2\nframe 4 up 0 1.5 y\n"),
                     "hookfall: replay.txt line 5: expected 'frame N down|move|up ID X Y'"},
        BadRecording{"CoordinateNotFinite", AFTER_HEADER("frame 3 down 0 nan 1\n"),
                     "hookfall: replay.txt line 2: expected 'frame N down|move|up ID X Y'"},
        BadRecording{"TrailingLetters", AFTER_HEADER("frame 3 down 0 1.5x 1\n"),
                     "hookfall: replay.txt line 2: expected 'frame N down|move|up ID X Y'"},
        BadRecording{"UnknownEvent", AFTER_HEADER("frame 3 tap 0 1 1\n"),
                     "hookfall: replay.txt line 2: expected 'frame N down|move|up ID X Y', 'frame N back', "
                     "'frame N ad close|open|banner ID' or 'frame N end'"},
        BadRecording{"NegativeFrame", AFTER_HEADER("frame -1 back\n"),
                     "hookfall: replay.txt line 2: frame -1 is not in the range 0 to 10000000000"},
        BadRecording{"FrameAtTheTopOf64Bits", AFTER_HEADER("frame 9223372036854775807 back\n"),
                     "hookfall: replay.txt line 2: frame 9223372036854775807 is not in the range 0 to "
                     "10000000000"},
        BadRecording{"FrameBeyond64Bits", AFTER_HEADER("frame 4 back\nframe 99999999999999999999 end\n"),
                     "hookfall: replay.txt line 3: frame 99999999999999999999 is not in the range 0 to "
                     "10000000000"},
        BadRecording{"FrameJustPastTheLimit", AFTER_HEADER("frame 10000000001 down 0 0 0\n"),
                     "hookfall: replay.txt line 2: frame 10000000001 is not in the range 0 to 10000000000"},
        BadRecording{
            "UnknownAdTap", AFTER_HEADER("frame 3 ad skip\n"),
            "hookfall: replay.txt line 2: expected 'frame N ad close', 'frame N ad open' or 'frame N "
            "ad banner ID'"},
        BadRecording{
            "BannerWithoutId", AFTER_HEADER("frame 3 ad banner\n"),
            "hookfall: replay.txt line 2: expected 'frame N ad close', 'frame N ad open' or 'frame N "
            "ad banner ID'"},
        BadRecording{"BackWithPointer", AFTER_HEADER("frame 3 back 0 1 1\n"),
                     "hookfall: replay.txt line 2: expected 'frame N back'"},
        BadRecording{
            "FramesGoBackwards", AFTER_HEADER("frame 120 down 0 0 0\nframe 120 up 0 0 0\nframe 100 back\n"),
            "hookfall: replay.txt line 4: frame 100 comes after frame 120: frames must not go backwards"},
        BadRecording{
            "EndBeforeLastEvent", AFTER_HEADER("frame 120 back\nframe 60 end\n"),
            "hookfall: replay.txt line 3: frame 60 comes after frame 120: frames must not go backwards"},
        BadRecording{"EventAfterEnd", AFTER_HEADER("frame 60 end\nframe 70 back\n"),
                     "hookfall: replay.txt line 3: nothing may follow the end line (line 2)"},
        BadRecording{
            "EventOnTheEndFrame", AFTER_HEADER("frame 59 back\nframe 60 down 0 0 0\nframe 60 end\n"),
            "hookfall: replay.txt line 4: the run ends before frame 60, so the event on line 3 would "
            "never be fed: events come before the end frame"},
        BadRecording{
            "ClockOnTheEndFrame", AFTER_HEADER("frame 60 clock 5\nframe 60 end\n"),
            "hookfall: replay.txt line 3: the run ends before frame 60, so the event on line 2 would "
            "never be fed: events come before the end frame"},
        BadRecording{"SceneNotAnIndex", "hookfall-input 1 seed 1 scene GamePlay\n",
                     "hookfall: replay.txt line 1: expected 'scene N' with the index of the scene the run "
                     "started in"},
        BadRecording{"SceneWithoutIndex", "hookfall-input 1 seed 1 scene\n",
                     "hookfall: replay.txt line 1: expected the header 'hookfall-input 1 seed N'"},
        BadRecording{"NoQuitBeforeScene", "hookfall-input 1 seed 1 noquit scene 2\n",
                     "hookfall: replay.txt line 1: expected the header 'hookfall-input 1 seed N'"}),
    [](const ::testing::TestParamInfo<BadRecording>& param) { return std::string(param.param.name); });
#undef AFTER_HEADER

TEST(InputRecordingFile, MissingAndUnreadableFilesAreNamed) {
    const std::string missing = TempPath("no-such-recording.txt");
    // The temporary folder outlives a run, so a leftover file of this name would turn the missing
    // case into a readable one.
    std::filesystem::remove(missing);
    EXPECT_EQ(ReadRecordingFile(missing).error, "hookfall: " + missing + ": no such replay file");

    const std::string folder = TempPath("a-folder");
    std::filesystem::create_directories(folder);
    // On POSIX systems a folder can be opened for reading and fails only at the read, so it needs
    // an answer of its own and not the one for a missing file.
    RecordingReadResult read = ReadRecordingFile(folder);
    EXPECT_FALSE(read.recording);
    EXPECT_EQ(read.error, "hookfall: " + folder + ": cannot read the replay file (it is a folder)");
}

// An engine with a camera and the input service, as a scene has them.
class RecorderTest : public ::testing::Test {
protected:
    // The camera is what lets screen pixels be turned into world points. It stands at x 0, y 0, so
    // the middle of the screen maps to the world's origin, which the first recorder test counts
    // on.
    RecorderTest() : engine(engine::EngineOptions{TempPath("engine"), 3}) {
        engine::GameObject& camera = engine.Objects().Create("Main Camera");
        camera.transform().localPosition = {0, 0, -10};
        camera.AddComponent<engine::Camera>();
        input = &engine.Service<engine::InputService>();
    }

    // The input events only: the wall clock's readings are left out.
    Recording ReadBack(const std::string& path) {
        RecordingReadResult read = ReadRecordingFile(path);
        // GoogleTest's ASSERT macros work only in functions that return void, so a failed read is
        // noted here and an empty recording goes back. Callers must check the number of events
        // before they index into them.
        EXPECT_TRUE(read.recording) << read.error;
        Recording recording = read.recording.value_or(Recording{});
        // Tests index events by position, and clock readings between the inputs would shift those
        // positions.
        std::erase_if(recording.events, [](const RecordedEvent& e) { return e.kind == RecordedKind::Clock; });
        return recording;
    }

    // Declared before input, which points to a service fetched from this engine: the pointer is
    // borrowed and good only while the engine lives.
    engine::Engine engine;
    engine::InputService* input = nullptr;
};

TEST_F(RecorderTest, RecordsHandledEventsInWorldUnitsWithTheirFrames) {
    const std::string path = TempPath("recorded.txt");
    InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Start(engine, path, 99, &error)) << error;

    // A small window: the recording must hold the world points, not these pixels.
    input->SetScreenSize({360, 640});
    const engine::Vec2 screenDown{90, 480};
    // Converted under the same screen size the recorder will see, so the recorded point can be
    // compared exactly.
    const engine::Vec2 worldDown = input->ScreenToWorld(screenDown);
    // Input given between frames belongs to the frame that runs next, so this press is recorded
    // with frame 0.
    input->PointerDown(2, screenDown);
    engine.RunFrame(kFrameUs);  // frame 0
    engine.RunFrame(kFrameUs);  // frame 1: nothing
    input->PointerMoveWorld(2, {0.25f, -1.5f});
    input->BackKey();
    engine.RunFrame(kFrameUs);  // frame 2
    // Half of 360 by 640, the middle of the screen, given in pixels so that this event also goes
    // through the conversion to world units.
    input->PointerUp(2, {180, 320});
    engine.RunFrame(kFrameUs);  // frame 3
    // Finish takes the number of frames run, not the last frame's index: frames 0 to 3 ran, so the
    // end line says 4.
    ASSERT_TRUE(recorder.Finish(4, &error)) << error;

    Recording recording = ReadBack(path);
    EXPECT_EQ(recording.seed, 99u);
    ASSERT_EQ(recording.events.size(), 4u);
    EXPECT_EQ(recording.events[0], (RecordedEvent{0, RecordedKind::Down, 2, worldDown}));
    // The back key is handled before the pointers of its frame, and recorded so.
    EXPECT_EQ(recording.events[1], (RecordedEvent{2, RecordedKind::Back, 0, {}}));
    EXPECT_EQ(recording.events[2], (RecordedEvent{2, RecordedKind::Move, 2, {0.25f, -1.5f}}));
    // Compared field by field, because the converted point may miss zero by a rounding error and
    // needs a tolerance.
    EXPECT_EQ(recording.events[3].frame, 3);
    EXPECT_EQ(recording.events[3].kind, RecordedKind::Up);
    EXPECT_NEAR(recording.events[3].world.x, 0.0f, 1e-5f);  // the middle of the screen
    EXPECT_NEAR(recording.events[3].world.y, 0.0f, 1e-5f);
    EXPECT_EQ(recording.endFrame, 4);
}

TEST_F(RecorderTest, StopsRecordingWhenFinished) {
    const std::string path = TempPath("finished.txt");
    {
        // The inner scope destroys the recorder while the engine lives on. If Finish left its
        // observer in place, the next handled event would reach a dead object. Both calls also get
        // a null error pointer, which they must accept.
        InputRecorder recorder;
        ASSERT_TRUE(recorder.Start(engine, path, 1, nullptr));
        ASSERT_TRUE(recorder.Finish(0, nullptr));
    }
    input->PointerDownWorld(0, {1, 1});
    engine.RunFrame(kFrameUs);  // the observer is gone: nothing is written, nothing breaks
    EXPECT_TRUE(ReadBack(path).events.empty());
}

TEST_F(RecorderTest, RefusesAFileThatCannotBeCreated) {
    InputRecorder recorder;
    std::string error;
    const std::string path = TempPath("missing-folder/recorded.txt");
    // The path lies in a folder that TempPath does not create. Start has to report this itself,
    // before any frame runs, and name both the file and the folder.
    EXPECT_FALSE(recorder.Start(engine, path, 1, &error));
    EXPECT_EQ(error, "hookfall: cannot write the recording file " + path + ": the folder " +
                         TempPath("missing-folder") + " does not exist");
}

// A tap on a full-screen ad, made between frames as the window does, is recorded with the
// frame that applies it; its effect reaches the game at the same frame live and in the replay.
TEST_F(RecorderTest, AdTapsAreRecordedAndReplayLandsThemInTheSameFrame) {
    const std::string path = TempPath("ad-taps.txt");
    // Plays the same 30 frames on a new engine, either live with a recorder or fed by a replayer,
    // and returns the frame in which the game handled the ad's closing, or -1 if it never did.
    // Everything but the source of the tap must stay the same in both runs, or comparing the two
    // results proves nothing. The file name matters only when there is a recorder.
    auto run = [this](InputReplayer* replayer, InputRecorder* recorder, const std::string& file) {
        engine::Engine e(engine::EngineOptions{TempPath("ad-engine"), 3});
        auto& ads = e.Service<engine::AdService>();
        engine::TestAdOptions options;
        // 0.05 seconds is 50000 microseconds and three frames make 50001, so the ad has time to
        // load before it is shown at frame 6.
        options.loadDelaySeconds = 0.05;
        EXPECT_TRUE(ads.Configure(options));
        std::string error;
        if (recorder) {
            EXPECT_TRUE(recorder->Start(e, file, 3, &error)) << error;
        }
        auto interstitial = ads.Sdk().CreateInterstitial("unit");
        std::int64_t closedAtFrame = -1;
        // The callback does not note the frame itself but queues that work on the dispatcher. The
        // number returned is therefore the frame in which the game would act on the closing, one
        // later than the tap.
        auto subscription = interstitial->Events().closed.Subscribe([&e, &closedAtFrame] {
            e.Dispatcher().Enqueue(
                [&e, &closedAtFrame] { closedAtFrame = static_cast<std::int64_t>(e.Time().FrameCount()); });
        });
        interstitial->LoadAd(engine::AdRequest());
        for (std::int64_t frame = 0; frame < 30; ++frame) {
            if (frame == 6) interstitial->Show();
            // Only the live run taps by hand. In a replay the same tap comes from QueueDue, and
            // doing both would tap twice.
            if (!replayer && frame == 12) ads.QueueTap({engine::AdTapKind::Close});  // between frames
            if (replayer) replayer->QueueDue(e);
            e.RunFrame(kFrameUs);
        }
        // The overlay must be gone, which shows that the tap really closed the ad.
        EXPECT_FALSE(ads.TestProvider()->Overlay().has_value());
        if (recorder) {
            EXPECT_TRUE(recorder->Finish(30, &error)) << error;
        }
        // Ends the subscription while the engine and the local variable its callback refers to
        // still exist.
        subscription.Reset();
        return closedAtFrame;
    };
    InputRecorder recorder;
    const std::int64_t live = run(nullptr, &recorder, path);
    const Recording recorded = ReadBack(path);
    // Stops here if the count is wrong, since the next line reads the first event.
    ASSERT_EQ(recorded.events.size(), 1u);
    EXPECT_EQ(recorded.events[0], (RecordedEvent{12, RecordedKind::AdClose, 0, {}}));
    EXPECT_EQ(live, 13);  // reported in the tap's frame, handled at the start of the next
    InputReplayer replayer(recorded);
    EXPECT_EQ(run(&replayer, nullptr, path), live);
}

// A page cannot quit, so its menu asks no quit question at the back key: a replay of its
// recording must run under the same rule, or the same keys play another game.
TEST_F(RecorderTest, AHostThatCannotQuitIsRecordedAndItsReplayRunsUnderTheSameRule) {
    const std::string path = TempPath("page.txt");
    // Set before the recorder starts, so the header and all the recorded frames fall under the
    // same rule.
    engine.Host().canQuit = false;
    InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Start(engine, path, 5, &error)) << error;
    input->BackKey();
    engine.RunFrame(kFrameUs);
    ASSERT_TRUE(recorder.Finish(1, &error)) << error;
    // Just the first 30 characters, the length of the expected header, because events and clock
    // readings follow. No scene was named, so "noquit" comes straight after the seed.
    EXPECT_EQ(testsupport::ReadFile(path).substr(0, 30), "hookfall-input 1 seed 5 noquit");

    Recording recording = ReadBack(path);
    EXPECT_FALSE(recording.hostCanQuit);
    EXPECT_EQ(ParseRecording(FormatRecording(recording), "again.txt").recording, recording);
    engine::Engine replaying(engine::EngineOptions{TempPath("replaying"), 5});
    // A new engine may quit by default. Checking that first shows that the false further down
    // comes from Prepare.
    ASSERT_TRUE(replaying.Host().canQuit);
    InputReplayer replayer(recording);
    // The replayer's constructor never sees an engine, so the recorded rule reaches it only
    // through this call, which belongs before the first frame.
    replayer.Prepare(replaying);
    EXPECT_FALSE(replaying.Host().canQuit);
    // A recording of a window keeps the window's rule.
    EXPECT_TRUE(ParseRecording("hookfall-input 1 seed 5\n", "window.txt").recording->hostCanQuit);
}

TEST_F(RecorderTest, ReplayFeedsEachEventAtItsFrame) {
    Recording recording;
    recording.events = {{1, RecordedKind::Down, 4, {1.0f, 2.0f}},
                        {1, RecordedKind::Back, 0, {}},
                        {3, RecordedKind::Up, 4, {1.5f, 2.5f}}};
    // The recording has no end line and its last event is on frame 3. The loop runs five frames,
    // so the last one also shows that nothing more is fed once the events are used up.
    InputReplayer replayer(recording);

    // Per frame: pointer 4 held after the input phase, back pressed, last world point.
    std::vector<std::tuple<bool, bool, engine::Vec2>> seen;
    for (int frame = 0; frame < 5; ++frame) {
        replayer.QueueDue(engine);
        engine.RunFrame(kFrameUs);
        seen.emplace_back(input->IsPointerDown(4), input->WasBackPressed(),
                          input->LastPointerWorldPosition());
    }
    EXPECT_TRUE(replayer.Done());
    const engine::Vec2 none{};
    const engine::Vec2 down{1.0f, 2.0f};
    const engine::Vec2 up{1.5f, 2.5f};
    // Row by row: nothing on frame 0; press and back on frame 1; on frame 2 the pointer is still
    // held but back is false again, as it lasts one frame; the release on frame 3 moves the last
    // point, which then stays.
    const std::vector<std::tuple<bool, bool, engine::Vec2>> expected = {{false, false, none},
                                                                        {true, true, down},
                                                                        {true, false, down},
                                                                        {false, false, up},
                                                                        {false, false, up}};
    EXPECT_EQ(seen, expected);
}

// A replay file is read as the frames come: however long it is, no more than the next event
// is held, and what it feeds is what the whole file says.
TEST_F(RecorderTest, AReplayFileIsReadAsTheFramesComeHoldingOneEventAtATime) {
    Recording recording;
    recording.seed = 17;
    // 30000 moves plus a back key on every 50th frame, 600 of them, make 30600 events, far more
    // than a replayer that reads ahead by one may hold.
    for (std::int64_t frame = 0; frame < 30000; ++frame) {
        recording.events.push_back(
            {frame, RecordedKind::Move, 2, {0.001f * static_cast<float>(frame), -1.0f}});
        if (frame % 50 == 0) recording.events.push_back({frame, RecordedKind::Back, 0, {}});
    }
    recording.endFrame = 30000;
    const std::string path = TempPath("long-replay.txt");
    ASSERT_TRUE(engine::platform::WriteFileAtomically(path, FormatRecording(recording)));

    InputReplayer::OpenResult open = InputReplayer::Open(path);
    ASSERT_TRUE(open.replayer) << open.error;
    InputReplayer& replayer = *open.replayer;
    EXPECT_EQ(replayer.Seed(), 17u);
    EXPECT_EQ(replayer.Length(), 30000);
    // Open has already gone through the whole file to check it, yet it must not keep the events it
    // saw.
    EXPECT_LE(replayer.HeldEvents(), 1u);
    std::size_t fed = 0;
    std::size_t mostHeld = 0;
    engine::InputObserver observer;
    // Counts events as the input service handles them, not as the replayer queues them, so one
    // lost in between would be noticed. The moves are counted although no press came before them.
    observer.pointer = [&fed](const engine::PointerEvent&, engine::Vec2) { ++fed; };
    observer.back = [&fed] { ++fed; };
    input->SetObserver(std::move(observer));
    for (std::int64_t frame = 0; frame < replayer.Length(); ++frame) {
        replayer.QueueDue(engine);
        // Taken right after QueueDue, when the replayer has fed this frame's events and may hold
        // the one it read ahead.
        mostHeld = std::max(mostHeld, replayer.HeldEvents());
        engine.RunFrame(kFrameUs);
    }
    EXPECT_TRUE(replayer.Done());
    EXPECT_EQ(fed, recording.events.size());
    EXPECT_LE(mostHeld, 1u);
}

// The file is checked whole before the run starts; one changed under the replay (another
// program writing it) feeds nothing past the change and says so, with no crash.
TEST_F(RecorderTest, AReplayFileChangedWhileReplayedStopsFeedingAndSaysSo) {
    const std::string path = TempPath("changing-replay.txt");
    // Past what one read takes in, so the change is still ahead of the replay when it is made.
    std::string text = FormatRecordingHeader(1) + "\nframe 0 back\n";
    while (text.size() < 300'000) text += "# a comment that pads the file out\n";
    // These lines come after at least 300,000 bytes of padding, so the frame 1 line is still
    // unread when it is altered below.
    text += "frame 1 back\nframe 2 back\nframe 3 end\n";
    ASSERT_TRUE(engine::platform::WriteFileAtomically(path, text));
    InputReplayer::OpenResult open = InputReplayer::Open(path);
    ASSERT_TRUE(open.replayer) << open.error;
    {
        // Opening for both input and output keeps the contents, where output alone would empty the
        // file. The inner scope closes the stream, so the change is on disk before the replay goes
        // on.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(text.find("frame 1 back")));
        // As long as the text it replaces, 12 characters, so the file keeps its size and the lines
        // after it stay whole.
        file << "frame 1 fish";
    }
    int backs = 0;
    for (int frame = 0; frame < 3; ++frame) {
        open.replayer->QueueDue(engine);
        engine.RunFrame(kFrameUs);
        backs += input->WasBackPressed() ? 1 : 0;
    }
    // Only frame 0's back key counts. Frame 1 is now unreadable, and frame 2's line, though still
    // well formed, must not be fed after a failure.
    EXPECT_EQ(backs, 1);
    bool said = false;
    for (const engine::LogLine& line : engine.Logger().Lines())
        said = said || line.text.find("changed while it was replayed") != std::string::npos;
    EXPECT_TRUE(said);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // What follows the bracket is left open.
    EXPECT_EQ(
        open.replayer->Failure().rfind("hookfall: the replay file " + path + " changed while it played (", 0),
        0u)
        << open.replayer->Failure();
}

// make builds the unusable file at the given path. It is a plain function pointer, so the lambdas
// below can capture nothing, and it returns void so that they may use ASSERT macros.
struct UnusableReplay {
    const char* name;
    void (*make)(const std::string& path);
    const char* error;  // what the one error line holds
};

class UnusableReplayTest : public ::testing::TestWithParam<UnusableReplay> {};

// Refused at once with one printable line: a FIFO would otherwise wait for a writer for ever.
TEST_P(UnusableReplayTest, IsRefusedAtOnce) {
    const std::string path = TempPath(std::string("unusable-") + GetParam().name);
    // Clears what a stopped run may have left: mkfifo fails if the path already exists.
    std::filesystem::remove_all(path);
    GetParam().make(path);
    InputReplayer::OpenResult open = InputReplayer::Open(path);
    EXPECT_FALSE(open.replayer);
    EXPECT_NE(open.error.find(GetParam().error), std::string::npos) << open.error;
    // The message must stay a single line whatever the file holds, as the bad text comes from
    // outside.
    EXPECT_EQ(open.error.find('\n'), std::string::npos);
    std::filesystem::remove_all(path);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableReplayTest,
    ::testing::Values(UnusableReplay{"Fifo",
                                     [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                                     "cannot read the replay file (it is a FIFO, not a file)"},
                      UnusableReplay{"TooLarge",
                                     [](const std::string& p) {
                                         // The temporary stream closes at the end of this
                                         // statement, so the header is on disk before the file is
                                         // resized.
                                         std::ofstream(p) << FormatRecordingHeader(1) << "\n";
                                         // Grows the file to one byte past the limit without
                                         // composing that much text. The added bytes are zeros,
                                         // and the refusal must come from the size.
                                         std::filesystem::resize_file(p, kMaxRecordingBytes + 1);
                                     },
                                     "cannot read the replay file (it is larger than 64 MB)"},
                      UnusableReplay{"LongLine",
                                     [](const std::string& p) {
                                         // The comment line is 5002 bytes long, so the limit of
                                         // 4096 holds even for lines whose content is ignored.
                                         ASSERT_TRUE(engine::platform::WriteFileAtomically(
                                             p, FormatRecordingHeader(1) + "\n# " + std::string(5000, 'x') +
                                                    "\nframe 1 end\n"));
                                     },
                                     "line 2: a line longer than 4096 bytes"},
                      UnusableReplay{"BadLineLate",
                                     [](const std::string& p) {
                                         ASSERT_TRUE(engine::platform::WriteFileAtomically(
                                             p,
                                             FormatRecordingHeader(1) + "\nframe 1 back\nframe 2 \x1b[2J\n"));
                                     },
                                     "line 3: expected 'frame N down|move|up ID X Y'"}),
    [](const ::testing::TestParamInfo<UnusableReplay>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace host
