// The play scene's hazards and field effects as the window draws them: each one shown over an
// empty stretch of the field changes what is drawn there, and the hazards do not look alike.

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/play/Game_Controllers.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/Must.h"

namespace desktoptest {
namespace {

class HazardDrawingTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        Boot("GamePlay");
        // Hazards and the gun are met in play: the start panel, which covers the upper field,
        // is not up then.
        Controller().StartGame->SetActive(false);
    }

    game::Game_Controllers& Controller() {
        return testsupport::Must(game::Game_Controllers::instance, "Game_Controllers");
    }

    // Shows the object at a world point of the empty upper field, held still.
    void ShowAt(engine::GameObject& object, engine::Vec2 at) {
        object.SetActive(true);
        object.transform().SetPosition({at.x, at.y, object.transform().Position().z});
    }
};

struct ShownCase {
    const char* name;
    engine::ObjectRef game::Game_Controllers::*object;
};

class HazardShownTest : public HazardDrawingTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(HazardShownTest, ChangesTheFieldWhereItIs) {
    const ShownCase c = GetParam();
    engine::GameObject& object = testsupport::Must(Controller().*c.object, c.name);
    const engine::Vec2 at{-0.6f, 2.0f};
    object.SetActive(false);
    const engine::Vec3 screen = Engine().Service<engine::CameraService>().MainView().WorldToScreen(
        {at.x, at.y, 100},
        {static_cast<float>(desktop::kDefaultWidth), static_cast<float>(desktop::kDefaultHeight)});
    const SDL_Point p{static_cast<int>(screen.x), static_cast<int>(screen.y)};
    const auto before = Square(p, 12);
    if (c.object == &game::Game_Controllers::Gun) object.transform().localScale = {0.5f, 0.5f, 0};
    ShowAt(object, at);
    Frames(1);
    ShowAt(object, at);
    EXPECT_GT(Differing(before, Square(p, 12)), 100) << c.name << " is not drawn";
}

INSTANTIATE_TEST_SUITE_P(Objects, HazardShownTest,
                         ::testing::Values(ShownCase{"Stone", &game::Game_Controllers::stone},
                                           ShownCase{"FireBall", &game::Game_Controllers::FireBall},
                                           ShownCase{"SawBall", &game::Game_Controllers::SawBall},
                                           ShownCase{"SpecialBall", &game::Game_Controllers::SpecialBall},
                                           ShownCase{"Gun", &game::Game_Controllers::Gun}),
                         [](const auto& c) { return std::string(c.param.name); });

// The five pictures the special row shows in turn are five different backgrounds.
TEST_F(HazardDrawingTest, TheFiveBackgroundsDiffer) {
    engine::Image& bg = testsupport::Must(Controller().Bg, "background image");
    std::vector<std::vector<Uint32>> drawn;
    const SDL_Point corner{60, 400};  // a stretch of background no control covers
    for (const std::string& picture : Controller().RandomBg) {
        bg.sprite = picture;
        drawn.push_back(Square(corner, 20));
    }
    ASSERT_EQ(drawn.size(), 5u);
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_GT(Differing(drawn[i], drawn[j]), 200)
                << Controller().RandomBg[i] << " and " << Controller().RandomBg[j];
}

}  // namespace
}  // namespace desktoptest
