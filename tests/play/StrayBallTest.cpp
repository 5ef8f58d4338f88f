#include <cmath>
#include <ostream>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "tests/play/PlaySceneFixture.h"

namespace playtest {
namespace {

// While the slow-down tool weakens gravity, a shove from the rod or a bounce off a bar can send
// a ball upwards far above the view. It must come back into the field: a ball that leaves it
// falls beside the walls for good, and the level can then neither end nor be lost.
struct Launch {
    const char* name;
    engine::Vec2 velocity;
};

void PrintTo(const Launch& launch, std::ostream* os) {
    *os << launch.name;
}

class StrayBallTest : public PlaySceneTest, public ::testing::WithParamInterface<Launch> {};

TEST_P(StrayBallTest, ABallLaunchedUpwardsUnderWeakGravityStaysInTheField) {
    Boot(1);
    StartLevel();
    auto& physics = Engine().Service<engine::PhysicsWorld>();
    engine::GameObject* ball = &testsupport::Must(Controller()->ball.Get(), "ball");
    auto& body = testsupport::Must(ball->GetComponent<engine::RigidBody>(), "ball's body");
    physics.SetGravity({0, -0.2f});
    ball->transform().SetPosition({0.0f, 3.0f, 100});
    body.SetVelocity(GetParam().velocity);
    float highest = 0;
    for (int frame = 0; frame < 500; ++frame) {  // 10 s of weak gravity
        Frame();
        const engine::Vec3 p = ball->transform().Position();
        highest = std::fmax(highest, p.y);
        ASSERT_LT(std::fabs(p.x), 3.05f) << "left the field at frame " << frame << ", y " << p.y;
    }
    EXPECT_LT(highest, 10.5f);
    physics.SetGravity({0, -6.0f});
    RunSeconds(4);
    const engine::Vec3 p = ball->transform().Position();
    EXPECT_LT(std::fabs(p.x), 3.05f);
    EXPECT_GT(p.y, -5.5f) << "the ball fell out of the field";
}

INSTANTIATE_TEST_SUITE_P(Launches, StrayBallTest,
                         ::testing::Values(Launch{"UpAndLeft", {-6, 9}}, Launch{"UpAndRight", {6, 9}},
                                           Launch{"StraightUp", {0, 12}}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace playtest
