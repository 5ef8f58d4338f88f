// The play screen's layout as drawn: what waits above the field stays out of sight, and the
// banners and panels that can show together neither cover one another nor overflow.

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/ParkingPlaces.h"
#include "tests/desktop/DrawnLayout.h"

namespace desktoptest {
namespace {

class PlayLayoutTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        Boot("GamePlay");
    }

    std::vector<Uint32> Frame() {
        Draw();
        std::vector<Uint32> pixels;
        pixels.reserve(static_cast<std::size_t>(desktop::kDefaultWidth) * desktop::kDefaultHeight);
        for (int y = 0; y < desktop::kDefaultHeight; ++y)
            for (int x = 0; x < desktop::kDefaultWidth; ++x) pixels.push_back(target_->Pixel(x, y));
        return pixels;
    }

    // The places named `prefix`0..8, as the builder made them.
    std::vector<engine::Vec3> Places(const std::string& prefix) {
        std::vector<engine::Vec3> places;
        for (int i = 0; i < 9; ++i)
            places.push_back(AnyObject(prefix + std::to_string(i)).transform().Position());
        return places;
    }

    // The text's banner ribbon, as the drawer paints it around the text's box.
    desktop::ScreenRect Ribbon(const std::string& name) {
        const auto* text = AnyObject(name).GetComponent<engine::Text>();
        if (!text) {
            ADD_FAILURE() << name << " has no text";
            return {};
        }
        return BoxOf(text->Owner(), {text->size.x, text->size.y * 1.15f});
    }
    desktop::ScreenRect Panel(const std::string& name) {
        const auto* image = AnyObject(name).GetComponent<engine::Image>();
        if (!image) {
            ADD_FAILURE() << name << " has no image";
            return {};
        }
        return BoxOf(image->Owner(), image->size);
    }
};

// What waits out of play above the field (the small ball before its levels, the special ball,
// the hazards' templates) is hidden: the frame is the same as without it. The balls' re-entry
// and drop places and the main ball's wait are in sight instead, so that a fall is seen whole
// (tests/play/FieldInSightTest).
TEST_F(PlayLayoutTest, WhatWaitsAboveTheFieldIsOutOfSight) {
    struct Waiting {
        const char* object;
        std::vector<engine::Vec3> places;
    };
    std::vector<Waiting> cases = {
        {"SmallBall", {game::parking::kSmallBall}}, {"SpecialBall", Places("SpecialWait")},
        {"Stone", {game::parking::kStone}},         {"FireBall", {game::parking::kFireBall}},
        {"SawBall", {game::parking::kSawBall}},
    };
    for (const char* name : {"Ball", "SmallBall", "SpecialBall", "Stone", "FireBall", "SawBall"})
        AnyObject(name).SetActive(false);
    const std::vector<Uint32> empty = Frame();
    for (const Waiting& w : cases) {
        engine::GameObject& object = AnyObject(w.object);
        for (engine::Vec3 at : w.places) {
            object.transform().SetPosition(at);
            object.SetActive(true);
            const std::vector<Uint32> shown = Frame();
            object.SetActive(false);
            int differing = 0;
            for (std::size_t i = 0; i < shown.size(); ++i)
                if (shown[i] != empty[i]) ++differing;
            EXPECT_EQ(differing, 0) << w.object << " at (" << at.x << ", " << at.y << ") shows";
        }
    }
}

// The hazard banner, the purchase banner, the coins warning and either panel may show at once
// (a wave or a purchase just before a level ends): none covers another, the heads-up bars or
// the resting hook's arm row, and every text stays inside its ribbon or panel.
TEST_F(PlayLayoutTest, BannersAndPanelsDoNotCoverOneAnother) {
    const std::vector<std::pair<std::string, std::string>> banners = {
        {"HookWarning", "SAVE HOOK FROM SAWFISHBALL"},
        {"UpgradePurchase", "PURCHASE SUCCESSFULL LEVEL 888"},
        {"Warning", "NOT ENOUGH COINS"},
    };
    for (const auto& [name, text] : banners) {
        AnyObject(name).SetActive(true);
        AnyObject(name).GetComponent<engine::Text>()->text = text;
    }
    for (const char* panel : {"StartGame", "LevelUp"}) {
        SCOPED_TRACE(panel);
        AnyObject("StartGame").SetActive(std::string(panel) == "StartGame");
        AnyObject("LevelUp").SetActive(std::string(panel) == "LevelUp");
        std::vector<std::pair<std::string, desktop::ScreenRect>> shown;
        for (const auto& banner : banners) shown.push_back({banner.first, Ribbon(banner.first)});
        shown.push_back({panel, Panel(panel)});
        shown.push_back({"HealthBar", BoxOf(AnyObject("HealthBar"), {640 + 24 * 0.6f, 24 * 1.6f})});
        shown.push_back({"BallShowText", BoxOf(AnyObject("BallShowText"), {160, 60})});
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(Overlap(shown[i].second, shown[j].second))
                    << shown[i].first << " " << Describe(shown[i].second) << " covers " << shown[j].first
                    << " " << Describe(shown[j].second);

        Draw();
        for (const auto& banner : banners) {
            const auto* drawn = Drawn(*AnyObject(banner.first).GetComponent<engine::Text>());
            ASSERT_NE(drawn, nullptr);
            // Between the ribbon's notches, which cut a third of its height into each end.
            desktop::ScreenRect inner = Ribbon(banner.first);
            inner.x += inner.h * 0.35f;
            inner.w -= inner.h * 0.7f;
            EXPECT_TRUE(Inside(drawn->ink, inner))
                << banner.first << " ink " << Describe(drawn->ink) << " ribbon " << Describe(inner);
        }
        const desktop::ScreenRect box = Panel(panel);
        const engine::Transform& panelTransform = AnyObject(panel).transform();
        for (const auto& d : host_->Drawer().DrawnTexts()) {
            bool inPanel = false;
            for (const engine::Transform* t = d.text->Owner().transform().Parent(); t; t = t->Parent())
                inPanel = inPanel || t == &panelTransform;
            if (inPanel) {
                EXPECT_TRUE(Inside(d.ink, box))
                    << d.content << " " << Describe(d.ink) << " leaves " << Describe(box);
            }
        }
    }
}

