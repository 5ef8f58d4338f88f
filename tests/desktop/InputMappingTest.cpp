// SDL events through the desktop host's mapping onto the play scene's controls.

#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/desktop/DesktopFixture.h"

namespace desktoptest {
namespace {

using namespace events;

class InputMappingTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        Boot("GamePlay");
    }
    SDL_Point Hook() { return ScreenOf(Object("HookButton")); }
    SDL_Point Push() { return ScreenOf(Object("PushButton")); }
    SDL_Point screen_{desktop::kDefaultWidth, desktop::kDefaultHeight};
};

struct PressCase {
    const char* name;
    SDL_Event (*down)(SDL_Point at, SDL_Point screen);
    SDL_Event (*up)(SDL_Point at, SDL_Point screen);
};

const PressCase kPresses[] = {
    {"Mouse", [](SDL_Point at, SDL_Point) { return MouseButton(SDL_MOUSEBUTTONDOWN, at); },
     [](SDL_Point at, SDL_Point) { return MouseButton(SDL_MOUSEBUTTONUP, at); }},
    {"Finger", [](SDL_Point at, SDL_Point s) { return Finger(SDL_FINGERDOWN, 7, at, s); },
     [](SDL_Point at, SDL_Point s) { return Finger(SDL_FINGERUP, 7, at, s); }},
};

class HookPressTest : public InputMappingTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(HookPressTest, HoldsTheHookUntilReleased) {
    ASSERT_FALSE(HookHeld());
    Send(GetParam().down(Hook(), screen_));
    EXPECT_TRUE(HookHeld());
    Frames(10);
    EXPECT_TRUE(HookHeld());
    Send(GetParam().up(Hook(), screen_));
    EXPECT_FALSE(HookHeld());
}

INSTANTIATE_TEST_SUITE_P(Pointers, HookPressTest, ::testing::ValuesIn(kPresses),
                         [](const ::testing::TestParamInfo<PressCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(InputMappingTest, MouseEventsMadeFromTouchesAreIgnored) {
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, Hook(), SDL_TOUCH_MOUSEID));
    EXPECT_FALSE(HookHeld());
    // The finger itself holds it, and its synthetic mouse release does not let go.
    Send(Finger(SDL_FINGERDOWN, 3, Hook(), screen_));
    Send(MouseButton(SDL_MOUSEBUTTONUP, Hook(), SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(HookHeld());
}

TEST_F(InputMappingTest, TwoFingersHoldHookAndPushTogether) {
    Send(Finger(SDL_FINGERDOWN, 1, Hook(), screen_));
    Send(Finger(SDL_FINGERDOWN, 2, Push(), screen_));
    EXPECT_TRUE(HookHeld());
    EXPECT_TRUE(PushHeld());
    Send(Finger(SDL_FINGERUP, 1, Hook(), screen_));
    EXPECT_FALSE(HookHeld());
    EXPECT_TRUE(PushHeld());
    Send(Finger(SDL_FINGERUP, 2, Push(), screen_));
    EXPECT_FALSE(PushHeld());
}

TEST_F(InputMappingTest, SpaceHoldsTheHookAndLeftShiftThePush) {
    Send(Key(SDL_KEYDOWN, SDLK_SPACE));
    Send(Key(SDL_KEYDOWN, SDLK_LSHIFT));
    EXPECT_TRUE(HookHeld());
    EXPECT_TRUE(PushHeld());
    Send(Key(SDL_KEYUP, SDLK_SPACE));
    EXPECT_FALSE(HookHeld());
    EXPECT_TRUE(PushHeld());
    Send(Key(SDL_KEYUP, SDLK_LSHIFT));
    EXPECT_FALSE(PushHeld());
}

TEST_F(InputMappingTest, HighDensityWindowMapsPointsToPixels) {
    // A window of 360 x 640 points drawn in 720 x 1280 pixels: the mouse reports points.
    host_->SetWindowSize({360, 640}, {720, 1280});
    SDL_Point at = Hook();
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, {at.x / 2, at.y / 2}));
    EXPECT_TRUE(HookHeld());
}

TEST_F(InputMappingTest, LosingFocusLetsGoOfHeldControls) {
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, Hook()));
    Send(Key(SDL_KEYDOWN, SDLK_LSHIFT));
    ASSERT_TRUE(HookHeld());
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(HookHeld());
    EXPECT_FALSE(PushHeld());
}

// A held pointer keeps the point it was pressed at when the window is resized under it: its
// pressed look stays there, and letting go (here by losing focus) releases it there.
TEST_F(InputMappingTest, AResizeWhileHeldKeepsThePressedPoint) {
    auto& input = Engine().Service<engine::InputService>();
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, Hook()));
    const engine::Vec2 pressed = input.LastPointerWorldPosition();
    host_->SetWindowSize({360, 640}, {360, 640});
    const std::vector<engine::Vec2> held = host_->Input().HeldWorldPoints();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_NEAR(held[0].x, pressed.x, 1e-3f);
    EXPECT_NEAR(held[0].y, pressed.y, 1e-3f);
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(HookHeld());
    EXPECT_NEAR(input.LastPointerWorldPosition().x, pressed.x, 1e-3f);
    EXPECT_NEAR(input.LastPointerWorldPosition().y, pressed.y, 1e-3f);
}

