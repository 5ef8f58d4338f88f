// New objects made the way a scene builder makes them, with looks of their own, drawn by the
// unchanged host: the drawer reads only the look fields and the engine's geometry.

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/Looks.h"
#include "tests/desktop/DesktopFixture.h"

namespace desktoptest {
namespace {

using engine::LookAnimation;

// Builds objects in the booted main menu, gives them a look, and judges the drawing by reading
// pixels back around the object's place on screen. Field bodies come from one helper, while images
// and text are hung under the scene's canvas. Tests of a fixed look compare colour channels at
// chosen points; tests of motion sample a square, run frames, sample again and measure the
// difference. Game time matters to the motion tests, so they set the time scale themselves before
// the first sample.
class LookDrawingTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        Boot("MainMenu");
    }

    // A field body as the play scene builds one: on the field's plane, a circle renderer.
    engine::Renderer& Body(const std::string& sprite, engine::Color colour, float scale = 1.0f) {
        engine::GameObject& object = Engine().Objects().Create("NewBody");
        // The spot is fixed, so a test should add one body at a time; two would lie on top of each
        // other.
        object.transform().localPosition = {1.2f, -3.0f, 100};
        object.transform().localScale = {scale, scale, 1};
        auto& renderer = object.AddComponent<engine::Renderer>();
        renderer.shape = engine::RenderShape::Circle;
        renderer.material = {"new", colour};
        // Tests go on to change the look through the returned reference, after the object has been
        // built.
        return scenes::Picture(renderer, sprite, engine::LookShading::Hue, true);
    }

    // Counts lines that are warnings and also contain the text, so a message repeated on each draw
    // shows up as a higher count.
    int CountWarnings(std::string_view part) {
        return static_cast<int>(std::count_if(Engine().Logger().Lines().begin(),
                                              Engine().Logger().Lines().end(), [&](const engine::LogLine& l) {
                                                  return l.level == engine::LogLevel::Warning &&
                                                         l.text.find(part) != std::string::npos;
                                              }));
    }
};

TEST_F(LookDrawingTest, NewFieldBodyIsDrawnInItsSpriteAndColour) {
    engine::Renderer& body = Body("ball", {0.1f, 0.9f, 0.2f, 1});
    Draw();
    Uint32 centre = Pixel(ScreenOf(body.Owner()));
    // The body's green is 0.9 against 0.1 red and 0.2 blue, about 230, 26 and 51 in bytes. The
    // margins of 80 and 60 leave room for the sprite's own shading.
    EXPECT_GT(Green(centre), Red(centre) + 80);
    EXPECT_GT(Green(centre), Blue(centre) + 60);
}

TEST_F(LookDrawingTest, HaloShinesAroundTheBody) {
    engine::Renderer& body = Body("ball", {0.3f, 0.3f, 1, 1}, 0.6f);
    SDL_Point c = ScreenOf(body.Owner());
    // 0.6 world units across is 77 pixels; just outside the ball, inside a halo twice its size.
    SDL_Point beside{c.x + 50, c.y};
    Draw();
    Uint32 without = Pixel(beside);
    // The ball's radius is about 38 pixels, so the sampled point lies some 12 pixels beyond its
    // edge. Only the halo is added between the two draws, so the extra light there is the halo's;
    // red and green are summed because its colour is strong in both while the body is mostly blue.
    body.look.animations.push_back(LookAnimation::Halo("glow", 2.4f, {1, 0.85f, 0.3f, 0.9f}, 0, 0));
    Draw();
    Uint32 with = Pixel(beside);
    EXPECT_GT(Red(with) + Green(with), Red(without) + Green(without) + 40);
}

struct MotionCase {
    const char* name;
    LookAnimation animation;
    engine::LookClock clock;
    bool movesWhileFrozen;  // with the game's time scale at 0
};

// The two spins differ only in their clock, so a different result between them while the game is
// frozen comes from the clock alone.
const MotionCase kMotions[] = {
    {"SpinInGameTime", LookAnimation::Spin(90), engine::LookClock::Game, false},
    {"SpinInRealTime", LookAnimation::Spin(90), engine::LookClock::Real, true},
    {"PulseInGameTime", LookAnimation::Pulse(3, 0.3f), engine::LookClock::Game, false},
    {"AlternateFrame", LookAnimation::AlternateFrame("stone", 3), engine::LookClock::Real, true},
};

class LookMotionTest : public LookDrawingTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(LookMotionTest, AnimationFollowsItsClock) {
    engine::Renderer& body = Body("sawball", {0.8f, 0.8f, 0.85f, 1});
    body.look.animations.push_back(GetParam().animation);
    body.look.clock = GetParam().clock;
    SDL_Point c = ScreenOf(body.Owner());
    Engine().Time().timeScale = 1;
    std::vector<Uint32> before = Square(c, 60);
    Frames(20);  // a third of a second
    std::vector<Uint32> later = Square(c, 60);
    // Each animation must first be seen to move with time running; otherwise one that never moved
    // would pass the frozen check below.
    EXPECT_GT(Differing(before, later), 200);

