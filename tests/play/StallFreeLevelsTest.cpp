// Left alone, every level band ends in a loss: no ball may come to rest above the view or out
// of every control's reach, or the level could never end.

#include <string>

#include "tests/play/PlaySceneFixture.h"

namespace playtest {
namespace {

class IdleLevelTest : public PlaySceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(IdleLevelTest, WithNoInputTheLevelIsLost) {
    const int level = GetParam();
    Boot(level, 4);
    StartLevel();
    // Each miss takes about two seconds of fall; allow twice what the misses need.
    const double seconds = 4.0 * (level + 1);
    for (int i = 0; i < static_cast<int>(seconds * 50) && !Manager().Over; ++i) Frame();
    EXPECT_TRUE(Manager().Over) << "missed " << Manager().BallMissed << " of " << level + 1;
    EXPECT_EQ(Save().Level, level);
}

INSTANTIATE_TEST_SUITE_P(Bands, IdleLevelTest, ::testing::Values(1, 16, 17, 20, 25),
                         [](const auto& c) { return "Level" + std::to_string(c.param); });

}  // namespace
}  // namespace playtest
