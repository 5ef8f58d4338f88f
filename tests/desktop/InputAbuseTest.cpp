// Rough handling of the window in the middle of play: many fingers at once, presses and releases
// outside the window, releases that never come, resizes and focus changes. Whatever happens,
// once the pointers are up (or the window has lost focus) no control may stay held, and the
// next press must work.

#include <vector>

#include "engine/physics/Collider.h"
#include "tests/desktop/DesktopFixture.h"

namespace desktoptest {
namespace {

using namespace events;

class InputAbuseTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        Boot("GamePlay");
        // Into play: the level started and its balls falling.
        Send(Key(SDL_KEYDOWN, SDLK_RETURN));
        Send(Key(SDL_KEYUP, SDLK_RETURN));
        Frames(60);
    }

    bool AtRest(const char* object, const char* rest) {
        engine::Vec3 at = Object(object).transform().localPosition;
        engine::Vec3 home = Object(rest).transform().localPosition;
        return at.x == home.x && at.y == home.y;
    }
    SDL_FPoint Fraction(SDL_Point p) {
        return {static_cast<float>(p.x) / desktop::kDefaultWidth,
                static_cast<float>(p.y) / desktop::kDefaultHeight};
    }
    SDL_FPoint HookAt() { return Fraction(ScreenOf(Object("HookButton"))); }
    SDL_FPoint PushAt() { return Fraction(ScreenOf(Object("PushButton"))); }

    // Both controls let go, the hook and rod back home, and each control still takes a press.
    void ExpectControlsFree() {
        Frames(10);  // the moves home are short tweens
        EXPECT_FALSE(HookHeld());
        EXPECT_FALSE(PushHeld());
        EXPECT_TRUE(AtRest("Hook", "HookOriginal"));
        EXPECT_TRUE(AtRest("PushRod", "PushOriginal"));
        EXPECT_EQ(Engine().Service<engine::InputService>().PointersDown(), 0u);

        SDL_FPoint hook = HookAt();
        Send(Finger(SDL_FINGERDOWN, 500, hook.x, hook.y));
        EXPECT_TRUE(HookHeld());
        Send(Finger(SDL_FINGERUP, 500, hook.x, hook.y));
        EXPECT_FALSE(HookHeld());
        Send(MouseButton(SDL_MOUSEBUTTONDOWN, ScreenOf(Object("PushButton"))));
        EXPECT_TRUE(PushHeld());
        Send(MouseButton(SDL_MOUSEBUTTONUP, ScreenOf(Object("PushButton"))));
        EXPECT_FALSE(PushHeld());
    }
};

TEST_F(InputAbuseTest, TenFingersOnTheControlsAllLetGo) {
    SDL_FPoint hook = HookAt(), push = PushAt();
    const SDL_FPoint spots[] = {hook,         push,         {0.5f, 0.5f}, hook, push,
                                {0.1f, 0.2f}, {0.9f, 0.1f}, hook,         push, {0.5f, 0.95f}};
    for (int i = 0; i < 10; ++i) {
        host_->HandleEvent(Finger(SDL_FINGERDOWN, 40 + i, spots[i].x, spots[i].y));
        if (i % 3 == 0) Frames(1);
    }
    Frames(5);
    EXPECT_TRUE(HookHeld());
    EXPECT_TRUE(PushHeld());
    // They wander, some off the window, and lift in another order than they came down.
    for (int i = 0; i < 10; ++i)
        host_->HandleEvent(Finger(SDL_FINGERMOTION, 40 + i, 1.0f - spots[i].x, -0.3f));
    Frames(3);
    const int order[] = {7, 2, 9, 0, 4, 1, 8, 3, 6, 5};
    for (int i : order) {
        host_->HandleEvent(Finger(SDL_FINGERUP, 40 + i, i % 2 ? 1.4f : -0.4f, 1.2f));
        if (i % 2) Frames(1);
    }
    ExpectControlsFree();
}

struct OutsideCase {
    const char* name;
    SDL_Point mouse;    // where the mouse button comes up, in window points
    SDL_FPoint finger;  // where the finger lifts, as a fraction of the window
};

const OutsideCase kOutside[] = {
    {"AboveLeft", {-40, -300}, {-0.05f, -0.2f}},
    {"BelowRight", {5000, 90000}, {3.0f, 7.0f}},
    {"FarOff", {-2000000000, 2000000000}, {-1e9f, 1e9f}},
};

class ReleaseOutsideTest : public InputAbuseTest, public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(ReleaseOutsideTest, LetsGoOfTheControl) {
    const OutsideCase c = GetParam();
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, ScreenOf(Object("HookButton"))));
    SDL_FPoint push = PushAt();
    Send(Finger(SDL_FINGERDOWN, 9, push.x, push.y));
    ASSERT_TRUE(HookHeld());
    ASSERT_TRUE(PushHeld());
    Send(MouseButton(SDL_MOUSEMOTION, c.mouse));
    Send(MouseButton(SDL_MOUSEBUTTONUP, c.mouse));
    Send(Finger(SDL_FINGERMOTION, 9, c.finger.x, c.finger.y));
    Send(Finger(SDL_FINGERUP, 9, c.finger.x, c.finger.y));
    ExpectControlsFree();
}