// Moving the window (perhaps onto another display) tells the host to look at the refresh again.
TEST_F(InputMappingTest, AMovedWindowIsADisplayChange) {
    EXPECT_EQ(host_->HandleEvent(Window(SDL_WINDOWEVENT_MOVED, 40, 40)), desktop::HostAction::DisplayChanged);
#if SDL_VERSION_ATLEAST(2, 0, 18)
    EXPECT_EQ(host_->HandleEvent(Window(SDL_WINDOWEVENT_DISPLAY_CHANGED, 1)),
              desktop::HostAction::DisplayChanged);
#endif
}

TEST_F(InputMappingTest, LosingFocusStopsGameTime) {
    Engine().Time().timeScale = 1;
    Frames(5);
    double before = Engine().Time().Time();
    EXPECT_GT(before, 0.05);
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(host_->Paused());
    double paused = Engine().Time().Time();
    double realPaused = Engine().Time().RealTime();
    Frames(30);
    EXPECT_EQ(Engine().Time().Time(), paused);
    EXPECT_EQ(Engine().Time().RealTime(), realPaused);
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(host_->Paused());
    Frames(5);
    EXPECT_GT(Engine().Time().Time(), paused);
}

TEST_F(InputMappingTest, MinimisingPausesUntilRestored) {
    Engine().Time().timeScale = 1;
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));
    double paused = Engine().Time().Time();
    Frames(10);
    EXPECT_EQ(Engine().Time().Time(), paused);
    Send(Window(SDL_WINDOWEVENT_RESTORED));
    Frames(2);
    EXPECT_GT(Engine().Time().Time(), paused);
}

