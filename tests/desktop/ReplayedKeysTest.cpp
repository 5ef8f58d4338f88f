// A game played on the window's keys and the same keys written as a replay's key lines end in
// the same state: a key line acts as that key does in the window.

#include <cstdint>
#include <string>
#include <vector>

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

TEST_F(ReplayedKeysTest, KeyLinesPlayAsTheWindowsKeysDo) {
    BootPlay("window");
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
    const engine::Json played = EndState();
    EXPECT_LT(game::SaveData::Instance.Coins, 500) << "the script's freeze was not bought";

    BootPlay("replay");
    host_->SetReplaying(true);
    host::RecordingReadResult read = host::ParseRecording(lines, "keys.txt");
    ASSERT_TRUE(read.recording) << read.error;
    host::InputReplayer replayer(*read.recording);
    for (int i = 0; i < kFrames; ++i) {
        replayer.QueueDue(Engine());
        host_->Step(kFrameUs);
    }
    const engine::Json replayed = EndState();
    EXPECT_TRUE(replayed == played) << engine::Json::diff(played, replayed).dump().substr(0, 3000);
}

}  // namespace
}  // namespace desktoptest
