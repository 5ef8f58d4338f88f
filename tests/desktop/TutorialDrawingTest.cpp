// The tutorial in a window: every picture it names has art, the hand is drawn at the control it
// points at, and the return key presses the step that is unlocked (and in the end, skip).

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/tutorial/GameTutorial.h"
#include "scenes/GameSession.h"
#include "tests/desktop/DesktopFixture.h"

namespace desktoptest {
namespace {

class TutorialDrawingTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        Boot(std::to_string(scenes::kTutorialSceneIndex));
    }
    bool Skin(Uint32 p) { return Red(p) > Blue(p) + 40 && Red(p) > 150; }
    void PressReturn() {
        host_->HandleEvent(events::Key(SDL_KEYDOWN, SDLK_RETURN));
        Frames(2);
    }
    std::string Banner() {
        const auto* text = Object("purchased").GetComponent<engine::Text>();
        return text ? text->text : std::string("<no banner>");
    }
};

TEST_F(TutorialDrawingTest, TheHandIsDrawnOverTheControlItPointsAtAndEveryPictureHasArt) {
    Draw();
    EXPECT_TRUE(Skin(Pixel(ScreenOf(Object("HandPicture")))));
    for (const auto& line : Engine().Logger().Lines())
        EXPECT_EQ(line.text.find("no art for sprite"), std::string::npos) << line.text;
    // The hand's point is on the freeze button's face (above its caption).
    const SDL_Point tip = ScreenOf(Object("Hand"));
    const SDL_Point button = ScreenOf(Object("FreezeBtn"));
    const engine::Vec2 face =
        testsupport::MustHave<engine::Image>(Object("FreezeBtn"), "face").size *
        (static_cast<float>(desktop::kDefaultHeight) / engine::Canvas::kReferenceHeight);
    EXPECT_LT(std::abs(tip.x - button.x), face.x / 2);
    EXPECT_LT(std::abs(tip.y - button.y), face.y / 2);
}

TEST_F(TutorialDrawingTest, ReturnPressesTheUnlockedStepOnlyAndSkipsAtTheEnd) {
    PressReturn();
    EXPECT_EQ(Banner(), "BALL FREEZING");
    Frames(static_cast<int>(7.2 * 1e6 / kFrameUs));
    PressReturn();
    EXPECT_EQ(Banner(), "NET PURCHASED");
    // While a step runs nothing is unlocked: the key does nothing.
    Frames(10);
    PressReturn();
    EXPECT_TRUE(Object("purchased").ActiveSelf());
    EXPECT_EQ(Banner(), "NET PURCHASED");

    // The last step ends with skip on the key.
    game::GameTutorial* controller = game::GameTutorial::instance.Get();
    ASSERT_NE(controller, nullptr);
    controller->UseHook();
    Frames(static_cast<int>(3.2 * 1e6 / kFrameUs));
    PressReturn();
    EXPECT_EQ(Engine().Scenes().CurrentIndex(), scenes::kPlaySceneIndex);
}

}  // namespace
}  // namespace desktoptest
