// The rectangles the state dump and the layout sweep read are where the drawer really puts
// things: each text's ink as drawn, and the boxes of controls, on every main screen.

#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/ViewLayout.h"
#include "tests/desktop/DrawnLayout.h"

namespace desktoptest {
namespace {

class ViewLayoutDrawnTest : public LayoutTest, public ::testing::WithParamInterface<const char*> {};

// Pixels of rounding between the drawer's own font measure and the shared metrics.
constexpr float kSlack = 3;

TEST_P(ViewLayoutDrawnTest, TextInkAndControlBoxesMatchTheDrawing) {
    Boot(GetParam(), 10);
    Draw();
    const engine::CameraView view = engine::DesignView(Engine());
    int compared = 0;
    for (const auto& d : host_->Drawer().DrawnTexts()) {
        std::optional<engine::LaidOut> laid = engine::LayOut(view, d.text->Owner());
        ASSERT_TRUE(laid.has_value()) << d.content;
        const engine::ViewRect& r = laid->rect;
        const std::string what = "\"" + d.content + "\" drawn at " + Describe(d.ink) + ", laid out at " + r.Describe();
        EXPECT_TRUE(laid->shown) << what;
        EXPECT_NEAR(r.left, d.ink.x, kSlack) << what;
        EXPECT_NEAR(r.right, d.ink.x + d.ink.w, kSlack) << what;
        EXPECT_NEAR(r.top, d.ink.y, kSlack) << what;
        EXPECT_NEAR(r.bottom, d.ink.y + d.ink.h, kSlack) << what;
        ++compared;
    }
    EXPECT_GT(compared, 2);
    // Controls: the shared box is the one the drawer's own placement gives.
    Engine().Objects().ForEachObject([&](const engine::GameObject& object) {
        const auto* face = object.GetComponent<engine::Image>();
        if (!object.ActiveInHierarchy() || !object.GetComponent<engine::Button>() || !face) return;
        if (object.transform().LossyScale().x != object.transform().Parent()->LossyScale().x) return;
        const desktop::ScreenRect box = BoxOf(object, face->size);
        const engine::ViewRect r = engine::BoxInView(view, object, face->size);
        EXPECT_NEAR(r.left, box.x, 1.5f) << object.name;
        EXPECT_NEAR(r.top, box.y, 1.5f) << object.name;
        EXPECT_NEAR(r.Width(), box.w, 1.5f) << object.name;
    });
}

INSTANTIATE_TEST_SUITE_P(MainScreens, ViewLayoutDrawnTest,
                         ::testing::Values("MainMenu", "PlayerSelection", "GamePlay", "Tutorial"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

}  // namespace
}  // namespace desktoptest
