// The level-counter triggers played from prepared records: each row at its value (and past it),
// the three hazard waves with their banners and drop points, the side winds, the ball slower,
// the special ball's arming and the backgrounds.

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Image.h"
#include "game/field/Hook_Health.h"
#include "tests/play/PlaySceneFixture.h"
#include "tests/support/ParamName.h"

namespace playtest {
namespace {

using game::Game_Controllers;
using game::SaveData;

// Where the scene's drop point of this index stands.
float DropX(const Game_Controllers& gc, int point) {
    return gc.StoneSpawn.at(static_cast<std::size_t>(point))->transform().Position().x;
}

bool Shown(const engine::ObjectRef& object) {
    return object && object->ActiveSelf();
}

std::string BannerText(Game_Controllers& gc) {
    return gc.HookWarning ? testsupport::MustHave<engine::Text>(gc.HookWarning, "HookWarning's Text").text
                          : "<no banner>";
}

struct WaveCase {
    const char* name;
    int SaveData::*counter;
    int value;
    const char* banner;
    double firstWait;
    int fewest;
    int most;
    int firstPoint;
    engine::ObjectRef Game_Controllers::*templ;
    std::vector<engine::ObjectRef> Game_Controllers::*pool;
    int past;  // how far the saved counter stands past the value
};

class WaveTest : public PlaySceneTest, public ::testing::WithParamInterface<WaveCase> {};

// The wave starts at the count-in's first step, whether its counter stands at its value or was
// carried past it (a completion while it stood there, then the scene left).
TEST_P(WaveTest, DropsItsHazardsAtItsDropPointsUnderItsBannerAndResetsItsCounter) {
    const WaveCase c = GetParam();
    {
        Boot(4, 3, [&](SaveData& save) { save.*c.counter = c.value + c.past; });
        Game_Controllers& gc = *Controller();
        EXPECT_FALSE(Shown(gc.HookWarning));
        Press("StartButton");
        Frame();

        EXPECT_EQ(Save().*c.counter, 0);
        EXPECT_EQ(SavedRecord().*c.counter, 0);
        EXPECT_TRUE(Shown(gc.HookWarning));
        EXPECT_EQ(BannerText(gc), c.banner);
        EXPECT_EQ(testsupport::MustHave<engine::Text>(gc.HookWarning, "HookWarning's Text").color,
                  gc.HookWarningTone.ink);
        EXPECT_TRUE(Shown(gc.*c.templ));
        EXPECT_TRUE((gc.*c.pool).empty());

        // The first hazard comes after the first wait, the others 0.2 s apart.
        RunSeconds(c.firstWait - 0.04);
        EXPECT_TRUE((gc.*c.pool).empty());
        RunSeconds(0.06);
        ASSERT_EQ((gc.*c.pool).size(), 1u);
        RunSeconds(1.0);
        const std::vector<engine::ObjectRef> pool = gc.*c.pool;
        EXPECT_GE(static_cast<int>(pool.size()), c.fewest);
        EXPECT_LE(static_cast<int>(pool.size()), c.most);
        for (std::size_t i = 0; i < pool.size(); ++i) {
            ASSERT_TRUE(pool[i]);
            EXPECT_FALSE(Kinematic(pool[i])) << i;
            EXPECT_TRUE(testsupport::MustHave<engine::SphereCollider>(pool[i], "pooled copy's SphereCollider")
                            .IsEnabled());
            EXPECT_NEAR(pool[i]->transform().Position().x, DropX(gc, c.firstPoint + static_cast<int>(i)),
                        0.05f);
            EXPECT_EQ(pool[i]->transform().Parent(), nullptr);
        }
        // The banner goes 2 s after the last copy; the template stays shown.
        RunSeconds(2.1);
        EXPECT_FALSE(Shown(gc.HookWarning));
        EXPECT_TRUE(Shown(gc.*c.templ));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Waves, WaveTest,
    ::testing::Values(WaveCase{"Stones", &SaveData::LevelCount, 5, "SAVE HOOK FROM STONES", 0.65, 3, 5, 0,
                               &Game_Controllers::stone, &Game_Controllers::StonesPool, 0},
                      WaveCase{"StonesPast", &SaveData::LevelCount, 5, "SAVE HOOK FROM STONES", 0.65, 3, 5, 0,
                               &Game_Controllers::stone, &Game_Controllers::StonesPool, 1},
                      WaveCase{"FireBalls", &SaveData::FireBallCount, 8, "SAVE HOOK FROM FIREBALL", 0.5, 2, 5,
                               1, &Game_Controllers::FireBall, &Game_Controllers::FireBallPool, 0},
                      WaveCase{"FireBallsPast", &SaveData::FireBallCount, 8, "SAVE HOOK FROM FIREBALL", 0.5,
                               2, 5, 1, &Game_Controllers::FireBall, &Game_Controllers::FireBallPool, 2},
                      WaveCase{"SawBalls", &SaveData::SawFishCount, 3, "SAVE HOOK FROM SAWFISHBALL", 0.5, 3,
                               5, 1, &Game_Controllers::SawBall, &Game_Controllers::SawBallPool, 0},
                      WaveCase{"SawBallsPast", &SaveData::SawFishCount, 3, "SAVE HOOK FROM SAWFISHBALL", 0.5,
                               3, 5, 1, &Game_Controllers::SawBall, &Game_Controllers::SawBallPool, 1}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(PlaySceneTest, BelowTheirValuesNoRowFires) {
    Boot(4, 3, [](SaveData& save) {
        save.LevelCount = 4;
        save.FireBallCount = 7;
        save.SawFishCount = 2;
        save.SlowCounter = 11;
        save.RightWind = 14;
        save.LeftWind = 19;
        save.SpecialCount = 2;
    });
    Game_Controllers& gc = *Controller();
    StartLevel();
    RunSeconds(1);
    EXPECT_FALSE(Shown(gc.HookWarning));
    EXPECT_FALSE(Shown(gc.WindR));
    EXPECT_FALSE(Shown(gc.WindL));
    EXPECT_FALSE(Shown(gc.BallSlower));
    EXPECT_FALSE(Manager().SpecialballCount);
    EXPECT_EQ(testsupport::Must(gc.Bg, "background image").sprite, "bg_0");
}

// The same step as a completion: the stone wave starts first, so the saw balls' text stays.
TEST_F(PlaySceneTest, TwoWavesInOneStepShowTheLastStartedText) {
    Boot(4, 3, [](SaveData& save) {
        save.LevelCount = 5;
        save.SawFishCount = 3;
    });
    Press("StartButton");
    Frame();
    EXPECT_EQ(BannerText(*Controller()), "SAVE HOOK FROM SAWFISHBALL");
}

// The game-over steps empty the stone list while the wave still runs: the wave releases the
// copies it makes after that, and nothing reads past the end of the list.
TEST_F(PlaySceneTest, AWaveRunningThroughAGameOverReleasesItsLaterCopies) {
    Boot(4, 5, [](SaveData& save) { save.LevelCount = 5; });
    Game_Controllers& gc = *Controller();
    Press("StartButton");
    RunSeconds(0.9);  // two stones made
    ASSERT_EQ(gc.StonesPool.size(), 2u);
    game::Hook_Health::instance->GameOver();
    EXPECT_TRUE(gc.StonesPool.empty());
    RunSeconds(0.3);  // the game-over steps stop the clock 0.49 s after they begin
    for (const engine::ObjectRef& stone : gc.StonesPool) {
        ASSERT_TRUE(stone);
        EXPECT_FALSE(Kinematic(stone));
        EXPECT_TRUE(
            testsupport::MustHave<engine::SphereCollider>(stone, "stone's SphereCollider").IsEnabled());
    }
    EXPECT_FALSE(gc.StonesPool.empty());
}

TEST_F(PlaySceneTest, TheSinkDestroysLandedHazardsAndTakesThemOffTheirLists) {
    Boot(4, 3, [](SaveData& save) {
        save.LevelCount = 5;
        save.SawFishCount = 3;
        save.FireBallCount = 8;
    });
    Game_Controllers& gc = *Controller();
    Press("StartButton");
    RunSeconds(2);
    EXPECT_FALSE(gc.StonesPool.empty());
    EXPECT_FALSE(gc.FireBallPool.empty());
    EXPECT_FALSE(gc.SawBallPool.empty());
    RunSeconds(5);
    EXPECT_TRUE(gc.StonesPool.empty());
    EXPECT_TRUE(gc.FireBallPool.empty());
    EXPECT_TRUE(gc.SawBallPool.empty());
    // Only the templates are left, and the ball is still in the game.
    for (const char* tag : {"stone", "fireball", "sawball"})
        EXPECT_EQ(Engine().Objects().FindAllWithTag(tag).size(), 1u) << tag;
    EXPECT_TRUE(Controller()->ball->ActiveSelf());
}

struct WindCase {
    const char* name;
    int SaveData::*counter;
    int value;
    engine::ObjectRef Game_Controllers::*wind;
    float push;  // the sign of the velocity the stream gives a still ball
};

class WindTest : public PlaySceneTest, public ::testing::WithParamInterface<WindCase> {};

// One sequence per side: the wind blows 10 s, then it is hidden and its counter is 0 and saved;
// a completion after that keeps its raise (no second sequence sets it to 0 again).
TEST_P(WindTest, BlowsTenSecondsOnceAndThenKeepsALaterRaise) {
    const WindCase c = GetParam();
    Boot(4, 3, [&](SaveData& save) { save.*c.counter = c.value; });
    Game_Controllers& gc = *Controller();
    Press("StartButton");
    Frame();
    EXPECT_TRUE(Shown(gc.*c.wind));
    RunSeconds(9.9);
    EXPECT_TRUE(Shown(gc.*c.wind));
    EXPECT_EQ(Save().*c.counter, c.value);
    RunSeconds(0.2);
    EXPECT_FALSE(Shown(gc.*c.wind));
    EXPECT_EQ(Save().*c.counter, 0);
    EXPECT_EQ(SavedRecord().*c.counter, 0);

    Save().*c.counter = 1;  // a completion
    RunSeconds(11);
    EXPECT_EQ(Save().*c.counter, 1);
    EXPECT_FALSE(Shown(gc.*c.wind));
}

TEST_P(WindTest, PushesABallInItsStreamAway_FromItsSide) {
    const WindCase c = GetParam();
    Boot(4, 3, [&](SaveData& save) { save.*c.counter = c.value; });
    Game_Controllers& gc = *Controller();
    StartLevel();
    Engine().Service<engine::PhysicsWorld>().SetGravity({0, 0});
    engine::GameObject& ball = *gc.ball;
    ball.transform().SetPosition({0, 0.5f, 100});
    testsupport::MustHave<engine::RigidBody>(ball, "ball's RigidBody").SetVelocity({0, 0});
    RunSeconds(1);
    EXPECT_GT(testsupport::MustHave<engine::RigidBody>(ball, "ball's RigidBody").velocity().x * c.push, 0.3f);
    EXPECT_NEAR(testsupport::MustHave<engine::RigidBody>(ball, "ball's RigidBody").velocity().y, 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, WindTest,
    ::testing::Values(WindCase{"Right", &SaveData::RightWind, 15, &Game_Controllers::WindR, -1},
                      WindCase{"Left", &SaveData::LeftWind, 20, &Game_Controllers::WindL, 1}),
    [](const auto& c) { return std::string(c.param.name); });

// The slower slides in over a second, then gravity is weak for five seconds; its counter's reset
// waits for the next save.
TEST_F(PlaySceneTest, TheBallSlowerSlidesInThenSlowsTheBallsForFiveSeconds) {
    Boot(13, 3, [](SaveData& save) { save.SlowCounter = 12; });
    Game_Controllers& gc = *Controller();
    auto& physics = Engine().Service<engine::PhysicsWorld>();
    Press("StartButton");
    Frame();
    EXPECT_TRUE(Shown(gc.BallSlower));
    EXPECT_EQ(Save().SlowCounter, 0);
    EXPECT_EQ(SavedRecord().SlowCounter, 12);
    EXPECT_FLOAT_EQ(physics.Gravity().y, -5.0f);
    RunSeconds(1.1);
    EXPECT_NEAR(gc.BallSlower->transform().localPosition.x, -26.0f, 0.5f);
    EXPECT_FLOAT_EQ(physics.Gravity().y, -0.5f);
    RunSeconds(5);
    EXPECT_FLOAT_EQ(physics.Gravity().y, -5.0f);
    RunSeconds(1);
    EXPECT_FALSE(Shown(gc.BallSlower));
}

struct PastValueCase {
    const char* name;
    int SaveData::*counter;
    int value;
    bool (*fired)(Game_Controllers&, game::GameManager&);
};

class PastValueTest : public PlaySceneTest, public ::testing::WithParamInterface<PastValueCase> {};

// A completion while a counter stood at its value, then the scene left: the counter is past
// its value, and its row still fires at the next count-in.
TEST_P(PastValueTest, TheRowStillFiresPastItsValue) {
    const PastValueCase c = GetParam();
    Boot(16, 3, [&](SaveData& save) { save.*c.counter = c.value + 1; });
    EXPECT_FALSE(c.fired(*Controller(), Manager()));
    Press("StartButton");
    Frame();
    EXPECT_TRUE(c.fired(*Controller(), Manager()));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PastValueTest,
    ::testing::Values(
        PastValueCase{"Slower", &SaveData::SlowCounter, 12,
                      [](Game_Controllers& gc, game::GameManager&) { return Shown(gc.BallSlower); }},
        PastValueCase{"RightWind", &SaveData::RightWind, 15,
                      [](Game_Controllers& gc, game::GameManager&) { return Shown(gc.WindR); }},
        PastValueCase{"LeftWind", &SaveData::LeftWind, 20,
                      [](Game_Controllers& gc, game::GameManager&) { return Shown(gc.WindL); }},
        PastValueCase{"Special", &SaveData::SpecialCount, 3,
                      [](Game_Controllers&, game::GameManager& gm) { return gm.SpecialballCount; }}),
    [](const auto& c) { return std::string(c.param.name); });

struct BackgroundCase {
    int before;
    const char* sprite;
    int after;
};

class BackgroundTest : public PlaySceneTest, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(BackgroundTest, TheSpecialRowArmsTheBallAndShowsTheNextBackground) {
    const BackgroundCase c = GetParam();
    Boot(4, 3, [](SaveData& save) { save.SpecialCount = 3; });
    Manager().RandomBgValue = c.before;
    Press("StartButton");
    Frame();
    EXPECT_TRUE(Manager().SpecialballCount);
    EXPECT_EQ(testsupport::Must(Controller()->Bg, "background image").sprite, c.sprite);
    EXPECT_EQ(Manager().RandomBgValue, c.after);
    EXPECT_EQ(Save().SpecialCount, 0);
    EXPECT_EQ(SavedRecord().SpecialCount, 3);
}

INSTANTIATE_TEST_SUITE_P(Pictures, BackgroundTest,
                         ::testing::Values(BackgroundCase{0, "bg_1", 1}, BackgroundCase{1, "bg_2", 2},
                                           BackgroundCase{4, "bg_5", 0}),
                         testsupport::ByField<&BackgroundCase::sprite>{});

}  // namespace
}  // namespace playtest