// The crack grows with every hit (its scale is the saved damage size, 1.2 after the fifth) and
// stays on the hook's head even then.
TEST_F(PlayLayoutTest, TheLargestCrackStaysOnTheHooksHead) {
    engine::GameObject& crack = AnyObject("Crack");
    const auto* crackImage = crack.GetComponent<engine::Image>();
    const auto* head = AnyObject("HookRound").GetComponent<engine::Image>();
    ASSERT_NE(crackImage, nullptr);
    ASSERT_NE(head, nullptr);
    constexpr float kLargest = 1.2f;
    crack.transform().localScale = {kLargest, kLargest, kLargest};
    const desktop::ScreenRect drawn = BoxOf(crack, crackImage->size * kLargest);
    const desktop::ScreenRect headBox = BoxOf(head->Owner(), head->size);
    EXPECT_TRUE(Inside(drawn, headBox, 1)) << "crack " << Describe(drawn) << " head " << Describe(headBox);
}

// MENU and II keep a margin from the view's sides and from the ad banner along its top, and
// their labels keep one inside their faces.
TEST_F(PlayLayoutTest, TheCornerControlsKeepAMarginFromTheEdgeTheBannerAndTheirLabels) {
    // The banner comes once its ad has loaded.
    for (int i = 0; i < 600 && host_->Drawer().Ads().banners.empty(); i += 30) {
        Frames(30);
        Draw();
    }
    const auto& banners = host_->Drawer().Ads().banners;
    ASSERT_FALSE(banners.empty()) << "play shows its banner";
    const desktop::ScreenRect banner = banners.front().rect;
    constexpr float kMargin = 8;  // view pixels
    for (const char* name : {"HomeButton", "ToolPauseButton"}) {
        SCOPED_TRACE(name);
        const desktop::ScreenRect face = Panel(name);
        EXPECT_GE(face.x, kMargin);
        EXPECT_LE(face.x + face.w, desktop::kDefaultWidth - kMargin);
        EXPECT_GE(face.y, banner.y + banner.h + kMargin)
            << "face " << Describe(face) << " banner " << Describe(banner);
        const auto* drawn = Drawn(*AnyObject(std::string(name) + "Label").GetComponent<engine::Text>());
        ASSERT_NE(drawn, nullptr);
        EXPECT_TRUE(Inside(drawn->ink, {face.x + kMargin, face.y, face.w - 2 * kMargin, face.h}))
            << "ink " << Describe(drawn->ink) << " face " << Describe(face);
    }
}

// The hook's health bar: cool and clear when full, red only as the hook nears breaking.
TEST_F(PlayLayoutTest, TheHealthBarIsRedOnlyWhenTheHookIsNearlyBroken) {
    auto* bar = AnyObject("HealthBar").GetComponent<engine::Image>();
    ASSERT_NE(bar, nullptr);
    const desktop::ScreenRect r = Panel("HealthBar");
    const SDL_Point left{static_cast<int>(r.x + 6), static_cast<int>(r.y + r.h / 2)};
    struct Fill {
        float amount;
        bool red;
    };
    for (const Fill fill : {Fill{1.0f, false}, Fill{0.6f, false}, Fill{0.1f, true}}) {
        SCOPED_TRACE(fill.amount);
        bar->SetFillAmount(fill.amount);
        Draw();
        const Uint32 p = Pixel(left);
        EXPECT_EQ(Red(p) > Green(p) + 60 && Red(p) > Blue(p) + 60, fill.red)
            << Red(p) << "," << Green(p) << "," << Blue(p);
    }
}

}  // namespace
}  // namespace desktoptest