    Engine().Time().timeScale = 0;
    // A fresh sample is needed because the picture has moved on since the first one. Rows on the
    // game clock must then match it exactly after 20 frames.
    before = Square(c, 60);
    Frames(20);
    later = Square(c, 60);
    if (GetParam().movesWhileFrozen)
        EXPECT_GT(Differing(before, later), 200);
    else
        EXPECT_EQ(Differing(before, later), 0);
}

INSTANTIATE_TEST_SUITE_P(Animations, LookMotionTest, ::testing::ValuesIn(kMotions),
                         [](const ::testing::TestParamInfo<MotionCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(LookDrawingTest, UiImagePulsesInRealTimeWhileTheGameIsFrozen) {
    // A tutorial hand or a shop's offer: UI that keeps moving while the field stands still.
    engine::GameObject& canvas = Object("Canvas");
    engine::GameObject& hand = Engine().Objects().Create("NewHand", &canvas);
    hand.transform().localPosition = {250, -600, 0};
    auto& image = hand.AddComponent<engine::Image>();
    image.sprite = "star";
    image.size = {160, 160};
    // The look's clock is left as it comes, so this also holds the image's default to real time.
    image.look.animations.push_back(LookAnimation::Pulse(3, 0.3f));
    SDL_Point c = ScreenOf(hand);
    Engine().Time().timeScale = 0;
    std::vector<Uint32> before = Square(c, 70);
    Frames(20);
    EXPECT_GT(Differing(before, Square(c, 70)), 200);
}

// The counterpart of the motion test: same sprite, colour, square and number of frames, but no
// animation. A difference of 0 here means that the changes seen there come from the animation and
// not from the drawing itself.
TEST_F(LookDrawingTest, StillBodyWithoutAnimationsDrawsTheSameEveryFrame) {
    engine::Renderer& body = Body("sawball", {0.8f, 0.8f, 0.85f, 1});
    SDL_Point c = ScreenOf(body.Owner());
    Engine().Time().timeScale = 1;
    std::vector<Uint32> before = Square(c, 60);
    Frames(20);
    EXPECT_EQ(Differing(before, Square(c, 60)), 0);
}

TEST_F(LookDrawingTest, ChipWithAnIconSitsBehindANewLabel) {
    engine::GameObject& canvas = Object("Canvas");
    engine::GameObject& label = Engine().Objects().Create("NewCounter", &canvas);
    label.transform().localPosition = {0, -600, 0};
    auto& text = label.AddComponent<engine::Text>();
    text.text = "12";
    text.size = {300, 90};
    SDL_Point c = ScreenOf(label);
    // Turns canvas units into window pixels; half of the label's width of 300 is 150 units, scaled
    // by this.
    float k = static_cast<float>(desktop::kDefaultHeight) / engine::Canvas::kReferenceHeight;
    int halfWidth = static_cast<int>(150 * k);
    // Draws anew at each call, then counts the yellowish pixels in a 50 by 50 box at the label's
    // left end. Calling it before and after the decoration is set leaves out any gold the menu
    // already shows there.
    auto gold = [&] {
        Draw();
        int n = 0;
        for (int y = c.y - 25; y < c.y + 25; ++y)
            for (int x = c.x - halfWidth; x < c.x - halfWidth + 50; ++x) {
                Uint32 p = target_->Pixel(x, y);
                if (Red(p) > 200 && Green(p) > 150 && Blue(p) < 120) ++n;
            }
        return n;
    };
    int goldPlain = gold();
    // Taken 8 pixels inside the right end, far from the star, and before the decoration is set, so
    // that the later sample shows what the plate alone does to the background.
    Uint32 plain = Pixel({c.x + halfWidth - 8, c.y});
    text.look.decoration = scenes::ChipDecoration("star");
    int goldChip = gold();
    Uint32 chip = Pixel({c.x + halfWidth - 8, c.y});
    EXPECT_GT(goldChip, goldPlain + 100);  // the star at the chip's left end
    EXPECT_LT(Red(chip) + Green(chip) + Blue(chip),
              Red(plain) + Green(plain) + Blue(plain) - 40);  // a dark plate
}

TEST_F(LookDrawingTest, UnknownSpriteIsAPlaceholderWithOneWarning) {
    engine::Renderer& body = Body("no-such-sprite", {0.9f, 0.1f, 0.8f, 1});
    // Several draws are needed to tell a single warning from one per draw, which would give at
    // least three.
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        Draw();
    }
    Uint32 centre = Pixel(ScreenOf(body.Owner()));
    EXPECT_GT(Red(centre), Green(centre) + 80);  // drawn, in its colour
    EXPECT_EQ(CountWarnings("no art for sprite \"no-such-sprite\""), 1);
}

}  // namespace
}  // namespace desktoptest
