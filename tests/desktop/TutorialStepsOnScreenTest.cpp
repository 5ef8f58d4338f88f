// The tutorial as a new player meets it, step by step: a caption says what to press and why,
// the balls are in view when each tool acts, the net and what it holds are not hidden behind
// controls, and gun mode shows one USE HOOK while PUSH and HOOK are out of use.

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/state/GameManager.h"
#include "game/tutorial/GameTutorial.h"
#include "tests/desktop/DrawnLayout.h"

namespace desktoptest {
namespace {

using game::GameManager;
using game::GameTutorial;

class TutorialStepsOnScreenTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        Boot("Tutorial");
    }
    GameTutorial& Tut() { return testsupport::Must(GameTutorial::instance.Get(), "tutorial controller"); }
    void RunSeconds(double seconds) { Frames(static_cast<int>(seconds * 1e6 / kFrameUs) + 1); }

    // Every shown control with a face, as drawn.
    struct Control {
        std::string name;
        desktop::ScreenRect box;
        const engine::Button* button;
    };
    std::vector<Control> ShownControls() {
        std::vector<Control> controls;
        Engine().Objects().ForEachObject([&](engine::GameObject& o) {
            const auto* button = o.GetComponent<engine::Button>();
            const auto* face = o.GetComponent<engine::Image>();
            if (!button || !face || !o.ActiveInHierarchy() || face->sprite != "button") return;
            const engine::Vec3 s = o.transform().localScale;
            controls.push_back({o.name, BoxOf(o, {face->size.x * s.x, face->size.y * s.y}), button});
        });
        return controls;
    }
    // A ball is seen when it is shown, inside the view and under no control.
    ::testing::AssertionResult Seen(const char* name) {
        engine::GameObject& ball = AnyObject(name);
        if (!ball.ActiveInHierarchy()) return ::testing::AssertionFailure() << name << " is hidden";
        const SDL_Point at = ScreenOf(ball);
        const desktop::ScreenRect dot{static_cast<float>(at.x) - 2, static_cast<float>(at.y) - 2, 4, 4};
        if (!Inside(dot, View()))
            return ::testing::AssertionFailure() << name << " is out of view " << Describe(dot);
        for (const Control& c : ShownControls())
            if (Overlap(dot, c.box))
                return ::testing::AssertionFailure()
                       << name << " " << Describe(dot) << " is under " << c.name << " " << Describe(c.box);
        return ::testing::AssertionSuccess();
    }
    void ExpectBallsSeen(const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(Seen("Ball"));
        EXPECT_TRUE(Seen("SmallBall"));
    }
    int ShownWithCaption(const std::string& caption) {
        int n = 0;
        for (const Control& c : ShownControls()) {
            const engine::GameObject* label = AnyObject(c.name).Child(0);
            const auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
            if (text && text->text == caption && label->ActiveInHierarchy()) ++n;
        }
        return n;
    }
};

// Each signal the guide reacts to, in its dispatch order.
struct Signal {
    const char* name;
    bool GameManager::*flag;
};
constexpr Signal kSignals[] = {
    {"freeze", &GameManager::FreezeTutorial},
    {"net", &GameManager::NetTutorial},
    {"slow", &GameManager::DeaAccTutorial},
    {"gun", &GameManager::GunUse},
    {"aim", &GameManager::UseGun},
    {"use hook", &GameManager::HookUse},
    {"ball size", &GameManager::BallSize},
    {"finish", &GameManager::finish},
};

TEST_F(TutorialStepsOnScreenTest, EveryStepSaysWhatToPressInALineClearOfTheHandAndTheControls) {
    const float legible = 24.0f * engine::Canvas::kReferenceHeight / 1280;  // 24 view pixels
    for (const Signal& signal : kSignals) {
        SCOPED_TRACE(signal.name);
        GameManager::Instance().*signal.flag = true;
        Frames(1);
        Draw();
        // The step's line: the guide's caption, or at the ball-size step its own hint.
        const engine::Text* line = nullptr;
        for (const char* name : {"GuideCaption", "balltext"}) {
            engine::GameObject& o = AnyObject(name);
            const auto* text = o.GetComponent<engine::Text>();
            if (o.ActiveInHierarchy() && text && !text->text.empty()) line = text;
        }
        ASSERT_NE(line, nullptr) << "no line says what to press";
        EXPECT_GE(line->fontSize, legible) << "\"" << line->text << "\"";
        const desktop::SceneDrawer::DrawnText* drawn = Drawn(*line);
        ASSERT_NE(drawn, nullptr);
        for (const Control& c : ShownControls())
            EXPECT_FALSE(Overlap(drawn->ink, c.box)) << "\"" << line->text << "\" " << Describe(drawn->ink)
                                                     << " under " << c.name << " " << Describe(c.box);
        engine::GameObject& hand = AnyObject("HandPicture");
        if (hand.ActiveInHierarchy()) {
            const auto& picture = testsupport::MustHave<engine::Image>(hand, "hand picture");
            const desktop::ScreenRect box = BoxOf(hand, picture.size * (1.0f / engine::Canvas::kUnitScale));
            EXPECT_FALSE(Overlap(drawn->ink, box)) << "the hand " << Describe(box) << " covers the line";
        }
    }
}

TEST_F(TutorialStepsOnScreenTest, TheBallsAreInViewWhenEachToolActsAndTheNetIsNotHidden) {
    Frames(2);
    ExpectBallsSeen("at the start");
    Tut().FreezeBall();
    RunSeconds(2.1);  // the freeze holds them now
    ExpectBallsSeen("frozen");
    RunSeconds(5.1);

    Tut().NetCollector();
    RunSeconds(4.1);  // the net is in
    Draw();
    engine::GameObject& net = *Tut().net.Get();
    const auto& netFace = testsupport::MustHave<engine::Image>(net, "net image");
    // The net and a ball's height above it, where the balls it holds lie.
    desktop::ScreenRect held = BoxOf(net, netFace.size);
    const float ballHeight = 0.5f / engine::Canvas::kUnitScale * CanvasPx();
    held.y -= ballHeight;
    held.h += ballHeight;
    ASSERT_TRUE(Inside(held, View()));
    for (const Control& c : ShownControls())
        EXPECT_FALSE(Overlap(held, c.box))
            << "the net " << Describe(held) << " is under " << c.name << " " << Describe(c.box);
    RunSeconds(5.1);

    Tut().DeaccelerateBall();
    RunSeconds(3.1);  // the slow fall begins
    ExpectBallsSeen("slowed");
    RunSeconds(5.1);

    Tut().UseGun();
    RunSeconds(3.1);  // gun mode
    ExpectBallsSeen("gun mode");
}

TEST_F(TutorialStepsOnScreenTest, GunModeShowsOneUseHookAndPutsPushAndHookOutOfUse) {
    auto usable = [this](const char* name) {
        return testsupport::MustHave<engine::Button>(AnyObject(name), name).Receives();
    };
    EXPECT_EQ(ShownWithCaption("USE HOOK"), 0);
    Tut().UseGun();
    RunSeconds(3.1);
    ASSERT_TRUE(GameManager::Instance().UseGun || Tut().GunModeOn);
    EXPECT_EQ(ShownWithCaption("USE HOOK"), 1);
    EXPECT_FALSE(usable("PushButton"));
    EXPECT_FALSE(usable("HookButton"));

    Tut().UseHook();
    Frames(2);
    EXPECT_EQ(ShownWithCaption("USE HOOK"), 0);
    EXPECT_TRUE(usable("PushButton"));
    EXPECT_TRUE(usable("HookButton"));
}

}  // namespace
}  // namespace desktoptest
