// A recording's key lines act as those keys do in the window: a key bound to a control presses
// it, Space and Left Shift hold theirs until released, and the keys no control takes still aim.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/host/InputReplayer.h"
#include "app/host/RecordingFormat.h"
#include "engine/physics/Collider.h"
#include "tests/play/PlaySceneFixture.h"

namespace playtest {
namespace {

class ReplayKeyLinesTest : public PlaySceneTest {
protected:
    // Replays these lines ("key down return"...), each at the frame it names counted from now,
    // until the last one's frame has run.
    void Replay(const std::vector<std::pair<int, std::string>>& lines) {
        const auto now = static_cast<int>(Engine().Time().FrameCount());
        std::string text = "hookfall-input 1 seed 1\n";
        int last = 0;
        for (const auto& [frame, line] : lines) {
            text += "frame " + std::to_string(now + frame) + " " + line + "\n";
            last = frame;
        }
        host::RecordingReadResult read = host::ParseRecording(text, "keys.txt");
        ASSERT_TRUE(read.recording) << read.error;
        host::InputReplayer replayer(*read.recording);
        for (int i = 0; i <= last; ++i) {
            replayer.QueueDue(Engine());
            Frame();
        }
    }
    bool HookArmed() {
        return testsupport::MustHave<engine::SphereCollider>(Controller()->HookRound, "hook head's collider")
            .IsEnabled();
    }
};

TEST_F(ReplayKeyLinesTest, ReturnStartsTheLevelAndSpaceHoldsTheHookUntilItsRelease) {
    Boot(1, 1);
    Replay({{1, "key down return"}, {2, "key up return"}});
    EXPECT_FALSE(Controller()->StartGame->ActiveSelf()) << "Return did not press START";
    RunSeconds(1.3);
    Replay({{1, "key down space"}, {3, "key down left"}});
    EXPECT_TRUE(HookArmed()) << "Space did not hold the hook";
    Replay({{1, "key up space"}});
    EXPECT_FALSE(HookArmed()) << "the hook stayed down after Space's release";
}

struct KeyCase {
    const char* name;
    const char* key;
    bool (*pressed)(game::Game_Controllers&);
};

std::ostream& operator<<(std::ostream& os, const KeyCase& c) {
    return os << c.name;
}

class ReplayToolKeyTest : public ReplayKeyLinesTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ReplayToolKeyTest, PressesTheControlBoundToIt) {
    const KeyCase& c = GetParam();
    Boot(10, 1, [](game::SaveData& save) {
        save.Coins = 5000;
        save.Hookhealth = 1;  // the repair control has slid in
        save.Health = 0.6f;
    });
    StartLevel();
    ASSERT_FALSE(c.pressed(*Controller()));
    Replay({{1, std::string("key down ") + c.key}, {2, std::string("key up ") + c.key}});
    EXPECT_TRUE(c.pressed(*Controller())) << "the key line " << c.key << " pressed nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ReplayToolKeyTest,
    ::testing::Values(
        KeyCase{"Freeze", "1", [](game::Game_Controllers& gc) { return gc.FreezeRunning(); }},
        KeyCase{"Net", "3", [](game::Game_Controllers& gc) { return gc.NetRunning(); }},
        KeyCase{"ToolPause", "p", [](game::Game_Controllers& gc) { return gc.paused->ActiveSelf(); }},
        KeyCase{"Repair", "r",
                [](game::Game_Controllers&) { return game::SaveData::Instance.HookRepairCoins > 50; }},
        KeyCase{"Shower", "e",
                [](game::Game_Controllers&) { return game::SaveData::Instance.FireBallCoins > 50; }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace playtest
