// While a watched run plays, the host's input reaches only the controls made for the watcher
// (the run's SKIP), and the run's own input is handled as a host's would be.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// Builds a canvas with two buttons, one of them marked for the watcher, and counts the clicks on
// each and the pointer events an observer sees. Host input goes in through Tap and the direct key
// calls, the run's input through QueueReplayed and ReplayedKey. The tests compare the counters
// after a frame has run, so every input needs a RunFrame before its check.
class InputWatchingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Objects().Create("Camera").AddComponent<Camera>();
        GameObject& canvas = CreateCanvas(engine);
        // The centres are 500 apart and each image is 300 wide, which leaves a gap of 200, so a
        // tap on one button cannot land on the other.
        game = &Control(canvas, "Game", {-250, 0, 0}, Key::Return, gameClicks);
        skip = &Control(canvas, "Skip", {250, 0, 0}, Key::Back, skipClicks);
        skip->forWatcher = true;
        input = &engine.Service<InputService>();
        // Only the pointer callback is filled in, so keys never raise the count; the returned id
        // is kept for RemoveObserver.
        observer = input->AddObserver({[this](const PointerEvent&, Vec2) { ++observed; }, {}, {}});
        engine.RunFrame(20000);
    }
    Button& Control(GameObject& canvas, const char* name, Vec3 at, Key key, int& clicks) {
        GameObject& object = engine.Objects().Create(name, &canvas);
        object.transform().localPosition = at;
        object.AddComponent<Image>().size = {300, 300};
        Button& button = object.AddComponent<Button>();
        button.key = key;
        button.onClick.Add([&clicks] { ++clicks; });
        return button;
    }
    // Read afresh on each call, so a tap follows a button that a test has moved.
    Vec2 At(const Button& button) const { return button.Owner().transform().Position().XY(); }
    void Tap(const Button& button) {
        input->PointerDownWorld(1, At(button));
        input->PointerUpWorld(1, At(button));
        engine.RunFrame(20000);
    }

    Engine engine;
    // These point at objects the engine holds and are set in SetUp, before each test body.
    InputService* input = nullptr;
    Button* game = nullptr;
    Button* skip = nullptr;
    int gameClicks = 0, skipClicks = 0, observed = 0, observer = 0;
};

TEST_F(InputWatchingTest, TheHostReachesOnlyTheWatchersControlsByPointerKeyOrBack) {
    input->SetWatching(true);
    Tap(*game);
    // Return is the game button's own key, so zero clicks below covers the key as well as the tap.
    input->PressKey(Key::Return, 2);
    input->KeyDown(Key::Left);
    engine.RunFrame(20000);
    EXPECT_EQ(gameClicks, 0);
    EXPECT_FALSE(input->IsKeyHeld(Key::Left));
    EXPECT_EQ(observed, 0) << "the watcher's input is no input of the game's";
    Tap(*skip);
    EXPECT_EQ(skipClicks, 1);
    // Back is the skip button's key: the count goes from 1 to 2, and the press is not left for
    // WasBackPressed to report.
    input->BackKey();
    engine.RunFrame(20000);
    EXPECT_EQ(skipClicks, 2);
    EXPECT_FALSE(input->WasBackPressed());
}

TEST_F(InputWatchingTest, TheRunsOwnInputIsHandledAndObserved) {
    input->SetWatching(true);
    input->QueueReplayed({PointerPhase::Down, 0, At(*game), true, input->ScreenSize()});
    input->QueueReplayed({PointerPhase::Up, 0, At(*game), true, input->ScreenSize()});
    input->ReplayedKey(Key::Left, true);
    engine.RunFrame(20000);
    EXPECT_EQ(gameClicks, 1);
    // One for the down and one for the up; the replayed key adds nothing.
    EXPECT_EQ(observed, 2);
    EXPECT_TRUE(input->IsKeyHeld(Key::Left));
    // Removed before the host's tap, so the count stays at 2 although the game button is clicked
    // again.
    input->RemoveObserver(observer);
    input->SetWatching(false);
    Tap(*game);
    EXPECT_EQ(gameClicks, 2) << "out of watching the host's input is the game's again";
    EXPECT_EQ(observed, 2);
}

// The watcher's banner may lie over one of the game's controls: the run's own taps go through it
// to what the player who made the run pressed.
TEST_F(InputWatchingTest, TheRunsOwnTapsPassThroughTheWatchersControls) {
    // Both buttons share the canvas as parent, so equal local positions put them on the same spot.
    skip->Owner().transform().localPosition = game->Owner().transform().localPosition;
    engine.RunFrame(20000);
    input->SetWatching(true);
    input->QueueReplayed({PointerPhase::Down, 0, At(*game), true, input->ScreenSize()});
    input->QueueReplayed({PointerPhase::Up, 0, At(*game), true, input->ScreenSize()});
    engine.RunFrame(20000);
    EXPECT_EQ(gameClicks, 1);
    EXPECT_EQ(skipClicks, 0);
    // The same point as the replayed tap, so only the source of the input decides which button is
    // clicked.
    Tap(*skip);
    EXPECT_EQ(skipClicks, 1) << "the watcher's own tap still reaches SKIP";
    EXPECT_EQ(gameClicks, 1);
}

}  // namespace
}  // namespace engine
