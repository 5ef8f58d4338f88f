/*
 * Exercises the input service through a real engine with a camera, a canvas and objects to press.
 * Tests queue pointer or key events and then run a frame, because queued events take effect in the
 * frame's input phase and not at the call. Buttons report through listeners that raise counters,
 * while objects in the field report through a behaviour that logs its mouse callbacks. The fixture
 * builds the scene and the helpers, and parameterized suites reuse it for release order, muted
 * controls and screen sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// One frame at 60 per second in microseconds: 1,000,000 / 60 = 16,666.7, rounded up.
constexpr std::int64_t kFrame = 16667;

// Button listeners keep a reference to it, so it has to live as long as frames may still deliver
// events to that button.
struct Counts {
    int down = 0;
    int up = 0;
    int click = 0;
};

// Writes each mouse callback into a list shared by several objects, as label and suffix, for
// example ball:down, so one comparison covers who was called and in what order.
struct MouseRecorder : Cloneable<MouseRecorder, Behaviour> {
    // Must be set before the first event arrives, because Record() uses it unchecked; input may
    // stay null.
    std::vector<std::string>* events = nullptr;
    std::string label;
    InputService* input = nullptr;
    std::vector<Vec2> worldAt;
    void OnMouseDown() override { Record(":down"); }
    void OnMouseDrag() override { Record(":drag"); }
    void OnMouseUp() override { Record(":up"); }
    void Record(const char* what) {
        events->push_back(label + what);
        // Reads the pointer position during the callback, so the list shows what a behaviour would
        // see at that very event, not where the pointer ended up after the frame.
        if (input) worldAt.push_back(input->LastPointerWorldPosition());
    }
};

// Turns a position on the canvas into the world position that the pointer calls take. It holds for
// controls placed directly on the canvas, whose local position is their canvas position.
Vec2 CanvasToWorld(Vec2 canvasUnits) {
    return canvasUnits * Canvas::kUnitScale;
}

class InputTest : public ::testing::Test {
protected:
    // The camera comes first and stands at z = -10 looking into the field, so a smaller z in the
    // tests means nearer to it.
    InputTest() : engine(EngineOptions{"/tmp/hookfall-input-test", 3}) {
        GameObject& cameraObject = engine.Objects().Create("Main Camera");
        cameraObject.transform().localPosition = {0, 0, -10};
        cameraObject.AddComponent<Camera>();
        canvas = &CreateCanvas(engine);
    }

    // A control as scenes build them: an image that the pointer hits and a button on it.
    Button& AddButton(const std::string& name, Vec2 canvasPosition, Counts& counts,
                      GameObject* parent = nullptr) {
        // Without a parent the button hangs on the canvas itself, which the ParentHidden case
        // relies on.
        GameObject& object = engine.Objects().Create(name, parent ? parent : canvas);
        object.transform().localPosition = {canvasPosition.x, canvasPosition.y, 0};
        // The image sets the area that can be hit: 200 units wide, it reaches 100 to each side of
        // the position.
        object.AddComponent<Image>().size = {200, 200};
        auto& button = object.AddComponent<Button>();
        button.onPointerDown.Add([&counts] { ++counts.down; });
        button.onPointerUp.Add([&counts] { ++counts.up; });
        button.onClick.Add([&counts] { ++counts.click; });
        return button;
    }

    // Creates a collider outside the canvas with a recorder on it. The object's name doubles as
    // the label in the event list, and the returned recorder gives tests access to its owner.
    MouseRecorder& AddFieldObject(const std::string& name, Vec3 world, std::vector<std::string>& events) {
        GameObject& object = engine.Objects().Create(name);
        object.transform().localPosition = world;
        object.AddComponent<BoxCollider>(Vec2{1, 1});
        auto& recorder = object.AddComponent<MouseRecorder>();
        recorder.events = &events;
        recorder.label = name;
        recorder.input = &input();
        return recorder;
    }

    InputService& input() { return engine.Service<InputService>(); }
    void Frame() { engine.RunFrame(kFrame); }

    Engine engine;
    GameObject* canvas = nullptr;
};

// The two controls are 600 units apart and 200 wide, covering x from -400 to -200 and from 200 to
// 400, so one tap cannot hit both. The empty spot lies 1300 units above them.
const Vec2 kHookControl{-300, -800};
const Vec2 kPushControl{300, -800};
const Vec2 kEmpty{0, 500};

TEST_F(InputTest, TwoFingersHoldTwoControlsAndEachReleaseLetsGoOfItsOwn) {
    Counts hook, push;
    AddButton("hook", kHookControl, hook);
    AddButton("push", kPushControl, push);

    // The pointer ids tell the fingers apart; each press is remembered under its own id.
    input().PointerDownWorld(1, CanvasToWorld(kHookControl));
    input().PointerDownWorld(2, CanvasToWorld(kPushControl));
    Frame();
    EXPECT_EQ(hook.down, 1);
    EXPECT_EQ(push.down, 1);
    EXPECT_EQ(hook.up + push.up, 0);
    EXPECT_TRUE(input().IsPointerDown(1));
    EXPECT_TRUE(input().IsPointerDown(2));

    input().PointerUpWorld(2, CanvasToWorld(kPushControl));
    Frame();
    EXPECT_EQ(push.up, 1);
    // Pressed and lifted on the same control, so the release counts as a click too.
    EXPECT_EQ(push.click, 1);
    EXPECT_EQ(hook.up, 0);  // the first finger still holds the hook
    EXPECT_TRUE(input().IsPointerDown(1));

    input().PointerUpWorld(1, CanvasToWorld(kHookControl));
    Frame();
    EXPECT_EQ(hook.up, 1);
    EXPECT_EQ(push.up, 1);
    EXPECT_EQ(input().PointersDown(), 0u);
}

TEST_F(InputTest, AFingerThatSlidesOffAHeldControlStillReleasesItWithoutAClick) {
    Counts hook, push;
    AddButton("hook", kHookControl, hook);
    AddButton("push", kPushControl, push);

    input().PointerDownWorld(1, CanvasToWorld(kHookControl));
    // All four events are handled in one frame, in the order they were queued, so the slide is
    // seen between the press and the release.
    input().PointerMoveWorld(1, CanvasToWorld(kEmpty));
    input().PointerMoveWorld(1, CanvasToWorld(kPushControl));
    input().PointerUpWorld(1, CanvasToWorld(kPushControl));  // lifted over another control
    Frame();
    EXPECT_EQ(hook.down, 1);
    EXPECT_EQ(hook.up, 1);
    // The release still goes to the control that was pressed, but a click also needs the pointer
    // to be lifted over it.
    EXPECT_EQ(hook.click, 0);
    // Sliding onto a control and lifting there is no press of that control.
    EXPECT_EQ(push.down + push.up + push.click, 0);
}

TEST_F(InputTest, APressOfAPointerStillDownReleasesWhatItHeld) {
    Counts hook;
    AddButton("hook", kHookControl, hook);
    input().PointerDownWorld(1, CanvasToWorld(kHookControl));
    input().PointerDownWorld(1, CanvasToWorld(kEmpty));  // its release got lost
    Frame();
    EXPECT_EQ(hook.down, 1);
    // No release was ever queued. The second press under the same id brought it about, or the hook
    // would stay held for good.
    EXPECT_EQ(hook.up, 1);
}

// A tap whose press came after a lost release (the window missed a mouse-up): the lost press
// lets go without a click, so one tap is one click (one pack bought, not two).
TEST_F(InputTest, APressAfterALostReleaseOnTheSameControlIsStillOneClick) {
    Counts pack;
    AddButton("pack", kHookControl, pack);
    input().PointerDownWorld(1, CanvasToWorld(kHookControl));
    Frame();
    input().PointerDownWorld(1, CanvasToWorld(kHookControl));  // the first release got lost
    input().PointerUpWorld(1, CanvasToWorld(kHookControl));
    Frame();
    // The second frame first releases the lost press without a click, then presses and lifts
    // again. That gives two downs and two ups, but one click.
    EXPECT_EQ(pack.click, 1);
    EXPECT_EQ(pack.down, 2);
    EXPECT_EQ(pack.up, 2);
    EXPECT_EQ(input().PointersDown(), 0u);
}

struct SharedHoldCase {
    const char* name;
    bool firstLetsGoFirst;
};

// InputTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class SharedHoldTest : public InputTest, public ::testing::WithParamInterface<SharedHoldCase> {};

// A control held by a finger and a key (the mouse on HOOK while Space holds it) is one hold:
// pressed once, let go once when the last of them lifts, and at most one click.
TEST_P(SharedHoldTest, TheControlStaysHeldUntilItsLastPointerLetsGo) {
    Counts hook;
    AddButton("hook", kHookControl, hook);
    const Vec2 at = CanvasToWorld(kHookControl);
    constexpr int kMouse = 1;
    constexpr int kKey = 900;
    input().PointerDownWorld(kMouse, at);
    Frame();
    input().PointerDownWorld(kKey, at);
    Frame();
    // The second pointer joins the hold that is already there, so no second press is reported.
    EXPECT_EQ(hook.down, 1);

    // The same body covers both orders: the parameter picks which of the two pointers lifts first,
    // and the other one follows.
    const bool firstFirst = GetParam().firstLetsGoFirst;
    input().PointerUpWorld(firstFirst ? kMouse : kKey, at);
    Frame();
    // One pointer still holds the control, so the first lift reports neither a release nor a
    // click.
    EXPECT_EQ(hook.up, 0);
    EXPECT_EQ(hook.click, 0);

    input().PointerUpWorld(firstFirst ? kKey : kMouse, at);
    Frame();
    EXPECT_EQ(hook.down, 1);
    EXPECT_EQ(hook.up, 1);
    EXPECT_EQ(hook.click, 1);
    EXPECT_EQ(input().PointersDown(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Buttons, SharedHoldTest,
                         ::testing::Values(SharedHoldCase{"FirstPressLiftsFirst", true},
                                           SharedHoldCase{"LastPressLiftsFirst", false}),
                         [](const ::testing::TestParamInfo<SharedHoldCase>& p) {
                             return std::string(p.param.name);
                         });

// Input meets started objects only: a behaviour whose Start() resets what a click sets keeps
// the click of its first frame (a START press as the play scene opens).
TEST_F(InputTest, APressOnAnObjectsFirstFrameComesAfterItsStart) {
    struct Panel : Cloneable<Panel, Behaviour> {
        bool started = false;
        bool clicked = false;
        bool startedBeforeClick = false;
        void Start() override {
            started = true;
            clicked = false;  // as a scene's Start() sets its panels up afresh
        }
        // Notes whether Start() had run by the time of the click. Were input handled first,
        // Start() would clear the click again and both flags would end up false.
        void Click() {
            startedBeforeClick = started;
            clicked = true;
        }
    };
    Counts counts;
    Button& button = AddButton("start", {0, 0}, counts);
    auto& panel = button.Owner().AddComponent<Panel>();
    button.onClick.Add([&panel] { panel.Click(); });
    // Queued before the engine has run any frame, so the press falls on the very frame in which
    // the panel starts.
    input().PointerDownWorld(1, {0, 0});
    input().PointerUpWorld(1, {0, 0});
    Frame();
    EXPECT_EQ(counts.click, 1);
    EXPECT_TRUE(panel.startedBeforeClick);
    EXPECT_TRUE(panel.clicked);
}

// What a click shows starts in the same frame, as before input came after the starts.
TEST_F(InputTest, AnObjectShownByAClickStartsInThatFrame) {
    struct Starter : Cloneable<Starter, Behaviour> {
        int starts = 0;
        void Start() override { ++starts; }
    };
    GameObject& panel = engine.Objects().Create("panel");
    auto& starter = panel.AddComponent<Starter>();
    // Hidden before any frame has run, so its Start() is still due when the click shows it.
    panel.SetActive(false);
    Frame();
    Counts counts;
    Button& button = AddButton("open", {0, 0}, counts);
    button.onClick.Add([&panel] { panel.SetActive(true); });
    input().PointerDownWorld(1, {0, 0});
    input().PointerUpWorld(1, {0, 0});
    Frame();
    // No further frame follows the click: the start must happen in the frame that handled it, and
    // only once.
    EXPECT_EQ(starter.starts, 1);
}

struct MuteCase {
    const char* name;
    void (*mute)(Button&);
    bool fieldGetsTheTap;  // a visible control swallows the tap; a hidden one is not there
};

class MutedButtonTest : public InputTest, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(MutedButtonTest, ReceivesNothing) {
    std::vector<std::string> events;
    // Lies behind the button at the same spot, to show where a tap goes that the button does not
    // take.
    AddFieldObject("ball", {0, 0, 100}, events);
    Counts counts;
    Button& button = AddButton("tool", {0, 0}, counts);
    GetParam().mute(button);

    input().PointerDownWorld(1, {0, 0});
    input().PointerUpWorld(1, {0, 0});
    Frame();
    // Muted before the press, so not even the down may arrive.
    EXPECT_EQ(counts.down + counts.up + counts.click, 0);
    if (GetParam().fieldGetsTheTap)
        EXPECT_EQ(events, (std::vector<std::string>{"ball:down", "ball:up"}));
    else
        EXPECT_TRUE(events.empty());
}

// Used by two suites: muted before the press and muted while held. The last column matters to the
// first suite only. ParentHidden switches off the whole canvas, since the button was added without
// a parent of its own.
const MuteCase kMuteCases[] = {
    {"Disabled", [](Button& b) { b.enabled = false; }, false},
    {"NotInteractable", [](Button& b) { b.interactable = false; }, false},
    {"Hidden", [](Button& b) { b.Owner().SetActive(false); }, true},
    {"ParentHidden", [](Button& b) { b.Owner().transform().Parent()->Owner().SetActive(false); }, true}};

INSTANTIATE_TEST_SUITE_P(Buttons, MutedButtonTest, ::testing::ValuesIn(kMuteCases),
                         [](const ::testing::TestParamInfo<MuteCase>& p) {
                             return std::string(p.param.name);
                         });

class MutedWhileHeldTest : public InputTest, public ::testing::WithParamInterface<MuteCase> {};

// A held control that stops receiving (greyed out, hidden with its panel) is still let go:
// the hook or the push bar never stays down. It is no click, though.
TEST_P(MutedWhileHeldTest, GetsItsReleaseButNoClick) {
    Counts counts;
    Button& button = AddButton("tool", {0, 0}, counts);
    input().PointerDownWorld(1, {0, 0});
    Frame();
    // The press was delivered in the frame before, so the control is already held when it is
    // muted.
    GetParam().mute(button);
    input().PointerUpWorld(1, {0, 0});
    Frame();
    EXPECT_EQ(counts.down, 1);
    // The release arrives even when the object is hidden. Colliders in the field behave
    // differently, as a later test shows.
    EXPECT_EQ(counts.up, 1);
    EXPECT_EQ(counts.click, 0);
    EXPECT_EQ(input().PointersDown(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MutedWhileHeldTest, ::testing::ValuesIn(kMuteCases),
                         [](const ::testing::TestParamInfo<MuteCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(InputTest, ATapOnAColliderUnderAControlGoesToTheControl) {
    std::vector<std::string> events;
    AddFieldObject("ball", {0, 0, 100}, events);
    Counts counts;
    AddButton("tool", {0, 0}, counts);

    input().PointerDownWorld(1, {0, 0});
    input().PointerUpWorld(1, {0, 0});
    Frame();
    EXPECT_EQ(counts.click, 1);
    // The ball is under the pointer as well, but a control that takes the tap keeps it from the
    // field entirely.
    EXPECT_TRUE(events.empty());
}

TEST_F(InputTest, LabelsAndBackgroundsLetTheTapThroughToTheField) {
    std::vector<std::string> events;
    AddFieldObject("ball", {0, 0, 100}, events);
    // An image covering the whole 1080 x 1920 reference screen but without a button, on it or
    // above it. If it blocked taps, nothing in the field could be reached.
    GameObject& background = engine.Objects().Create("background", canvas);
    background.AddComponent<Image>().size = {1080, 1920};
    GameObject& label = engine.Objects().Create("label", canvas);
    label.AddComponent<Text>().text = "Level 1";

    input().PointerDownWorld(1, {0, 0});
    input().PointerUpWorld(1, {0, 0});
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"ball:down", "ball:up"}));
}

TEST_F(InputTest, ALabelOnAButtonPassesTheTapToItsButton) {
    Counts counts;
    Button& button = AddButton("play", {0, 0}, counts);
    GameObject& label = engine.Objects().Create("label", &button.Owner());
    label.AddComponent<Text>().size = {600, 100};  // wider than the button's image
    // The button's image ends at x = 100 and the label, 600 wide, at x = 300. At x = 250 only the
    // label is hit, and the click has to come from its parent button.
    Vec2 onLabelOnly = CanvasToWorld({250, 0});

    input().PointerDownWorld(1, onLabelOnly);
    input().PointerUpWorld(1, onLabelOnly);
    Frame();
    EXPECT_EQ(counts.click, 1);
}

TEST_F(InputTest, ATapOnAColliderReachesItsBehavioursDownDragAndUp) {
    std::vector<std::string> events;
    MouseRecorder& ball = AddFieldObject("ball", {1, 2, 100}, events);
    // A second recorder on the same object, switched off. It shares the event list, so a call to
    // it would show up there as an extra entry.
    auto& sleeper = ball.Owner().AddComponent<MouseRecorder>();
    sleeper.events = &events;
    sleeper.label = "disabled";
    sleeper.enabled = false;

    input().PointerDownWorld(4, {1.2f, 2.1f});
    input().PointerMoveWorld(4, {1.3f, 2.2f});
    input().PointerMoveWorld(4, {3.0f, 0.0f});  // dragged off the collider: still its drag
    input().PointerUpWorld(4, {3.0f, 0.0f});    // and its release
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"ball:down", "ball:drag", "ball:drag", "ball:up"}));
    // Checked with ASSERT because the lines below index into the list.
    ASSERT_EQ(ball.worldAt.size(), 4u);
    EXPECT_FLOAT_EQ(ball.worldAt[0].x, 1.2f);
    // Entry 2 is the second drag. All four events ran in one frame, and still each callback saw
    // the position of its own event.
    EXPECT_FLOAT_EQ(ball.worldAt[2].x, 3.0f);
}

TEST_F(InputTest, TheNearestColliderUnderThePointerTakesTheTap) {
    std::vector<std::string> events;
    AddFieldObject("far", {0, 0, 100}, events);
    AddFieldObject("near", {0.3f, 0, 50}, events);
    // At z = 0 it would be the nearest of the three, so it would take the tap if hidden objects
    // were not skipped.
    AddFieldObject("hidden", {0, 0, 0}, events).Owner().SetActive(false);

    // x = 0.1 is 0.1 from the centre of one box and 0.2 from the other, so both are under the
    // pointer and depth decides: z = 50 wins over z = 100, although it was created later.
    input().PointerDownWorld(1, {0.1f, 0});
    input().PointerUpWorld(1, {0.1f, 0});
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"near:down", "near:up"}));
}

TEST_F(InputTest, AColliderHiddenWhileHeldGetsNoRelease) {
    std::vector<std::string> events;
    MouseRecorder& ball = AddFieldObject("ball", {0, 0, 100}, events);
    input().PointerDownWorld(1, {0, 0});
    Frame();
    ball.Owner().SetActive(false);
    input().PointerUpWorld(1, {0, 0});
    Frame();
    // Unlike a held button, a hidden field object is dropped without a release, so its behaviours
    // cannot count on OnMouseUp following OnMouseDown.
    EXPECT_EQ(events, (std::vector<std::string>{"ball:down"}));
}

struct ScreenCase {
    Vec2 screen;
    // In pixels from the top left with y downwards: 540 - 300 = 240 and 960 + 800 = 1760 on the
    // reference screen. At 1920 x 1080 the scale is 1080 / 1920 = 0.5625, so the field is 607.5
    // wide with (1920 - 607.5) / 2 = 656.25 beside it. The tap is then at x = 656.25 + 135 =
    // 791.25 and y = 990.
    Vec2 tap;  // where the hook control's centre shows on that screen
};

class ScreenTapTest : public InputTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenTapTest, ScreenTapsGoThroughTheMainCamera) {
    Counts counts;
    AddButton("hook", kHookControl, counts);
    // Set before the taps, because a pixel position means nothing without the size of the screen
    // it is on.
    input().SetScreenSize(GetParam().screen);
    input().PointerDown(1, GetParam().tap);
    input().PointerUp(1, GetParam().tap);
    Frame();
    EXPECT_EQ(counts.click, 1);
    Vec2 world = input().LastPointerWorldPosition();
    // The world position is computed from pixels through the camera, so it is compared with a
    // small tolerance.
    EXPECT_NEAR(world.x, CanvasToWorld(kHookControl).x, 1e-4);
    EXPECT_NEAR(world.y, CanvasToWorld(kHookControl).y, 1e-4);
    // The screen position is compared exactly: it is reported as it was passed in.
    EXPECT_EQ(input().LastPointerScreenPosition(), GetParam().tap);
}

// The hook control sits at canvas (-300, -800) of the 1080 x 1920 reference screen.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenTapTest,
    ::testing::Values(ScreenCase{{1080, 1920}, {240, 1760}}, ScreenCase{{720, 1280}, {160, 1760.0f * 2 / 3}},
                      ScreenCase{{1920, 1080}, {656.25f + 240 * 0.5625f, 1760 * 0.5625f}}),
    [](const ::testing::TestParamInfo<ScreenCase>& c) {
        // Test names may hold letters, digits and underscores. The sizes are cast to int because
        // to_string on a float would print a decimal point.
        return std::to_string(static_cast<int>(c.param.screen.x)) + "x" +
               std::to_string(static_cast<int>(c.param.screen.y));
    });

TEST_F(InputTest, WorldEventsReportTheirScreenPosition) {
    input().SetScreenSize({720, 1280});
    input().PointerDownWorld(1, {0, 5});  // the top centre of the field
    Frame();
    // World x = 0 is the middle of the screen, 720 / 2 = 360, and y = 5 is its top edge, pixel row
    // 0.
    EXPECT_NEAR(input().LastPointerScreenPosition().x, 360, 1e-3);
    EXPECT_NEAR(input().LastPointerScreenPosition().y, 0, 1e-3);
}

TEST_F(InputTest, TheBackKeyIsSeenForOneFrame) {
    int calls = 0;
    input().onBack.Add([&calls] { ++calls; });
    input().BackKey();
    EXPECT_FALSE(input().WasBackPressed());  // handled at the next input phase
    Frame();
    EXPECT_TRUE(input().WasBackPressed());
    EXPECT_EQ(calls, 1);
    // A frame without a new key press clears the flag, and the listener is not called again.
    Frame();
    EXPECT_FALSE(input().WasBackPressed());
    EXPECT_EQ(calls, 1);
}

TEST_F(InputTest, AScreenWithoutAreaIsRefused) {
    input().SetScreenSize({720, 1280});
    input().SetScreenSize({0, 0});
    // The refused size leaves the last good one in place, so later taps still have a screen to be
    // measured against.
    EXPECT_EQ(input().ScreenSize(), (Vec2{720, 1280}));
    EXPECT_TRUE(engine.Logger().Contains("Input: ignoring a screen size without area"));
}

TEST_F(InputTest, EventsQueuedByAListenerWaitForTheNextFrame) {
    Counts counts;
    Button& button = AddButton("tool", {0, 0}, counts);
    // Each click queues another tap. If events added during the input phase were handled in that
    // same phase, this would never come to an end.
    button.onClick.Add([this] {
        input().PointerDownWorld(2, {0, 0});
        input().PointerUpWorld(2, {0, 0});
    });
    input().PointerDownWorld(1, {0, 0});
    input().PointerUpWorld(1, {0, 0});
    Frame();
    EXPECT_EQ(counts.click, 1);
    // The press and the release queued by the listener are both still waiting, untouched by the
    // frame that queued them.
    EXPECT_EQ(input().PendingEvents(), 2u);
    Frame();
    EXPECT_EQ(counts.click, 2);
}

}  // namespace
