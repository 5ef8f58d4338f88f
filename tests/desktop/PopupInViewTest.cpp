// A resize's coin pop-up rises above the ball; over a ball near the top edge it must still be
// drawn inside the view, clear of the advertising banner.

#include <ostream>
#include <string>

#include "app/host/StateDump.h"
#include "engine/ui/Text.h"
#include "game/field/BallWork.h"
#include "game/state/SaveData.h"
#include "tests/desktop/DrawnLayout.h"

namespace desktoptest {
namespace {

class PopupInViewTest : public LayoutTest {
protected:
    // The view's part that no banner covers.
    desktop::ScreenRect Free() {
        desktop::ScreenRect free = View();
        for (const auto& b : host_->Drawer().Ads().banners) {
            if (b.rect.y <= free.y + 1) {
                const float bottom = free.y + free.h;
                free.y = b.rect.y + b.rect.h;
                free.h = bottom - free.y;
            } else if (b.rect.y + b.rect.h >= free.y + free.h - 1) {
                free.h = b.rect.y - free.y;
            }
        }
        return free;
    }

    void ResizeAt(engine::Vec3 at) {
        engine::GameObject& small = AnyObject("SmallBall");
        small.SetActive(true);
        small.transform().localPosition = at;
        game::SaveData::Instance.Coins = 500;
        auto* work = small.GetComponent<game::BallWork>();
        ASSERT_NE(work, nullptr);
        work->OnMouseDown();
        ASSERT_TRUE(Object("CoinPopup").ActiveInHierarchy());
    }
};

struct Place {
    const char* name;
    engine::Vec3 at;  // of the ball, in world units
};

void PrintTo(const Place& place, std::ostream* out) {
    *out << place.name;
}

class PopupPlaceTest : public PopupInViewTest, public ::testing::WithParamInterface<Place> {};

TEST_P(PopupPlaceTest, CoinPopupIsDrawnInsideTheFreeView) {
    Boot("GamePlay");
    ResizeAt(GetParam().at);
    Draw();
    auto* text = Object("CoinPopupText").GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "-50");
    const auto* drawn = Drawn(*text);
    ASSERT_NE(drawn, nullptr);
    const desktop::ScreenRect free = Free();
    EXPECT_TRUE(Inside(drawn->ink, free)) << "ink " << Describe(drawn->ink) << " free " << Describe(free);
    ASSERT_GT(drawn->icon.w, 0);
    EXPECT_TRUE(Inside(drawn->icon, free)) << "icon " << Describe(drawn->icon) << " free " << Describe(free);
    // The state dump puts it where it is drawn (kept clear of the banner there too).
    const engine::Json dump = host::BuildStateDump(Engine());
    const engine::Json* entry = nullptr;
    for (const engine::Json& o : dump["objects"])
        if (o["name"] == "CoinPopupText") entry = &o;
    ASSERT_NE(entry, nullptr);
    const engine::Json& rect = entry->at("rect");
    EXPECT_NEAR(rect[0].get<float>(), drawn->ink.x, 3) << rect.dump() << " drawn " << Describe(drawn->ink);
    EXPECT_NEAR(rect[1].get<float>(), drawn->ink.y, 3) << rect.dump() << " drawn " << Describe(drawn->ink);
    EXPECT_NEAR(rect[3].get<float>(), drawn->ink.y + drawn->ink.h, 3) << rect.dump();
}

// A ball in the middle keeps its pop-up right above it: only what would leave the view moves.
TEST_F(PopupInViewTest, PopupInTheMiddleStaysAboveItsBall) {
    Boot("GamePlay");
    ResizeAt({0, 0, 100});
    Draw();
    const auto* drawn = Drawn(*Object("CoinPopupText").GetComponent<engine::Text>());
    ASSERT_NE(drawn, nullptr);
    SDL_Point popup = ScreenOf(Object("CoinPopup"));
    EXPECT_NEAR(drawn->ink.y + drawn->ink.h / 2, static_cast<float>(popup.y), 2.0f);
    EXPECT_NEAR(drawn->ink.x + drawn->ink.w / 2, static_cast<float>(popup.x), 2.0f);
}

constexpr Place kPlaces[] = {
    {"TopSpawn", {1.2f, 4.4f, 100}},
    {"TopLeftEdge", {-2.7f, 4.6f, 100}},
    {"TopRightEdge", {2.7f, 4.6f, 100}},
    {"BottomEdge", {0, -5.6f, 100}},
};

INSTANTIATE_TEST_SUITE_P(NearTheEdges, PopupPlaceTest, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<Place>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace desktoptest
