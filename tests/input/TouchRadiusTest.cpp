// Taps beside a touch target: within the touch radius the nearest target takes the tap, so a
// finger reaches a small, fast ball; other colliders still need a tap on them.

#include <gtest/gtest.h>

#include <ostream>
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

using namespace engine;

namespace {

constexpr std::int64_t kFrame = 16667;

struct TapRecorder : Cloneable<TapRecorder, Behaviour> {
    std::vector<std::string>* taps = nullptr;
    void OnMouseDown() override { taps->push_back(Owner().name + ":down"); }
    void OnMouseUp() override { taps->push_back(Owner().name + ":up"); }
};

class TouchRadiusTest : public ::testing::Test {
protected:
    TouchRadiusTest() : engine(EngineOptions{"/tmp/hookfall-touch-test", 3}) {
        GameObject& cameraObject = engine.Objects().Create("Main Camera");
        cameraObject.transform().localPosition = {0, 0, -10};
        cameraObject.AddComponent<Camera>();
    }

    // A ball of the given world radius at the point.
    GameObject& Ball(const std::string& name, Vec2 at, float radius, bool touchTarget = true, float z = 100) {
        GameObject& object = engine.Objects().Create(name);
        object.transform().localPosition = {at.x, at.y, z};
        object.AddComponent<SphereCollider>(radius).SetTouchTarget(touchTarget);
        object.AddComponent<TapRecorder>().taps = &taps;
        return object;
    }

    // A tap as a host sends it: screen pixels through the main camera.
    void TapScreen(Vec2 world) {
        const Vec2 screen = input().WorldToScreen(world);
        input().PointerDown(1, screen);
        input().PointerUp(1, screen);
        engine.RunFrame(kFrame);
    }

    InputService& input() { return engine.Service<InputService>(); }

    Engine engine;
    std::vector<std::string> taps;
};

// The view is 10 world units high (1280 view px), so the radius is 44 px = 0.34375 units.
TEST_F(TouchRadiusTest, TheRadiusIsHalfAThumbOfTheViewInWorldUnits) {
    EXPECT_NEAR(input().TouchRadius(), 10.0f * 44.0f / 1280.0f, 1e-6f);
    engine.Objects().Find("Main Camera")->GetComponent<Camera>()->orthographicSize = 10;
    EXPECT_NEAR(input().TouchRadius(), 20.0f * 44.0f / 1280.0f, 1e-6f);
}

struct BesideCase {
    std::string name;
    float gap;  // from the ball's edge to the tap, in units of the touch radius
    bool touchTarget;
    bool taken;
};

std::ostream& operator<<(std::ostream& os, const BesideCase& c) {
    return os << c.name;
}

class TouchRadiusBesideTest : public TouchRadiusTest, public ::testing::WithParamInterface<BesideCase> {};

TEST_P(TouchRadiusBesideTest, ATapBesideABallGoesToItOnlyWithinTheRadius) {
    const BesideCase& c = GetParam();
    Ball("ball", {0.5f, 1.0f}, 0.15f, c.touchTarget);
    const float gap = c.gap * input().TouchRadius();
    TapScreen({0.5f + 0.15f + gap, 1.0f});
    if (c.taken)
        EXPECT_EQ(taps, (std::vector<std::string>{"ball:down", "ball:up"}));
    else
        EXPECT_TRUE(taps.empty()) << taps.front();
}

INSTANTIATE_TEST_SUITE_P(Cases, TouchRadiusBesideTest,
                         ::testing::Values(BesideCase{"OnItsEdge", 0.0f, true, true},
                                           BesideCase{"HalfARadiusAway", 0.5f, true, true},
                                           BesideCase{"JustInside", 0.95f, true, true},
                                           BesideCase{"JustOutside", 1.05f, true, false},
                                           BesideCase{"FarAway", 4.0f, true, false},
                                           BesideCase{"NotATouchTarget", 0.5f, false, false}),
                         [](const auto& p) { return p.param.name; });

struct TwoBallsCase {
    std::string name;
    float tapX;
    std::string taker;
};

std::ostream& operator<<(std::ostream& os, const TwoBallsCase& c) {
    return os << c.name;
}

class TouchRadiusTwoBallsTest : public TouchRadiusTest, public ::testing::WithParamInterface<TwoBallsCase> {};

// Edges at x = -0.1 (left ball, small) and x = 0.3 (right ball, large): the nearer edge wins,
// whatever the size or the order the balls were made in.
TEST_P(TouchRadiusTwoBallsTest, TheNearerBallTakesTheTap) {
    const TwoBallsCase& c = GetParam();
    Ball("left", {-0.25f, 0}, 0.15f);
    Ball("right", {0.8f, 0}, 0.5f);
    TapScreen({c.tapX, 0});
    EXPECT_EQ(taps, (std::vector<std::string>{c.taker + ":down", c.taker + ":up"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, TouchRadiusTwoBallsTest,
                         ::testing::Values(TwoBallsCase{"NearerTheSmallLeft", 0.05f, "left"},
                                           TwoBallsCase{"NearerTheLargeRight", 0.15f, "right"},
                                           TwoBallsCase{"OnTheLeft", -0.25f, "left"}),
                         [](const auto& p) { return p.param.name; });

TEST_F(TouchRadiusTest, OverlappingBallsUnderTheTapGoToTheTopmost) {
    Ball("behind", {0, 0}, 0.3f, true, 101);
    Ball("front", {0.1f, 0}, 0.3f, true, 99);
    TapScreen({0.05f, 0});
    EXPECT_EQ(taps, (std::vector<std::string>{"front:down", "front:up"}));
}

// The gun's tap surface covers the field behind the balls: beside a ball the ball takes the
// tap, elsewhere the surface still does.
TEST_F(TouchRadiusTest, ATapSurfaceBehindTakesWhatNoBallIsNear) {
    GameObject& surface = engine.Objects().Create("surface");
    surface.transform().localPosition = {0, 0, 100.5f};
    surface.AddComponent<BoxCollider>(Vec2{5.6f, 10}).SetTapsOnly(true);
    surface.AddComponent<TapRecorder>().taps = &taps;
    Ball("ball", {0, 0}, 0.15f);

    TapScreen({0.3f, 0});
    TapScreen({1.5f, 0});
    EXPECT_EQ(taps, (std::vector<std::string>{"ball:down", "ball:up", "surface:down", "surface:up"}));
}

TEST_F(TouchRadiusTest, AControlUnderTheTapTakesItBeforeANearBall) {
    GameObject* canvas = &CreateCanvas(engine);
    GameObject& control = engine.Objects().Create("control", canvas);
    control.transform().localPosition = {0, 0, 0};
    control.AddComponent<Image>().size = {200, 200};
    int clicks = 0;
    control.AddComponent<Button>().onClick.Add([&clicks] { ++clicks; });
    const Vec2 controlAt = control.transform().Position().XY();
    Ball("ball", {controlAt.x + 0.3f, controlAt.y}, 0.15f);

    TapScreen(controlAt);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(taps.empty()) << taps.front();
}

TEST_F(TouchRadiusTest, AHiddenOrSwitchedOffBallTakesNoTapBesideIt) {
    GameObject& hidden = Ball("hidden", {0, 0}, 0.15f);
    hidden.SetActive(false);
    GameObject& off = Ball("off", {1, 0}, 0.15f);
    off.GetComponent<SphereCollider>()->SetEnabled(false);
    TapScreen({0.25f, 0});
    TapScreen({1.25f, 0});
    EXPECT_TRUE(taps.empty()) << taps.front();
}

}  // namespace
