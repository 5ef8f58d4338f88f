#include "tests/play/PlaySceneFixture.h"

#include <algorithm>

#include "engine/physics/Collider.h"

namespace playtest {
namespace {

// A ball let go at rest just above a bar's top, next to the bound beside it, must not stay
// there: it slides off into the field.
struct ShelfCase {
    const char* bar;
    float side;  // towards the bound: +1 right, -1 left
};

class BarShelfTest : public PlaySceneTest, public ::testing::WithParamInterface<ShelfCase> {};

TEST_P(BarShelfTest, ABallCannotComeToRestOnTopOfABar) {
    Boot(1);
    StartLevel();
    engine::GameObject* bar = Engine().Objects().Find(GetParam().bar);
    ASSERT_NE(bar, nullptr);
    engine::GameObject* ball = Controller()->ball.Get();
    const engine::Vec3 top = bar->transform().TransformPoint({GetParam().side * 10.0f, 300, 0});
    ball->transform().SetPosition({top.x, top.y, 100});
    testsupport::MustHave<engine::RigidBody>(ball, "ball's RigidBody").SetVelocity({0, 0});
    float lowest = top.y;
    for (int frame = 0; frame < 150; ++frame) {  // 3 s
        Frame();
        lowest = std::min(lowest, ball->transform().Position().y);
    }
    EXPECT_LT(lowest, top.y - 1.0f) << "the ball stayed on " << GetParam().bar;
}

INSTANTIATE_TEST_SUITE_P(Bars, BarShelfTest,
                         ::testing::Values(ShelfCase{"SideBar", 1}, ShelfCase{"PushBar", -1}),
                         [](const auto& p) { return std::string(p.param.bar); });

// Another ball's miss keeps the bottom wall open for 0.2 s; a ball arriving then is still
// counted as missed and comes back into play.
TEST_F(PlaySceneTest, ABallFallingThroughTheOpenedBottomWallIsStillMissedAndReturns) {
    Boot(1);
    StartLevel();
    engine::GameObject* wall = Engine().Objects().Find("BottomWall");
    ASSERT_NE(wall, nullptr);
    testsupport::MustHave<engine::BoxCollider>(wall, "wall's BoxCollider").SetEnabled(false);
    engine::GameObject* ball = Controller()->ball.Get();
    ball->transform().SetPosition({0.0f, -4.6f, 100});
    testsupport::MustHave<engine::RigidBody>(ball, "ball's RigidBody").SetVelocity({0, -3});
    const int missedBefore = Manager().BallMissed;
    RunSeconds(0.6);
    EXPECT_EQ(Manager().BallMissed, missedBefore + 1);
    EXPECT_GT(ball->transform().Position().y, 0.0f);  // back at a spawn marker
}

}  // namespace
}  // namespace playtest
