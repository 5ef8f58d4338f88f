// Key-aim keys in recordings: written as "key down|up NAME", read back, refused when malformed,
// and fed back at their frames, so a game aimed by keys replays the same.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/host/InputRecorder.h"
#include "app/host/InputReplayer.h"
#include "app/host/RecordingFormat.h"
#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "engine/input/KeyAim.h"
#include "tests/support/ParamName.h"

namespace host {
namespace {

// Frames of 20 milliseconds, used live and in the replay alike: the exact comparison of the two
// aims relies on equal steps.
constexpr std::int64_t kFrameUs = 20000;

// A folder of its own keeps this file's "engine" data apart from that of the other recording
// tests, which use the same name.
std::string TempPath(const std::string& name) {
    const std::string folder = ::testing::TempDir() + "hookfall-key-recording";
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

// The key is set after the rest, and the pointer ID and world point stay at zero. A key line read
// from text leaves them so too, otherwise the comparisons of whole events would fail.
RecordedEvent KeyEvent(std::int64_t frame, bool down, engine::Key key) {
    RecordedEvent event{frame, down ? RecordedKind::KeyDown : RecordedKind::KeyUp, 0, {}};
    event.key = key;
    return event;
}

TEST(KeyRecordingFormat, KeyLinesRoundTrip) {
    Recording recording;
    recording.seed = 5;
    // Three events share frame 9, so their order in the file is all that tells F's press from its
    // release, and reading must keep it.
    recording.events = {KeyEvent(3, true, engine::Key::Left), KeyEvent(9, false, engine::Key::Left),
                        KeyEvent(9, true, engine::Key::F), KeyEvent(9, false, engine::Key::F)};
    const std::string text = FormatRecording(recording);
    EXPECT_NE(text.find("frame 3 key down left\n"), std::string::npos) << text;
    EXPECT_NE(text.find("frame 9 key up f\n"), std::string::npos) << text;
    RecordingReadResult read = ParseRecording(text, "keys.txt");
    ASSERT_TRUE(read.recording) << read.error;
    EXPECT_EQ(*read.recording, recording);
}

class KeyRecordingBadLine : public ::testing::TestWithParam<const char*> {};

TEST_P(KeyRecordingBadLine, IsRefusedWithItsLine) {
    const std::string text = std::string("hookfall-input 1 seed 1\n") + GetParam() + "\n";
    RecordingReadResult read = ParseRecording(text, "keys.txt");
    EXPECT_FALSE(read.recording);
    EXPECT_EQ(read.error,
              "hookfall: keys.txt line 2: expected 'frame N key down|up KEY' with a key such as left or f");
}

// Each line breaks one rule: a missing key or direction, an unknown word in either place, a word
// too many, or capitals, since key names are matched in lower case.
INSTANTIATE_TEST_SUITE_P(Lines, KeyRecordingBadLine,
                         ::testing::Values("frame 1 key down", "frame 1 key left", "frame 1 key press left",
                                           "frame 1 key down sideways", "frame 1 key down none",
                                           "frame 1 key down left right", "frame 1 key down LEFT"),
                         testsupport::ByValue{});

class KeyRecorderTest : public ::testing::Test {
protected:
    // No camera is needed here, as keys carry no screen point to convert.
    KeyRecorderTest() : engine(engine::EngineOptions{TempPath("engine"), 3}) {
        input = &engine.Service<engine::InputService>();
    }
    engine::Engine engine;
    engine::InputService* input = nullptr;
};

TEST_F(KeyRecorderTest, RecordsHandledKeysAndAReplayAimsTheSame) {
    // A live aim surface that counts its shots.
    engine::GameObject& surface = engine.Objects().Create("Surface");
    auto& aim = surface.AddComponent<engine::KeyAim>();
    // Set before the first frame, like the speed, so that the key pressed at frame 0 already
    // counts.
    aim.live = true;
    aim.speed = 2;

    const std::string path = TempPath("keys.txt");
    InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Start(engine, path, 7, &error)) << error;
    input->KeyDown(engine::Key::Right);
    engine.RunFrame(kFrameUs);           // frame 0
    input->KeyDown(engine::Key::Right);  // a repeat while held is no new press
    engine.RunFrame(kFrameUs);           // frame 1
    input->KeyUp(engine::Key::Right);
    input->KeyUp(engine::Key::Up);  // never held: nothing
    // Pressed and released between the same two frames: both must be handled in frame 2, in this
    // order, for the shot to count.
    input->KeyDown(engine::Key::F);
    input->KeyUp(engine::Key::F);
    engine.RunFrame(kFrameUs);  // frame 2
    ASSERT_TRUE(recorder.Finish(3, &error)) << error;
    const engine::Vec2 aimed = aim.Aim();
    EXPECT_GT(aimed.x, 0.0f);
    EXPECT_EQ(aim.Shots(), 1);

    RecordingReadResult read = ReadRecordingFile(path);
    ASSERT_TRUE(read.recording) << read.error;
    // The recorder also writes clock readings, so only the key events are picked out for
    // comparison.
    std::vector<RecordedEvent> keys;
    for (const RecordedEvent& e : read.recording->events)
        if (e.kind == RecordedKind::KeyDown || e.kind == RecordedKind::KeyUp) keys.push_back(e);
    // Six key calls leave four events: the repeated press of Right and the release of Up, which
    // was never held, are not recorded.
    const std::vector<RecordedEvent> expected = {
        KeyEvent(0, true, engine::Key::Right), KeyEvent(2, false, engine::Key::Right),
        KeyEvent(2, true, engine::Key::F), KeyEvent(2, false, engine::Key::F)};
    EXPECT_EQ(keys, expected);

    // The same keys replayed on a fresh surface aim to the same point and fire once.
    engine::Engine again(engine::EngineOptions{TempPath("engine-replay"), 3});
    auto& replayedAim = again.Objects().Create("Surface").AddComponent<engine::KeyAim>();
    // The recording holds keys and not the settings of the surface, so these must be repeated by
    // hand or the aim would differ.
    replayedAim.live = true;
    replayedAim.speed = 2;
    // Gets the recording as it was read, clock readings included, not the filtered list.
    InputReplayer replayer(*read.recording);
    for (int frame = 0; frame < 3; ++frame) {
        replayer.QueueDue(again);
        again.RunFrame(kFrameUs);
    }
    // Compared exactly, without a tolerance: the same keys over the same frame steps must give the
    // same floats.
    EXPECT_EQ(replayedAim.Aim(), aimed);
    EXPECT_EQ(replayedAim.Shots(), 1);
}

}  // namespace
}  // namespace host
