// A game played on the window's keys, the same keys written as a replay's key lines, and the
// window's own recording of that game all end in the same state: a key line acts as that key
// does in the window, and a recording made in the window replays as before.

#include <cstdint>
#include <string>
#include <vector>

#include "app/host/InputRecorder.h"
#include "app/host/InputReplayer.h"
#include "app/host/RecordingFormat.h"
#include "app/host/StateDump.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "tests/desktop/DesktopFixture.h"

namespace desktoptest {
namespace {

struct KeyStroke {
    int frame;
    SDL_Keycode sdl;
    const char* name;  // as a key line writes it
    bool down;
};

// Start the level, hold the hook, buy a freeze, open the tool pause and resume, hold the push,
// then a key no control takes.
const std::vector<KeyStroke> kScript = {
    {5, SDLK_RETURN, "return", true},
    {6, SDLK_RETURN, "return", false},
    {120, SDLK_SPACE, "space", true},
    {150, SDLK_1, "1", true},
    {151, SDLK_1, "1", false},
    {170, SDLK_SPACE, "space", false},
    {200, SDLK_p, "p", true},
    {201, SDLK_p, "p", false},
    {230, SDLK_RETURN, "return", true},
    {231, SDLK_RETURN, "return", false},
    {260, SDLK_LSHIFT, "leftshift", true},
    {275, SDLK_LSHIFT, "leftshift", false},
    {290, SDLK_LEFT, "left", true},
    {300, SDLK_LEFT, "left", false},
};
constexpr int kFrames = 320;

class ReplayedKeysTest : public DesktopTest {
protected:
    // A fresh play scene on a save that can pay for a tool, in its own folder.
    void BootPlay(const std::string& name) {
        host_.reset();
        session_.reset();
        const std::filesystem::path data = folder_ / name;
        std::filesystem::create_directories(data);
        session_ = std::make_unique<scenes::GameSession>(scenes::GameSession::Options{data.string(), 1});
        game::SaveData::Instance.Coins = 500;
        game::SaveLoad::SaveProgress();
        ASSERT_TRUE(session_->Boot("GamePlay"));
        host_ = std::make_unique<desktop::DesktopHost>(Engine(), target_->Renderer(), SharedAtlas(), nullptr);
    }
    // What the run ended with, but not its log (which names its folder).
    engine::Json EndState() {
        engine::Json dump = host::BuildStateDump(Engine());
        return engine::Json{{"objects", dump["objects"]},
                            {"save", dump["save"]},
                            {"time", dump["time"]},
                            {"timeScale", dump["timeScale"]}};
    }
};

TEST_F(ReplayedKeysTest, KeyLinesAndTheWindowsRecordingPlayAsTheWindowsKeysDo) {
    BootPlay("window");
    const std::string recordingFile = (folder_ / "window.txt").string();
    host::InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Start(Engine(), recordingFile, 1, &error)) << error;
    const auto first = static_cast<int>(Engine().Time().FrameCount());
    std::string lines = "hookfall-input 1 seed 1\n";
    std::size_t next = 0;
    for (int i = 0; i < kFrames; ++i) {
        for (; next < kScript.size() && kScript[next].frame == i; ++next) {
            const KeyStroke& k = kScript[next];
            host_->HandleEvent(events::Key(k.down ? SDL_KEYDOWN : SDL_KEYUP, k.sdl));
            lines +=
                "frame " + std::to_string(first + i) + " key " + (k.down ? "down " : "up ") + k.name + "\n";
        }
        host_->Step(kFrameUs);
    }
    ASSERT_TRUE(recorder.Finish(static_cast<std::int64_t>(Engine().Time().FrameCount()), &error)) << error;
    const engine::Json played = EndState();
    EXPECT_LT(game::SaveData::Instance.Coins, 500) << "the script's freeze was not bought";

    struct Replay {
        const char* name;
        host::RecordingReadResult read;
    };
    for (Replay& replay :
         std::vector<Replay>{{"key lines", host::ParseRecording(lines, "keys.txt")},
                             {"the window's recording", host::ReadRecordingFile(recordingFile)}}) {
        SCOPED_TRACE(replay.name);
        BootPlay(std::string("replay of ") + replay.name);
        host_->SetReplaying(true);
        ASSERT_TRUE(replay.read.recording) << replay.read.error;
        host::InputReplayer replayer(*replay.read.recording);
        for (int i = 0; i < kFrames; ++i) {
            replayer.QueueDue(Engine());
            host_->Step(kFrameUs);
        }
        const engine::Json replayed = EndState();
        EXPECT_TRUE(replayed == played) << engine::Json::diff(played, replayed).dump().substr(0, 3000);
    }
}

}  // namespace
}  // namespace desktoptest
