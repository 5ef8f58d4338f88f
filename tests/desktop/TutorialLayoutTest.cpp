// The tutorial's guide as drawn: at every step the hand leaves the caption of the control it
// points at in plain sight, and the guide's buttons sit inside the view, clear of each other.

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/GameManager.h"
#include "game/tutorial/GameTutorial.h"
#include "tests/desktop/DrawnLayout.h"

namespace desktoptest {
namespace {

struct GuideStep {
    bool game::GameManager::*signal;
    const char* button;
};

constexpr GuideStep kSteps[] = {
    {&game::GameManager::FreezeTutorial, "FreezeBtn"}, {&game::GameManager::NetTutorial, "NetBtn"},
    {&game::GameManager::DeaAccTutorial, "DeAccBtn"},  {&game::GameManager::GunUse, "GunBtn"},
    {&game::GameManager::HookUse, "HookBtn"},
};

class TutorialLayoutTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        Boot("Tutorial");
        // As in gun mode, the one time the guide's USE HOOK shows.
        AnyObject("HookBtn").SetActive(true);
    }
    desktop::ScreenRect ButtonBox(const std::string& name) {
        const auto* image = AnyObject(name).GetComponent<engine::Image>();
        if (!image) {
            ADD_FAILURE() << name << " has no image";
            return {};
        }
        return BoxOf(image->Owner(), image->size);
    }
    engine::Text& Caption(const std::string& name) {
        return testsupport::MustHave<engine::Text>(AnyObject(name).Child(0), "caption");
    }
    // The pixels of a rectangle as drawn now.
    std::vector<Uint32> Pixels(const desktop::ScreenRect& r) {
        std::vector<Uint32> pixels;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
                pixels.push_back(target_->Pixel(x, y));
        return pixels;
    }
};

TEST_F(TutorialLayoutTest, TheHandNeverCoversTheCaptionItPointsAt) {
    for (const GuideStep& step : kSteps) {
        SCOPED_TRACE(step.button);
        game::GameManager::Instance().*step.signal = true;
        Frames(1);  // the guide moves its hand
        engine::GameObject& hand = AnyObject("Hand");
        ASSERT_TRUE(hand.ActiveInHierarchy());
        hand.transform().localScale = {1, 1, 1};  // the pulse at its largest

        // The point is on the control, so a tap there presses it.
        SDL_Point point = ScreenOf(hand);
        const desktop::ScreenRect box = ButtonBox(step.button);
        EXPECT_TRUE(box.Contains({static_cast<float>(point.x), static_cast<float>(point.y)}))
            << "point (" << point.x << ", " << point.y << ") button " << Describe(box);

        Draw();
        const desktop::ScreenRect ink = testsupport::Must(Drawn(Caption(step.button)), "caption").ink;
        const std::vector<Uint32> withHand = Pixels(ink);
        hand.SetActive(false);
        Draw();
        const std::vector<Uint32> withoutHand = Pixels(ink);
        hand.SetActive(true);
        int covered = 0;
        for (std::size_t i = 0; i < withHand.size(); ++i)
            if (withHand[i] != withoutHand[i]) ++covered;
        EXPECT_EQ(covered, 0) << "the hand covers " << covered << " pixels of the caption " << Describe(ink);
    }
}

TEST_F(TutorialLayoutTest, GuideButtonsAreInsideTheViewAndClearOfEachOther) {
    std::vector<std::string> names;
    for (const GuideStep& step : kSteps) names.push_back(step.button);
    for (const char* other : {"PushButton", "HookButton", "SkipButton"}) names.push_back(other);
    Draw();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const desktop::ScreenRect a = ButtonBox(names[i]);
        EXPECT_TRUE(Inside(a, View(), 1)) << names[i] << " " << Describe(a);
        const auto& drawn = testsupport::Must(Drawn(Caption(names[i])), "caption");
        EXPECT_TRUE(Inside(drawn.ink, a))
            << names[i] << " caption " << Describe(drawn.ink) << " leaves " << Describe(a);
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            const desktop::ScreenRect b = ButtonBox(names[j]);
            EXPECT_FALSE(Overlap(a, b))
                << names[i] << " " << Describe(a) << " covers " << names[j] << " " << Describe(b);
        }
    }
}

// Each step's explanation, at rest where the step slides it, leaves the hold controls (and, in
// gun mode, the control that ends it) clear.
TEST_F(TutorialLayoutTest, ExplanationsAtRestLeaveTheControlsClear) {
    struct Rest {
        float x;  // canvas units, as the steps place it
        bool gunMode;
    };
    for (const Rest rest : {Rest{208, false}, Rest{0, false}, Rest{-189, true}}) {
        engine::GameObject& dialogue = AnyObject("DescriptionDialogue1");
        dialogue.transform().localPosition = {rest.x, game::GameTutorial::kDialogueIn, 0};
        const desktop::ScreenRect box =
            BoxOf(dialogue, testsupport::MustHave<engine::Image>(dialogue, "dialogue image").size);
        std::vector<std::string> controls = {"PushButton", "HookButton"};
        if (rest.gunMode) controls.push_back("HookBtn");
        for (const std::string& name : controls)
            EXPECT_FALSE(Overlap(box, ButtonBox(name)))
                << "explanation at x " << rest.x << " " << Describe(box) << " covers " << name << " "
                << Describe(ButtonBox(name));
    }
}

}  // namespace
}  // namespace desktoptest