TEST_F(InputMappingTest, EscapeIsTheBackKey) {
    // In play MENU is bound to the back key: Escape leaves for the menu. With no control bound
    // to it shown, it is the engine's back key.
    int backs = 0;
    Engine().Service<engine::InputService>().onBack.Add([&backs] { ++backs; });
    Send(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Send(Key(SDL_KEYUP, SDLK_ESCAPE));
    Frames(2);
    EXPECT_EQ(Engine().Scenes().CurrentName(), "MainMenu");
    EXPECT_EQ(backs, 0);
}

TEST_F(InputMappingTest, ReturnPressesTheStartButton) {
    engine::GameObject& panel = Object("StartGame");
    ASSERT_TRUE(panel.ActiveSelf());
    Send(Key(SDL_KEYDOWN, SDLK_RETURN));
    Frames(2);
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(InputMappingTest, KeysPressWhateverControlTheSceneBindsThemTo) {
    // A control a builder adds and binds to a key, drawn over the push control, takes that key.
    engine::GameObject& canvas = Object("Canvas");
    engine::GameObject& object = Engine().Objects().Create("NewControl", &canvas);
    object.transform().localPosition = {0, 200, 0};
    object.AddComponent<engine::Image>().size = {200, 100};
    auto& button = object.AddComponent<engine::Button>();
    button.key = engine::Key::LeftShift;
    int downs = 0, ups = 0;
    button.onPointerDown.Add([&downs] { ++downs; });
    button.onPointerUp.Add([&ups] { ++ups; });
    Send(Key(SDL_KEYDOWN, SDLK_LSHIFT));
    EXPECT_EQ(downs, 1);
    EXPECT_FALSE(PushHeld());
    Send(Key(SDL_KEYUP, SDLK_LSHIFT));
    EXPECT_EQ(ups, 1);
    // Hidden, it gives the key back to the push control.
    object.SetActive(false);
    Send(Key(SDL_KEYDOWN, SDLK_LSHIFT));
    EXPECT_TRUE(PushHeld());
    EXPECT_EQ(downs, 1);
}

struct ClickKeyCase {
    SDL_Keycode key;
    const char* control;
};

class ClickKeyTest : public InputMappingTest, public ::testing::WithParamInterface<ClickKeyCase> {};

// The tools, the tool pause, the repair and the shower each have a key that clicks them.
TEST_P(ClickKeyTest, ClicksItsControl) {
    const ClickKeyCase c = GetParam();
    Send(Key(SDL_KEYDOWN, SDLK_RETURN));  // start the level: they take presses only in play
    Send(Key(SDL_KEYUP, SDLK_RETURN));
    Frames(120);
    auto& button = testsupport::MustHave<engine::Button>(Object(c.control), c.control);
    int clicks = 0;
    button.onClick.Add([&clicks] { ++clicks; });
    Send(Key(SDL_KEYDOWN, c.key));
    Send(Key(SDL_KEYUP, c.key));
    EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(
    PlayScene, ClickKeyTest,
    ::testing::Values(ClickKeyCase{SDLK_1, "FreezeButton"}, ClickKeyCase{SDLK_2, "DeaccelerateButton"},
                      ClickKeyCase{SDLK_3, "NetButton"}, ClickKeyCase{SDLK_4, "GunButton"},
                      ClickKeyCase{SDLK_p, "ToolPauseButton"}, ClickKeyCase{SDLK_e, "ExtinguisherButton"}),
    [](const auto& p) { return std::string(p.param.control); });

// The repair control waits beside the view until the hook is damaged: R presses it only once
// it has slid in, as a finger could.
TEST_F(InputMappingTest, RPressesTheRepairControlOnlyOnceItIsInView) {
    Send(Key(SDL_KEYDOWN, SDLK_RETURN));
    Send(Key(SDL_KEYUP, SDLK_RETURN));
    Frames(120);
    engine::GameObject& repair = Object("HookRepairBtn");
    int clicks = 0;
    testsupport::MustHave<engine::Button>(repair, "repair button").onClick.Add([&clicks] { ++clicks; });
    Send(Key(SDL_KEYDOWN, SDLK_r));
    Send(Key(SDL_KEYUP, SDLK_r));
    EXPECT_EQ(clicks, 0);
    repair.transform().SetPosition({0, -2, repair.transform().Position().z});
    Send(Key(SDL_KEYDOWN, SDLK_r));
    Send(Key(SDL_KEYUP, SDLK_r));
    EXPECT_EQ(clicks, 1);
}

// During a replay the recording is the only input: a live click, a finger, a key or the back key
// queue nothing and hold nothing, losing focus lets go of nothing the replay holds, and the
// window's quit, resize and focus still act.
TEST_F(InputMappingTest, AReplayTakesOnlyTheWindowsOwnEvents) {
    host_->SetReplaying(true);
    auto& input = Engine().Service<engine::InputService>();
    input.KeyDown(engine::Key::Left);  // held by the replay
    Frames(1);
    ASSERT_TRUE(input.IsKeyHeld(engine::Key::Left));
    const SDL_Point hook = ScreenOf(Object("HookButton"));
    for (const SDL_Event& live :
         {events::MouseButton(SDL_MOUSEBUTTONDOWN, hook), events::Key(SDL_KEYDOWN, SDLK_SPACE),
          events::Key(SDL_KEYDOWN, SDLK_ESCAPE), events::Key(SDL_KEYDOWN, SDLK_m),
          events::Finger(SDL_FINGERDOWN, 7, 0.5f, 0.9f)})
        EXPECT_EQ(host_->HandleEvent(live), desktop::HostAction::None);
    EXPECT_EQ(input.PendingEvents(), 0u);
    Frames(1);
    EXPECT_FALSE(HookHeld());
    EXPECT_FALSE(input.WasBackPressed());

    EXPECT_EQ(host_->HandleEvent(events::Window(SDL_WINDOWEVENT_FOCUS_LOST)),
              desktop::HostAction::FocusChanged);
    EXPECT_TRUE(host_->Paused());
    Frames(1);
    EXPECT_TRUE(input.IsKeyHeld(engine::Key::Left));
    EXPECT_EQ(host_->HandleEvent(events::Window(SDL_WINDOWEVENT_RESIZED, 360, 640)),
              desktop::HostAction::Resized);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(host_->HandleEvent(quit), desktop::HostAction::Quit);
}

struct RedrawCase {
    const char* name;
    SDL_Event event;
    desktop::HostAction action;
    bool redraws;
};

class PausedRedrawTest : public ::testing::TestWithParam<RedrawCase> {};

// In the background the window sleeps and draws again only when something changed what it shows.
TEST_P(PausedRedrawTest, OnlyTheWindowsOwnEventsDrawAgain) {
    EXPECT_EQ(desktop::RedrawsThePausedPicture(GetParam().event, GetParam().action), GetParam().redraws);
}

SDL_Event OfType(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

INSTANTIATE_TEST_SUITE_P(
    Events, PausedRedrawTest,
    ::testing::Values(
        RedrawCase{"Exposed", events::Window(SDL_WINDOWEVENT_EXPOSED), desktop::HostAction::None, true},
        RedrawCase{"Resized", events::Window(SDL_WINDOWEVENT_RESIZED, 300, 600), desktop::HostAction::Resized,
                   true},
        RedrawCase{"FocusBack", events::Window(SDL_WINDOWEVENT_FOCUS_GAINED),
                   desktop::HostAction::FocusChanged, true},
        RedrawCase{"RenderTargetsLost", OfType(SDL_RENDER_TARGETS_RESET), desktop::HostAction::None, true},
        RedrawCase{"MouseMovesOver", OfType(SDL_MOUSEMOTION), desktop::HostAction::None, false},
        RedrawCase{"KeyUp", events::Key(SDL_KEYUP, SDLK_a), desktop::HostAction::None, false}),
    [](const ::testing::TestParamInfo<RedrawCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace desktoptest
