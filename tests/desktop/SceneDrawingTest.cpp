// Each scene drawn headless onto a surface, checked where known objects stand.

#include <SDL_image.h>

#include <cmath>
#include <functional>
#include <set>

#include "app/content/SpriteArt.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/field/Hook_Health.h"
#include "tests/desktop/DesktopFixture.h"

namespace desktoptest {
namespace {

class SceneDrawingTest : public DesktopTest {
protected:
    // Pixels inside the element's rectangle that pass the test.
    int Count(const engine::GameObject& object, engine::Vec2 size, const std::function<bool(Uint32)>& test) {
        SDL_Point c = ScreenOf(object);
        float k = static_cast<float>(desktop::kDefaultHeight) / engine::Canvas::kReferenceHeight;
        int hw = static_cast<int>(size.x * k * 0.5f), hh = static_cast<int>(size.y * k * 0.5f);
        int n = 0;
        for (int y = c.y - hh; y < c.y + hh; ++y)
            for (int x = c.x - hw; x < c.x + hw; ++x)
                if (test(target_->Pixel(x, y))) ++n;
        return n;
    }
    // Text ink: white strokes, drawn only where the text is.
    int InkOf(const std::string& name) {
        engine::GameObject& object = Object(name);
        auto* text = object.GetComponent<engine::Text>();
        EXPECT_NE(text, nullptr);
        auto white = [](Uint32 p) { return Red(p) > 235 && Green(p) > 235 && Blue(p) > 235; };
        Draw();
        int with = Count(object, text->size, white);
        std::string saved = text->text;
        text->text.clear();
        Draw();
        int without = Count(object, text->size, white);
        text->text = saved;
        return with - without;
    }
};

TEST_F(SceneDrawingTest, PlaySceneShowsTheBallInItsColour) {
    Boot("GamePlay");
    engine::GameObject& ball = Object("Ball");
    ball.transform().SetPosition({0, 2.6f, 100});
    Draw();
    Uint32 p = Pixel(ScreenOf(ball));
    // The ball's material is red; the background around it is blue and green.
    EXPECT_GT(Red(p), 150);
    EXPECT_GT(Red(p), Green(p) + 60);
    EXPECT_GT(Red(p), Blue(p) + 60);
}

TEST_F(SceneDrawingTest, PlaySceneStartPanelCoversTheField) {
    Boot("GamePlay");
    engine::GameObject& panel = Object("StartGame");
    SDL_Point c = ScreenOf(panel);
    SDL_Point spot{c.x + 160, c.y};  // inside the panel, clear of its texts
    Draw();
    Uint32 shown = Pixel(spot);
    panel.SetActive(false);
    Draw();
    Uint32 hidden = Pixel(spot);
    // A dark navy panel over the lighter lagoon.
    EXPECT_LT(Red(shown) + Green(shown) + Blue(shown) + 60, Red(hidden) + Green(hidden) + Blue(hidden));
    EXPECT_GE(Blue(shown), Red(shown));
}

TEST_F(SceneDrawingTest, PlaySceneTextsLeaveInk) {
    Boot("GamePlay");
    EXPECT_GT(InkOf("BallCounterText"), 150);
    EXPECT_GT(InkOf("StartButtonLabel"), 100);
}

TEST_F(SceneDrawingTest, PushButtonIsEvenAtRestAndLightsWhileHeld) {
    Boot("GamePlay");
    SDL_Point c = ScreenOf(Object("PushButton"));
    // Above the caption: the middle of the face against a spot beside it.
    SDL_Point middle{c.x, c.y - 38}, beside{c.x + 60, c.y - 38};
    auto brightness = [this](SDL_Point p) { return Red(Pixel(p)) + Green(Pixel(p)) + Blue(Pixel(p)); };
    Draw();
    EXPECT_LT(std::abs(brightness(middle) - brightness(beside)), 20);
    int rest = brightness(beside);
    SDL_Event shift{};
    shift.type = SDL_KEYDOWN;
    shift.key.keysym.sym = SDLK_LSHIFT;
    host_->HandleEvent(shift);
    Frames(10);
    Draw();
    EXPECT_GT(brightness(beside), rest + 40);
}

TEST_F(SceneDrawingTest, MainMenuShowsThePlayButton) {
    Boot("MainMenu");
    engine::GameObject& play = Object("PlayButton");
    Draw();
    SDL_Point c = ScreenOf(play);
    Uint32 body = Pixel({c.x - 110, c.y});  // left of the label, on the button's blue face
    EXPECT_GT(Blue(body), Red(body) + 60);
    EXPECT_GT(InkOf("PlayButtonLabel"), 100);
}

TEST_F(SceneDrawingTest, EmptySplashShowsTheTitle) {
    Boot("SplashScreen");
    Draw();
    int gold = 0;
    for (int y = 600; y < 900; ++y)
        for (int x = 0; x < desktop::kDefaultWidth; ++x) {
            Uint32 p = target_->Pixel(x, y);
            if (Red(p) > 200 && Green(p) > 140 && Blue(p) < 110) ++gold;
        }
    EXPECT_GT(gold, 2000);
}

TEST_F(SceneDrawingTest, UnknownSpriteIsARoundedShapeInItsColour) {
    Boot("MainMenu");
    engine::GameObject& canvas = Object("Canvas");
    engine::GameObject& odd = Engine().Objects().Create("Odd", &canvas);
    odd.transform().localPosition = {0, 500, 0};
    auto& image = odd.AddComponent<engine::Image>();
    image.sprite = "no-such-sprite";
    image.size = {300, 200};
    image.color = {0.1f, 0.8f, 0.2f, 1};
    EXPECT_EQ(desktop::FindSpriteDef(image.sprite), nullptr);
    Draw();
    SDL_Point c = ScreenOf(odd);
    Uint32 centre = Pixel(c);
    EXPECT_GT(Green(centre), Red(centre) + 80);
    // Its corners are rounded off: the very corner shows what is behind.
    float k = static_cast<float>(desktop::kDefaultHeight) / engine::Canvas::kReferenceHeight;
    Uint32 corner = Pixel({c.x - static_cast<int>(150 * k) + 1, c.y - static_cast<int>(100 * k) + 1});
    EXPECT_LT(Green(corner), Green(centre) - 60);
}

struct FillCase {
    const char* name;
    engine::FillMethod method;
    SDL_Point filled;  // offsets from the image's centre, in pixels
    SDL_Point empty;
};

const FillCase kFills[] = {
    {"Horizontal", engine::FillMethod::Horizontal, {-80, 0}, {80, 0}},
    {"Vertical", engine::FillMethod::Vertical, {0, 80}, {0, -80}},
    {"Radial", engine::FillMethod::Radial, {80, 0}, {-80, 0}},
};

class ImageFillTest : public SceneDrawingTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFillTest, HalfFilledImageShowsItsFirstHalf) {
    Boot("MainMenu");
    engine::GameObject& canvas = Object("Canvas");
    engine::GameObject& gauge = Engine().Objects().Create("Gauge", &canvas);
    gauge.transform().localPosition = {0, 500, 0};
    auto& image = gauge.AddComponent<engine::Image>();
    image.size = {300, 300};  // 200 pixels on the 720 x 1280 surface
    image.color = {0.1f, 0.9f, 0.2f, 1};
    image.fillMethod = GetParam().method;
    image.SetFillAmount(0.5f);
    Draw();
    SDL_Point c = ScreenOf(gauge);
    Uint32 filled = Pixel({c.x + GetParam().filled.x, c.y + GetParam().filled.y});
    Uint32 empty = Pixel({c.x + GetParam().empty.x, c.y + GetParam().empty.y});
    EXPECT_GT(Green(filled), Red(filled) + 100);
    EXPECT_LT(Green(empty), Red(empty) + 60);
}

INSTANTIATE_TEST_SUITE_P(Methods, ImageFillTest, ::testing::ValuesIn(kFills),
                         [](const ::testing::TestParamInfo<FillCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(SceneDrawingTest, EverySpriteThePlaySceneNamesHasArt) {
    Boot("GamePlay");
    std::vector<std::string> missing;
    auto check = [&](const std::string& sprite) {
        if (!sprite.empty() && !SharedAtlas()->Find(sprite)) missing.push_back(sprite);
    };
    Engine().Objects().ForEachObject([&](engine::GameObject& object) {
        for (const auto& component : object.Components())
            if (auto* image = dynamic_cast<engine::Image*>(component.get())) check(image->sprite);
        // The hook's damage stages are swapped in later.
        if (auto* health = object.GetComponent<game::Hook_Health>()) {
            check(health->hook);
            for (const std::string& sprite : health->hookDamage) check(sprite);
        }
    });
    EXPECT_TRUE(missing.empty()) << missing.front();
}

// The hazards wait hidden in the play scene; each is shown in the field and checked where its
// picture stands, as the looks its builder gave it draw it.
struct HazardCase {
    const char* name;
    SDL_Point spot;  // pixels from the object's centre
    bool (*looks)(Uint32 pixel);
};

const HazardCase kHazards[] = {
    {"SpecialBall",
     {0, -20},
     [](Uint32 p) { return Red(p) > 200 && Green(p) > 150 && Blue(p) < 80; }},          // gold
    {"Stone", {0, 0}, [](Uint32 p) { return Red(p) > 140 && Red(p) > Blue(p) + 30; }},  // warm rock
    {"Stone", {0, -20}, [](Uint32 p) { return Blue(p) > Red(p) + 50; }},  // a lumpy rock, not a round ball
    {"FireBall", {10, 0}, [](Uint32 p) { return Red(p) > 230 && Green(p) < 150 && Blue(p) < 60; }},  // orange
    {"FireBall",
     {0, -30},
     [](Uint32 p) { return Red(p) > 170 && Green(p) > 170; }},  // its flame trails above
    {"SawBall",
     {10, 0},
     [](Uint32 p) { return Red(p) > 180 && std::abs(Red(p) - Green(p)) < 10 && Blue(p) > Red(p); }},
    {"Gun", {0, -30}, [](Uint32 p) { return Green(p) > 200 && Red(p) < 80; }},   // the crosshair's ring
    {"Gun", {0, -10}, [](Uint32 p) { return Green(p) < 160 && Blue(p) < 90; }},  // and the gap inside it
};

class HazardDrawingTest : public SceneDrawingTest, public ::testing::WithParamInterface<HazardCase> {};

TEST_P(HazardDrawingTest, HazardIsDrawnFromItsLook) {
    Boot("GamePlay");
    Object("StartGame").SetActive(false);
    engine::GameObject* hazard = nullptr;
    Engine().Objects().ForEachObject([&](engine::GameObject& o) {
        if (o.name == GetParam().name) hazard = &o;
    });
    ASSERT_NE(hazard, nullptr);
    hazard->SetActive(true);
    hazard->transform().SetPosition({0.5f, 1.0f, 100});
    Frames(2);
    Draw();
    SDL_Point c = ScreenOf(*hazard);
    Uint32 p = Pixel({c.x + GetParam().spot.x, c.y + GetParam().spot.y});
    EXPECT_TRUE(GetParam().looks(p)) << Red(p) << " " << Green(p) << " " << Blue(p);
}

INSTANTIATE_TEST_SUITE_P(Hazards, HazardDrawingTest, ::testing::ValuesIn(kHazards),
                         [](const ::testing::TestParamInfo<HazardCase>& param) {
                             return std::string(param.param.name) + std::to_string(param.index);
                         });

// Without threads a switch to another scene is baked a slice a frame: until it is whole nothing
// is drawn (not even the clear), so the last picture stays; then the frame is the one a drawer
// that baked it at once draws.
TEST_F(SceneDrawingTest, ASceneSwitchBakedInSlicesKeepsTheLastPictureUntilItIsWhole) {
    Boot("MainMenu");
    desktop::OffscreenTarget sliced(360, 640);
    desktop::SceneDrawer drawer(sliced.Renderer(), SharedAtlas());
    drawer.SetBakeBudget(1);  // one sprite a frame
    ASSERT_TRUE(drawer.Draw(Engine())) << "the first frame is drawn whole";
    SDL_RenderFlush(sliced.Renderer());
    auto picture = [](const desktop::OffscreenTarget& target) {
        std::vector<Uint32> pixels;
        for (int y = 0; y < 640; y += 4)
            for (int x = 0; x < 360; x += 4) pixels.push_back(target.Pixel(x, y));
        return pixels;
    };
    const std::vector<Uint32> menu = picture(sliced);
    Engine().Scenes().Load("GamePlay");
    Frames(3);
    int undrawn = 0;
    while (!drawer.Draw(Engine())) {
        SDL_RenderFlush(sliced.Renderer());
        ASSERT_EQ(picture(sliced), menu) << "a frame left undrawn changed the picture";
        ASSERT_LT(++undrawn, 1000);
    }
    EXPECT_GT(undrawn, 1);
    EXPECT_LE(undrawn, 20);
    SDL_RenderFlush(sliced.Renderer());
    desktop::OffscreenTarget whole(360, 640);
    desktop::SceneDrawer once(whole.Renderer(), SharedAtlas());
    once.Draw(Engine());
    SDL_RenderFlush(whole.Renderer());
    EXPECT_EQ(picture(sliced), picture(whole));
    EXPECT_NE(picture(sliced), menu);
}

// Without threads a large frame that shows after a scene's first picture (here the quit
// dialogue) is baked a band a frame, so no frame paints it whole; once baked, the picture is
// the one a drawer that baked it at once draws.
TEST_F(SceneDrawingTest, ALargeFrameShownLaterIsBakedABandAFrame) {
    Boot("MainMenu");
    desktop::OffscreenTarget banded(360, 640);
    desktop::SceneDrawer drawer(banded.Renderer(), SharedAtlas());
    drawer.SetBakeBudget(1);  // a band a frame
    ASSERT_TRUE(drawer.Draw(Engine()));
    ASSERT_TRUE(drawer.Draw(Engine()));
    engine::GameObject* dialogue = nullptr;
    Engine().Objects().ForEachObject([&](engine::GameObject& o) {
        if (o.name == "ExitDialogue") dialogue = &o;
    });
    ASSERT_NE(dialogue, nullptr);
    dialogue->SetActive(true);
    Frames(1);
    std::size_t mostBaked = 0;
    int banding = 0;
    do {
        ASSERT_TRUE(drawer.Draw(Engine())) << "a frame within a scene was left undrawn";
        mostBaked = std::max(mostBaked, drawer.BakedLastFrame());
        ASSERT_LT(++banding, 500);
    } while (drawer.BandedPending() > 0);
    EXPECT_GT(banding, 3) << "the dialogue was baked at once";
    ASSERT_TRUE(drawer.Draw(Engine()));
    EXPECT_LT(mostBaked, 40000u) << "a frame baked a large sprite whole";
    SDL_RenderFlush(banded.Renderer());
    desktop::OffscreenTarget whole(360, 640);
    desktop::SceneDrawer once(whole.Renderer(), SharedAtlas());
    once.Draw(Engine());
    SDL_RenderFlush(whole.Renderer());
    for (int y = 0; y < 640; y += 4)
        for (int x = 0; x < 360; x += 4) ASSERT_EQ(banded.Pixel(x, y), whole.Pixel(x, y)) << x << "," << y;
}

// Without threads a first picture paints its large frames (panels, buttons, walls) at half the
// size, a quarter of the pixels, and stretches them; their full-size bakes follow a band a
// frame, after which the picture is the one a drawer that baked it whole at once draws.
TEST_F(SceneDrawingTest, AFirstPictureWithoutThreadsPaintsLargeFramesSmallerThenWhole) {
    Boot("MainMenu");
    desktop::OffscreenTarget quick(720, 1280), whole(720, 1280);  // a phone's pixels
    desktop::SceneDrawer drawer(quick.Renderer(), SharedAtlas());
    drawer.SetBakeBudget(1);  // a band a frame
    desktop::SceneDrawer once(whole.Renderer(), SharedAtlas());
    ASSERT_TRUE(drawer.Draw(Engine()));
    ASSERT_TRUE(once.Draw(Engine()));
    // Fewer pixels painted (the pictures, scaled from the atlas, are as they are).
    EXPECT_LT(drawer.PaintedLastDraw() * 5, once.PaintedLastDraw() * 4)
        << "the first picture painted every frame whole";
    auto picture = [](const desktop::OffscreenTarget& target) {
        SDL_RenderFlush(target.Renderer());
        std::vector<Uint32> pixels;
        for (int y = 0; y < 1280; y += 4)
            for (int x = 0; x < 720; x += 4) pixels.push_back(target.Pixel(x, y));
        return pixels;
    };
    EXPECT_NE(picture(quick), picture(whole));
    int frames = 0;
    do {
        ASSERT_TRUE(drawer.Draw(Engine()));
        ASSERT_LT(++frames, 2000);
    } while (drawer.BandedPending() > 0);
    EXPECT_GT(frames, 3) << "the full-size frames were baked at once";
    ASSERT_TRUE(drawer.Draw(Engine()));
    ASSERT_TRUE(once.Draw(Engine()));
    EXPECT_EQ(picture(quick), picture(whole));
}

TEST_F(SceneDrawingTest, WideScreenIsLetterboxed) {
    Boot("GamePlay");
    desktop::OffscreenTarget wide(1280, 720);
    desktop::SceneDrawer drawer(wide.Renderer(), SharedAtlas());
    drawer.Draw(Engine());
    SDL_RenderFlush(wide.Renderer());
    // The 9:16 field is 405 pixels wide in the middle; bars fill the sides.
    Uint32 bar = wide.Pixel(20, 360), otherBar = wide.Pixel(1260, 360), field = wide.Pixel(640, 200);
    auto brightness = [](Uint32 p) { return Red(p) + Green(p) + Blue(p); };
    EXPECT_LT(brightness(bar), 120);  // a dim frame around the field
    EXPECT_LT(brightness(otherBar), 120);
    EXPECT_GT(brightness(field), brightness(bar) + 60);
    EXPECT_GT(brightness(wide.Pixel(640 - 190, 200)), brightness(bar) + 60);  // the field's own edge
}

// A tall phone (390 x 844 at 2x): the field's background goes on into the bands above and
// below it, mirrored at its edges, and so does the heads-up bar along its top edge; the field
// itself is where it was.
TEST_F(SceneDrawingTest, TallScreenExtendsTheFieldIntoTheBands) {
    Boot("GamePlay");
    desktop::OffscreenTarget tall(780, 1688);
    desktop::SceneDrawer drawer(tall.Renderer(), SharedAtlas());
    drawer.Draw(Engine());
    SDL_RenderFlush(tall.Renderer());
    const engine::Viewport field =
        Engine().Service<engine::CameraService>().MainView().ViewportFor({780, 1688});
    ASSERT_NEAR(field.height, 780 * 16.0f / 9, 1);
    const int top = static_cast<int>(std::lround(field.y));
    const int bottom = static_cast<int>(std::lround(field.y + field.height));
    ASSERT_GT(top, 60);
    auto distance = [](Uint32 a, Uint32 b) {
        return std::abs(Red(a) - Red(b)) + std::abs(Green(a) - Green(b)) + std::abs(Blue(a) - Blue(b));
    };
    // A row in a band matches the field's row as far inside its edge (mirrored), or the edge's
    // own row (the heads-up bar reaching on): no seam anywhere along either edge.
    int seams = 0, checked = 0;
    for (int x = 3; x < 780; x += 11) {
        for (const int d : {1, 6}) {
            const Uint32 above = tall.Pixel(x, top - 1 - d), below = tall.Pixel(x, bottom + d);
            seams += distance(above, tall.Pixel(x, top + d)) > 36 && distance(above, tall.Pixel(x, top)) > 36;
            seams += distance(below, tall.Pixel(x, bottom - 1 - d)) > 36;
            checked += 2;
        }
    }
    EXPECT_LE(seams, checked / 20) << "the bands do not continue the field";
    // Far from the field, the bottom band is still the background's picture, not a flat colour.
    std::set<Uint32> colours;
    for (int x = 3; x < 780; x += 11) colours.insert(tall.Pixel(x, 1680) & 0xf8f8f8);
    EXPECT_GT(colours.size(), 3u);
    // The bar over the waiting balls covers the top band whole, up to the screen's edge.
    EXPECT_LT(distance(tall.Pixel(390, 2), tall.Pixel(390, top + 4)), 12);
}

// A layer that dims the whole field (the tool pause's veil here) dims a tall phone's bands with
// it: no bright strip stays above or below a dimmed game.
TEST_F(SceneDrawingTest, TallScreenDimsTheBandsWithTheField) {
    Boot("GamePlay");
    desktop::OffscreenTarget tall(780, 1688);
    desktop::SceneDrawer drawer(tall.Renderer(), SharedAtlas());
    auto brightness = [&tall](int x, int y) {
        const Uint32 p = tall.Pixel(x, y);
        return Red(p) + Green(p) + Blue(p);
    };
    drawer.Draw(Engine());
    SDL_RenderFlush(tall.Renderer());
    const int band = brightness(390, 1680), field = brightness(100, 1100);
    engine::GameObject* veil = nullptr;
    Engine().Objects().ForEachObject([&](engine::GameObject& o) {
        if (o.name == "paused") veil = &o;
    });
    ASSERT_NE(veil, nullptr);
    veil->SetActive(true);
    Frames(1);
    drawer.Draw(Engine());
    SDL_RenderFlush(tall.Renderer());
    EXPECT_LT(brightness(100, 1100), field * 3 / 4) << "the veil dims the field";
    EXPECT_LT(brightness(390, 1680), band * 3 / 4) << "the veil leaves the band bright";
}

TEST_F(SceneDrawingTest, ScreenshotIsAPortraitPng) {
    Boot("GamePlay");
    std::string path = (folder_ / "shot.png").string();
    ASSERT_EQ(desktop::SaveScreenshot(Engine(), path), 0);
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, desktop::kDefaultWidth);
    EXPECT_EQ(loaded->h, desktop::kDefaultHeight);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(desktop::SaveScreenshot(Engine(), (folder_ / "no-such-folder" / "shot.png").string()), 2);
}

}  // namespace
}  // namespace desktoptest