// Pressed outside the window (the button held from elsewhere, dragged in): nothing is held, and
// its release changes nothing.
TEST_P(ReleaseOutsideTest, PressesOutsideHoldNothing) {
    const OutsideCase c = GetParam();
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, c.mouse));
    Send(Finger(SDL_FINGERDOWN, 4, c.finger.x, c.finger.y));
    EXPECT_FALSE(HookHeld());
    EXPECT_FALSE(PushHeld());
    Send(MouseButton(SDL_MOUSEMOTION, ScreenOf(Object("HookButton"))));
    Send(MouseButton(SDL_MOUSEBUTTONUP, ScreenOf(Object("HookButton"))));
    Send(Finger(SDL_FINGERUP, 4, c.finger.x, c.finger.y));
    ExpectControlsFree();
}

INSTANTIATE_TEST_SUITE_P(Window, ReleaseOutsideTest, ::testing::ValuesIn(kOutside),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(InputAbuseTest, FingerNeverLiftedIsLetGoWhenFocusGoes) {
    SDL_FPoint hook = HookAt(), push = PushAt();
    Send(Finger(SDL_FINGERDOWN, 11, hook.x, hook.y));
    Send(Finger(SDL_FINGERDOWN, 12, push.x, push.y));
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, ScreenOf(Object("HookButton"))));
    Frames(20);
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Frames(5);
    EXPECT_FALSE(HookHeld());
    EXPECT_FALSE(PushHeld());
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    // Their late releases, after focus came back, find nothing to let go.
    Send(Finger(SDL_FINGERUP, 11, hook.x, hook.y));
    Send(MouseButton(SDL_MOUSEBUTTONUP, ScreenOf(Object("HookButton"))));
    ExpectControlsFree();
}

TEST_F(InputAbuseTest, FingerIdComingDownAgainWithoutItsReleaseTakesTheNewPlace) {
    // The release of finger 3 is lost; the device gives the same id to the next touch.
    SDL_FPoint hook = HookAt(), push = PushAt();
    Send(Finger(SDL_FINGERDOWN, 3, hook.x, hook.y));
    ASSERT_TRUE(HookHeld());
    Send(Finger(SDL_FINGERDOWN, 3, push.x, push.y));
    Frames(5);
    EXPECT_FALSE(HookHeld());
    EXPECT_TRUE(PushHeld());
    Send(Finger(SDL_FINGERUP, 3, push.x, push.y));
    // Releases and moves of fingers never seen going down are ignored.
    Send(Finger(SDL_FINGERMOTION, 77, hook.x, hook.y));
    Send(Finger(SDL_FINGERUP, 77, hook.x, hook.y));
    Send(MouseButton(SDL_MOUSEBUTTONUP, ScreenOf(Object("PushButton"))));
    ExpectControlsFree();
}

TEST_F(InputAbuseTest, ResizesAndFocusChangesWhileHolding) {
    SDL_FPoint hook = HookAt(), push = PushAt();
    Send(Finger(SDL_FINGERDOWN, 21, hook.x, hook.y));
    Send(Finger(SDL_FINGERDOWN, 22, push.x, push.y));
    struct Size {
        engine::Vec2 points, pixels;
    };
    const Size sizes[] = {{{360, 640}, {720, 1280}}, {{1920, 300}, {1920, 300}}, {{1, 1}, {1, 1}},
                          {{0, 0}, {0, 0}},          {{-5, 20}, {20, -5}},       {{720, 1280}, {720, 1280}}};
    for (const Size& s : sizes) {
        host_->SetWindowSize(s.points, s.pixels);
        host_->HandleEvent(
            Window(SDL_WINDOWEVENT_SIZE_CHANGED, static_cast<int>(s.pixels.x), static_cast<int>(s.pixels.y)));
        Send(Finger(SDL_FINGERMOTION, 21, 0.3f, 0.7f));
        Send(Window(SDL_WINDOWEVENT_RESIZED, static_cast<int>(s.points.x), static_cast<int>(s.points.y)));
        Frames(3);
    }
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));  // a stray gain changes nothing held
    EXPECT_TRUE(PushHeld());
    Send(Finger(SDL_FINGERUP, 21, 0.3f, 0.7f));
    Send(Finger(SDL_FINGERUP, 22, push.x, push.y));
    // Focus lost and found in the middle of new presses, then minimised and back.
    Send(Finger(SDL_FINGERDOWN, 23, hook.x, hook.y));
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Send(Finger(SDL_FINGERDOWN, 24, push.x, push.y));  // a touch on an unfocused window
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));
    Send(Window(SDL_WINDOWEVENT_RESTORED));
    Frames(30);
    EXPECT_FALSE(host_->Paused());
    ExpectControlsFree();
}

}  // namespace
}  // namespace desktoptest
