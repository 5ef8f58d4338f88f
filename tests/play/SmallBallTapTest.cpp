// A finger's tap beside the falling small ball resizes it, through the screen as a host sends
// it; in gun mode the same tap aims the gun.

#include <ostream>
#include <string>

#include "engine/physics/Collider.h"
#include "game/field/BallWork.h"
#include "tests/play/PlaySceneFixture.h"
#include "tests/support/Must.h"

namespace playtest {
namespace {

struct SmallBallTapCase {
    std::string name;
    float gapOfRadius;  // from the ball's edge to the tap, in units of the touch radius
    bool gunMode;
    bool resized;
};

std::ostream& operator<<(std::ostream& os, const SmallBallTapCase& c) {
    return os << c.name;
}

class SmallBallTapTest : public PlaySceneTest, public ::testing::WithParamInterface<SmallBallTapCase> {};

TEST_P(SmallBallTapTest, ATapBesideTheFallingSmallBall) {
    const SmallBallTapCase& c = GetParam();
    Boot(17, 1, [](game::SaveData& save) { save.Coins = 1000; });
    StartLevel();
    game::Game_Controllers& gc = *Controller();
    engine::GameObject& small = testsupport::Must(gc.SmallBall.Get(), "small ball");
    ASSERT_TRUE(small.ActiveInHierarchy());
    ASSERT_FALSE(Kinematic(gc.SmallBall)) << "the small ball is not falling";
    if (c.gunMode) {
        Manager().UseGun = true;
        gc.Gun->SetActive(true);
        Frame();
    }
    auto& work = testsupport::MustHave<game::BallWork>(small, "BallWork");
    ASSERT_FALSE(work.AcurateSize);
    // It enters from above the view: wait until it falls through the field's upper half.
    for (int i = 0; i < 600 && small.transform().Position().y > 3.0f; ++i) Frame();
    ASSERT_LT(small.transform().Position().y, 3.0f);
    ASSERT_GT(small.transform().Position().y, 0.0f);

    // Beside it on the side of the field's middle, where no control is, at this frame's place.
    const engine::Vec3 at = small.transform().Position();
    const float edge = testsupport::MustHave<engine::SphereCollider>(small, "sphere").WorldRadius();
    const float side = at.x > 0 ? -1.0f : 1.0f;
    const engine::Vec2 tap{at.x + side * (edge + c.gapOfRadius * Input().TouchRadius()), at.y};
    const engine::Vec2 screen = Input().WorldToScreen(tap);
    Input().PointerDown(4, screen);
    Input().PointerUp(4, screen);
    Frame();

    EXPECT_EQ(work.AcurateSize, c.resized);
    EXPECT_EQ(Save().Coins, c.resized ? 950 : 1000);
    EXPECT_EQ(Save().SizeCoins, c.resized ? 70 : 50);
    if (c.gunMode) {
        RunSeconds(0.1);
        EXPECT_NEAR(gc.Gun->transform().Position().x, tap.x, 1e-3f);
        EXPECT_NEAR(gc.Gun->transform().Position().y, tap.y, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SmallBallTapTest,
                         ::testing::Values(SmallBallTapCase{"JustBeside", 0.6f, false, true},
                                           SmallBallTapCase{"FarFromIt", 3.0f, false, false},
                                           SmallBallTapCase{"BesideItInGunModeAimsTheGun", 0.6f, true, false}),
                         [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace playtest
