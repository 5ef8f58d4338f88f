/*
 * Checks how a camera view fits a field 5.625 wide and 10 high onto a screen, and which camera the
 * service picks as the main one. The parameterised tests share one table of screens and safe
 * insets, so a new row runs through the viewport, corner and round-trip checks alike. The
 * remaining tests cover the direction of y, screens with no room, and the choice among several
 * cameras.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

struct LetterboxCase {
    const char* name;
    Vec2 screen;
    Viewport viewport;
    Insets safe{};  // a phone's notch and home bar
};

class LetterboxTest : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxTest, TheWholeFieldFitsTheScreenCentred) {
    CameraView view;
    view.safe = GetParam().safe;
    EXPECT_EQ(view.ViewportFor(GetParam().screen), GetParam().viewport);
}

TEST_P(LetterboxTest, CornersOfTheFieldAreCornersOfTheViewport) {
    CameraView view;
    view.safe = GetParam().safe;
    view.position = {1, -2, -10};
    const Viewport v = GetParam().viewport;
    // Half the height is 5 and half the width 5 * 9 / 16 = 2.8125. The camera sits off the origin,
    // so a mapping that ignored its position would miss these corners.
    Vec3 topLeft = view.WorldToScreen({1 - 2.8125f, -2 + 5, 0}, GetParam().screen);
    Vec3 bottomRight = view.WorldToScreen({1 + 2.8125f, -2 - 5, 0}, GetParam().screen);
    EXPECT_NEAR(topLeft.x, v.x, 1e-3);
    EXPECT_NEAR(topLeft.y, v.y, 1e-3);
    EXPECT_NEAR(bottomRight.x, v.x + v.width, 1e-3);
    EXPECT_NEAR(bottomRight.y, v.y + v.height, 1e-3);
}

TEST_P(LetterboxTest, WorldToScreenAndBackIsTheSamePoint) {
    CameraView view;
    view.safe = GetParam().safe;
    view.position = {0.5f, 3, -10};
    // The last point lies outside the field, so neither direction may clamp to the viewport.
    for (Vec3 p : {Vec3{0, 0, 100}, Vec3{-2.8f, 4.9f, 100}, Vec3{2.5f, -4.5f, 0}, Vec3{-6, 9, 0}}) {
        Vec3 screen = view.WorldToScreen(p, GetParam().screen);
        Vec3 back = view.ScreenToWorld(screen, GetParam().screen);
        EXPECT_NEAR(back.x, p.x, 1e-4);
        EXPECT_NEAR(back.y, p.y, 1e-4);
        EXPECT_NEAR(back.z, p.z, 1e-4);
        EXPECT_NEAR(screen.z, p.z + 10, 1e-4);  // distance in front of the camera
    }
}

// The field is centred on the full screen and moved only as far as an inset demands: with a left
// inset of 120, 696 - 120 leaves 576 across, hence 1024 high, and x goes from the centred 60 to
// 120. Row names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Screens, LetterboxTest,
    ::testing::Values(
        LetterboxCase{"Phone720", {720, 1280}, {0, 0, 720, 1280}},
        LetterboxCase{"Reference1080", {1080, 1920}, {0, 0, 1080, 1920}},
        LetterboxCase{"WideWindow", {1920, 1080}, {656.25f, 0, 607.5f, 1080}},
        LetterboxCase{"TallPhone", {1080, 2400}, {0, 240, 1080, 1920}},
        // Insets that lie in the bars change nothing.
        LetterboxCase{"TallPhoneNotchInTheBars", {1080, 2400}, {0, 240, 1080, 1920}, {120, 0, 90, 0}},
        // The field shrinks and moves off a notch that would cover its top.
        LetterboxCase{"NotchOverTheField", {1080, 1920}, {45, 128, 990, 1760}, {128, 0, 32, 0}},
        LetterboxCase{"NotchAtTheLeftSideways", {696, 1080}, {120, 28, 576, 1024}, {0, 0, 0, 120}}),
    [](const ::testing::TestParamInfo<LetterboxCase>& p) { return std::string(p.param.name); });

TEST(Camera, ScreenYGrowsDownwards) {
    CameraView view;
    Vec3 top = view.ScreenToWorld({360, 0, 0}, {720, 1280});
    Vec3 bottom = view.ScreenToWorld({360, 1280, 0}, {720, 1280});
    EXPECT_FLOAT_EQ(top.y, 5);
    EXPECT_FLOAT_EQ(bottom.y, -5);
    EXPECT_FLOAT_EQ(top.z, -10);  // screen depth 0 is the camera's own plane
}

TEST(Camera, AScreenWithoutAreaGivesTheCameraCentre) {
    CameraView view;
    view.position = {1, 2, -10};
    EXPECT_TRUE(view.ViewportFor({0, 0}).Empty());
    // 700 + 700 exceeds the height of 1280.
    view.safe = {700, 0, 700, 0};  // insets that leave no room
    EXPECT_TRUE(view.ViewportFor({720, 1280}).Empty());
    Vec3 world = view.ScreenToWorld({100, 100, 0}, {0, 0});
    EXPECT_EQ(world, (Vec3{1, 2, -10}));
}

TEST(Camera, TheMainCameraIsTheFirstShownEnabledOne) {
    Engine engine(EngineOptions{"/tmp/hookfall-camera-test", 1});
    CameraService& cameras = engine.Service<CameraService>();
    EXPECT_EQ(cameras.Main(), nullptr);
    // With no camera the view falls back to a default position.
    EXPECT_EQ(cameras.MainView().position, (Vec3{0, 0, -10}));

    GameObject& hidden = engine.Objects().Create("hidden");
    hidden.AddComponent<Camera>();
    hidden.SetActive(false);
    GameObject& off = engine.Objects().Create("off");
    off.AddComponent<Camera>().enabled = false;
    GameObject& main = engine.Objects().Create("main");
    main.transform().localPosition = {0, 1, -10};
    Camera& camera = main.AddComponent<Camera>();
    EXPECT_EQ(cameras.Main(), &camera);
    EXPECT_EQ(cameras.MainView().position, (Vec3{0, 1, -10}));

    // Created before the others, this one takes over as soon as it is shown.
    hidden.SetActive(true);
    EXPECT_EQ(cameras.Main(), hidden.GetComponent<Camera>());
    engine.Objects().DestroyImmediate(hidden);
    EXPECT_EQ(cameras.Main(), &camera);
}

}  // namespace
