// A ball is in sight for the whole of its fall: it waits, enters and comes back in under the
// heads-up row, and a miss does not fling it back up behind the row.

#include <string>

#include "engine/physics/RigidBody.h"
#include "tests/play/PlaySceneFixture.h"

namespace playtest {
namespace {

// The heads-up row covers the view above this world y; the view ends at -5 below.
constexpr float kRowBottomY = 2.84f;
constexpr float kViewBottomY = -5.0f;
constexpr float kBallRadius = 0.25f;

bool Hidden(const engine::Vec3& at) {
    return at.y - kBallRadius > kRowBottomY || at.y + kBallRadius < kViewBottomY;
}

struct SightCase {
    const char* name;
    int level;
    std::uint64_t seed;
};

class FieldInSightTest : public PlaySceneTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(FieldInSightTest, TheBallIsInSightWhileItWaitsAndThroughEveryFallAndReentry) {
    const SightCase c = GetParam();
    Boot(c.level, c.seed);
    engine::GameObject& ball = testsupport::Must(Controller()->ball.Get(), "ball");
    RunSeconds(0.5);
    // Waiting for START, the ball hangs where the player can see it.
    EXPECT_FALSE(Hidden(ball.transform().Position())) << ball.transform().Position().y;
    Press("StartButton");
    int falling = 0;
    int hidden = 0;
    float highestAfterMiss = -10;
    int misses = Manager().BallMissed;
    // Nobody plays: every fall ends at the bottom wall and comes back, until the level is lost.
    for (int i = 0; i < 50 * 20 && !Manager().Over; ++i) {
        Frame();
        if (!ball.ActiveSelf() || Kinematic(Controller()->ball)) continue;
        ++falling;
        const engine::Vec3 at = ball.transform().Position();
        if (Hidden(at)) ++hidden;
        if (Manager().BallMissed != misses) {
            misses = Manager().BallMissed;
            highestAfterMiss = -10;
        }
        if (misses > 0 && at.y > highestAfterMiss) highestAfterMiss = at.y;
        // Back in at a marker, it falls from there: nothing carries it up behind the row.
        if (misses > 0) {
            EXPECT_LE(highestAfterMiss + kBallRadius, kRowBottomY) << "frame " << i;
        }
    }
    EXPECT_TRUE(Manager().Over);  // the misses the level allows were all seen to their end
    EXPECT_GT(falling, 150);
    EXPECT_EQ(hidden, 0) << "of " << falling << " falling frames";
}

INSTANTIATE_TEST_SUITE_P(Levels, FieldInSightTest,
                         ::testing::Values(SightCase{"Level1", 1, 1}, SightCase{"Level1OtherSeed", 1, 7},
                                           SightCase{"Level3", 3, 2}),
                         [](const ::testing::TestParamInfo<SightCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace playtest
