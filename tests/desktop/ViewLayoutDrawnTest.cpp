// The rectangles the state dump and the layout sweep read are where the drawer really puts
// things: each text's ink as drawn on every screen the sweep checks, and the boxes of controls.

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "app/desktop/Offscreen.h"
#include "app/host/StateDump.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/ViewLayout.h"
#include "tests/desktop/DrawnLayout.h"
#include "tests/layout/LayoutScreens.h"
#include "tests/support/TempFolder.h"

namespace desktoptest {
namespace {

// Each scene name listed at the end of this suite becomes one run of the test, and the name goes
// straight to Boot.
class ViewLayoutDrawnTest : public LayoutTest, public ::testing::WithParamInterface<const char*> {};

// Pixels of rounding between the drawer's own font measure and the shared metrics.
constexpr float kSlack = 3;

TEST_P(ViewLayoutDrawnTest, TextInkAndControlBoxesMatchTheDrawing) {
    Boot(GetParam(), 10);
    Draw();
    // The two sides are worked out apart: DrawnTexts holds what the draw above put down, while
    // LayOut computes from the engine's objects alone. No frame runs in between, so both describe
    // the same moment.
    const engine::CameraView view = engine::DesignView(Engine());
    int compared = 0;
    for (const auto& d : host_->Drawer().DrawnTexts()) {
        std::optional<engine::LaidOut> laid =
            engine::LayOut(view, d.text->Owner(), engine::FreeView(Engine()));
        // The rectangle is dereferenced on the next line, so a text without a layout has to end
        // the test here.
        ASSERT_TRUE(laid.has_value()) << d.content;
        const engine::ViewRect& r = laid->rect;
        const std::string what = "\"" + d.content + "\" drawn at " + Describe(d.ink) + ", laid out at " + r.Describe();
        EXPECT_TRUE(laid->shown) << what;
        EXPECT_NEAR(r.left, d.ink.x, kSlack) << what;
        // The layout holds edges and the ink holds a corner with a size, so right and bottom are
        // compared with sums. Ink at x 100 and 50 wide agrees with a right edge from 147 to 153.
        EXPECT_NEAR(r.right, d.ink.x + d.ink.w, kSlack) << what;
        EXPECT_NEAR(r.top, d.ink.y, kSlack) << what;
        EXPECT_NEAR(r.bottom, d.ink.y + d.ink.h, kSlack) << what;
        ++compared;
    }
    // Without this a scene that drew nothing would pass, since the loop would compare nothing.
    EXPECT_GT(compared, 2);
    // Controls: the shared box is the one the drawer's own placement gives.
    Engine().Objects().ForEachObject([&](const engine::GameObject& object) {
        const auto* face = object.GetComponent<engine::Image>();
        if (!object.ActiveInHierarchy() || !object.GetComponent<engine::Button>() || !face) return;
        // Both boxes below are given the plain face size, so only controls that add no sideways
        // scale of their own are compared. Under a parent at 0.5, a control at 1 gives 0.5 and
        // stays, while one at 1.2 gives 0.6 and is left out. The control must have a parent.
        if (object.transform().LossyScale().x != object.transform().Parent()->LossyScale().x) return;
        const desktop::ScreenRect box = BoxOf(object, face->size);
        const engine::ViewRect r = engine::BoxInView(view, object, face->size);
        // The margin is tighter than kSlack because no font measuring enters into a control's box.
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

namespace layouttest {
// GoogleTest finds this by argument-dependent lookup, so it must stay in Screen's own namespace.
// Failed runs then show the screen's name instead of the raw bytes of the parameter.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}
}  // namespace layouttest

namespace desktoptest {
namespace {

// Every text the drawer draws, on every screen the layout sweep checks, lies where the state
// dump puts it (its rectangle and size), and every text the dump says is shown is drawn.
class EveryScreenDrawnTest : public ::testing::TestWithParam<layouttest::Screen> {
protected:
    void SetUp() override {
        UseDummyDrivers();
        folder_ = testsupport::FreshTestFolder("hookfall-drawn-");
    }
    // The run, target and drawer are locals of the test body, so they are already gone when the
    // folder is deleted.
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

// Climbs from the parent to the root, putting each name in front: a label in a panel on a canvas
// gives "canvas/panel/label". The result is a lookup key for the dump's own paths, so both must be
// spelled alike.
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name;
    for (const engine::Transform* t = object.transform().Parent(); t; t = t->Parent())
        path = t->Owner().name + "/" + path;
    return path;
}

// Checks both ways: first each drawn text must find an entry in the dump, then each shown entry
// with words must have been found by a drawn text.
TEST_P(EveryScreenDrawnTest, EveryDrawnTextIsWhereTheDumpPutsIt) {
    const layouttest::Screen& screen = GetParam();
    layouttest::ScreenRun run(folder_, 7);
    ASSERT_TRUE(run.Boot(screen.scene, screen.save)) << screen.scene;
    ASSERT_TRUE(screen.open(run)) << screen.name << ": the screen was not reached";
    desktop::OffscreenTarget target(desktop::kDefaultWidth, desktop::kDefaultHeight);
    ASSERT_TRUE(target.Ok()) << SDL_GetError();
    // The drawer uses the target's renderer, so it is declared after it and destroyed before it.
    desktop::SceneDrawer drawer(target.Renderer(), SharedAtlas());
    ASSERT_TRUE(drawer.Draw(run.Engine()));
    const engine::Json dump = host::BuildStateDump(run.Engine());

    // Objects with the same name under one parent share a path, hence a multimap. The pointers
    // lead into the dump, which has to stay alive and unchanged while they are used.
    std::multimap<std::string, const engine::Json*> texts;  // shown texts by path
    for (const engine::Json& entry : dump["objects"])
        if (entry.contains("text") && entry.contains("rect") && entry["shown"].get<bool>())
            texts.emplace(entry["path"].get<std::string>(), &entry);
    // The dump's rectangle is left, top, right, bottom. With [10, 20, 110, 50], ink at 12, 20
    // sized 100 by 30 is 2 off on the left and right and passes; moved to x 14 it is 4 off and
    // fails.
    auto near = [](const engine::Json& rect, const desktop::ScreenRect& ink) {
        const float l = rect[0].get<float>(), t = rect[1].get<float>(), r = rect[2].get<float>(),
                    b = rect[3].get<float>();
        return std::fabs(l - ink.x) <= kSlack && std::fabs(t - ink.y) <= kSlack &&
               std::fabs(r - (ink.x + ink.w)) <= kSlack && std::fabs(b - (ink.y + ink.h)) <= kSlack;
    };
    // Entries are remembered by address, so two with equal path and words still count separately.
    std::set<const engine::Json*> drawn;
    for (const auto& d : drawer.DrawnTexts()) {
        const std::string path = PathOf(d.text->Owner());
        const auto [from, to] = texts.equal_range(path);
        const engine::Json* match = nullptr;
        // A shared path is settled by content and place together, and the first entry that fits
        // both is taken.
        for (auto it = from; it != to && !match; ++it)
            if (it->second->at("text") == d.content && near(it->second->at("rect"), d.ink))
                match = it->second;
        std::string dumped;
        for (auto it = from; it != to; ++it) dumped += " " + it->second->at("rect").dump();
        EXPECT_NE(match, nullptr) << screen.name << ": \"" << d.content << "\" (" << path << ") drawn at "
                                  << Describe(d.ink) << ", dumped at"
                                  << (dumped.empty() ? " nothing" : dumped);
        if (match) drawn.insert(match);
    }
    // Texts under the overlay need not be drawn, so only the second check is dropped; the first
    // has already run.
    if (drawer.Ads().overlay) return;  // a full-screen ad covers the game whole
    for (const auto& [path, entry] : texts) {
        if (entry->at("text").get<std::string>().empty()) continue;
        EXPECT_TRUE(drawn.count(entry))
            << screen.name << ": " << path << " \"" << entry->at("text").get<std::string>()
            << "\" is shown in the dump at " << entry->at("rect").dump() << " but was not drawn there";
    }
}

// The name becomes part of the test's name, so each screen needs a unique one that GoogleTest
// accepts.
INSTANTIATE_TEST_SUITE_P(EveryScreen, EveryScreenDrawnTest, ::testing::ValuesIn(layouttest::Screens()),
                         [](const ::testing::TestParamInfo<layouttest::Screen>& param) {
                             return param.param.name;
                         });

}  // namespace
}  // namespace desktoptest
