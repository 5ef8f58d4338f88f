// The gun's taps and catches, and the special ball's level-up, played in the play scene.

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/field/SpecialBall.h"
#include "tests/play/PlaySceneFixture.h"
#include "tests/support/Must.h"

namespace playtest {
namespace {

using game::SaveData;

bool GunCatching(game::Game_Controllers& gc) {
    return testsupport::Must(gc.Gun->GetComponent<engine::SphereCollider>(), "gun sphere").IsEnabled();
}

class GunTest : public PlaySceneTest {
protected:
    // The level in play, gravity off so that placed balls stay put, and the gun in use.
    void BootInGunMode() {
        Boot(3);
        StartLevel();
        Engine().Service<engine::PhysicsWorld>().SetGravity({0, 0});
        Manager().UseGun = true;
        Controller()->Gun->SetActive(true);
        Park(*Controller()->ball);
    }
    void Park(engine::GameObject& ball) {
        ball.transform().SetPosition({2.2f, 3.5f, 100});
        testsupport::MustHave<engine::RigidBody>(ball, "ball's RigidBody").SetVelocity({0, 0});
    }
    void TapField(engine::Vec2 at) {
        Input().PointerDownWorld(3, at);
        Input().PointerUpWorld(3, at);
        Frame();
    }
    // Sends the ball across the point, with the gun waiting there or not.
    void Throw(engine::GameObject& ball, engine::Vec2 through) {
        ball.transform().SetPosition({through.x, through.y + 0.8f, 100});
        testsupport::MustHave<engine::RigidBody>(ball, "ball's RigidBody").SetVelocity({0, -4});
    }
};

TEST_F(GunTest, ATapPopsTheGunUpThereAndItCatchesTheBallThatComesThrough) {
    BootInGunMode();
    game::Game_Controllers& gc = *Controller();
    const int coins = Save().Coins;
    TapField({-0.5f, 0});
    RunSeconds(0.1);
    EXPECT_TRUE(GunCatching(gc));
    EXPECT_NEAR(gc.Gun->transform().Position().x, -0.5f, 1e-3f);
    EXPECT_NEAR(gc.Gun->transform().Position().y, 0.0f, 1e-3f);

    Throw(*gc.ball, {-0.5f, 0});
    RunSeconds(0.2);
    EXPECT_EQ(Manager().BallCounter, 1);
    EXPECT_EQ(Save().Coins, coins + 10);
    EXPECT_EQ(SavedRecord().Coins, coins + 10);
    EXPECT_FALSE(gc.ball->ActiveSelf());
    EXPECT_EQ(TextOf(gc.coins), std::to_string(coins + 10));

    // Back at the top five seconds later, falling as it was, even with the gun put away meanwhile.
    RunSeconds(1);
    gc.Gun->SetActive(false);
    RunSeconds(3.6);
    EXPECT_FALSE(gc.ball->ActiveSelf());
    RunSeconds(0.4);
    EXPECT_TRUE(gc.ball->ActiveSelf());
    EXPECT_NEAR(gc.ball->transform().Position().x, 1.25f, 0.05f);
    EXPECT_FALSE(Kinematic(gc.ball));
}

struct WindowCase {
    const char* name;
    double secondTapAfter;  // < 0: one tap only
    double openFor;         // seconds the gun catches after the first tap
};

class GunWindowTest : public GunTest, public ::testing::WithParamInterface<WindowCase> {};

// Each tap opens half a second; a second tap does not lengthen the first tap's window.
TEST_P(GunWindowTest, TheGunCatchesOnlyInsideTheFirstTapsWindow) {
    const WindowCase c = GetParam();
    BootInGunMode();
    game::Game_Controllers& gc = *Controller();
    TapField({0, 0});
    double t = 0.02;
    if (c.secondTapAfter > 0) {
        RunSeconds(c.secondTapAfter - t);
        TapField({0, 0.5f});
        t = c.secondTapAfter + 0.02;
    }
    RunSeconds(c.openFor - t - 0.04);
    EXPECT_TRUE(GunCatching(gc));
    RunSeconds(0.06);
    EXPECT_FALSE(GunCatching(gc));
    // A ball through the gun's last place now goes on.
    Throw(*gc.ball, gc.Gun->transform().Position().XY());
    RunSeconds(0.3);
    EXPECT_EQ(Manager().BallCounter, 0);
    EXPECT_TRUE(gc.ball->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Taps, GunWindowTest,
                         ::testing::Values(WindowCase{"One", -1, 0.5},
                                           WindowCase{"SecondAfterThreeTenths", 0.3, 0.5}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(GunTest, ATapOutOfGunModeDoesNothing) {
    BootInGunMode();
    Manager().UseGun = false;
    game::Game_Controllers& gc = *Controller();
    const engine::Vec3 before = gc.Gun->transform().Position();
    TapField({0, 0});
    RunSeconds(0.2);
    EXPECT_FALSE(GunCatching(gc));
    EXPECT_EQ(gc.Gun->transform().Position(), before);
}

// A ball that the hook has just seated (kinematic, on the hook) is no longer the gun's: it
// comes back into play from the hook as any caught ball does. Both touch it in one step; which
// contact comes first follows from which collider was switched on last, so both orders are tried.
class GunSeatedTest : public GunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GunSeatedTest, TheGunLeavesABallSeatedOnTheHookAlone) {
    const bool tapFirst = GetParam();
    BootInGunMode();
    game::Game_Controllers& gc = *Controller();
    // Where the head is once the hook is down.
    const engine::Vec2 head = (gc.HookTarget->transform().Position() + gc.HookRound->transform().Position() -
                               gc.Hook->transform().Position())
                                  .XY();
    // The tap beside the head (a tap on the head is the head's), the gun overlapping its edge.
    if (tapFirst) TapField({head.x + 0.6f, head.y});
    Hold("HookButton");
    if (!tapFirst) TapField({head.x + 0.6f, head.y});
    RunSeconds(0.1);
    ASSERT_TRUE(GunCatching(gc));
    // Into the head and the gun within one step.
    gc.ball->transform().SetPosition({head.x + 0.45f, head.y, 100});
    Frame();
    Release("HookButton");
    RunSeconds(6);
    EXPECT_TRUE(gc.ball->ActiveSelf());
    EXPECT_EQ(gc.ball->transform().Parent(), nullptr);
    EXPECT_FALSE(Kinematic(gc.ball));
    EXPECT_EQ(Manager().BallCounter, 1);
}

INSTANTIATE_TEST_SUITE_P(Order, GunSeatedTest, ::testing::Bool(),
                         [](const auto& c) { return std::string(c.param ? "TapFirst" : "HookFirst"); });

class SpecialBallTest : public PlaySceneTest {
protected:
    // The level in play with the special ball released over the lowered hook.
    void DropSpecialOntoTheHook(const std::function<void(SaveData&)>& edit = {}) {
        Boot(5, 3, edit);
        StartLevel();
        game::Game_Controllers& gc = *Controller();
        Park(*gc.ball);
        Hold("HookButton");
        Frame();
        Manager().SpecialballCount = true;
        Manager().BallCounter = (Save().Level + 2) / 2;
        Frame();
        ASSERT_TRUE(gc.SpecialBall->ActiveSelf());
        ASSERT_FALSE(Kinematic(gc.SpecialBall));
        const engine::Vec3 head = gc.HookRound->transform().Position();
        gc.SpecialBall->transform().SetPosition({head.x, head.y + 1.0f, 100});
    }
    void Park(engine::GameObject& ball) {
        testsupport::MustHave<engine::RigidBody>(ball, "ball's RigidBody").SetKinematic(true);
        ball.transform().SetPosition({2.2f, 3.5f, 100});
    }
};

// Released for the first time in a visit, it falls from its waiting place into the hook's reach.
TEST_F(SpecialBallTest, ItsFirstReleaseFallsIntoTheLoweredHook) {
    Boot(1, 3, [](SaveData& save) { save.SpecialCount = 3; });
    StartLevel();
    Park(*Controller()->ball);
    Hold("HookButton");
    Manager().BallCounter = 1;  // half of level 1's three
    for (int i = 0; i < 200 && LogCount("ide a raha ?") == 0; ++i) Frame();
    EXPECT_EQ(LogCount("ide a raha ?"), 1);
    EXPECT_EQ(Save().Level, 2);
}

TEST_F(SpecialBallTest, CaughtByTheHookItCompletesTheLevelAndPausesWithThePanel) {
    DropSpecialOntoTheHook([](SaveData& save) {
        save.SawFishCount = 1;
        save.SpecialCount = 1;
        save.RightWind = 4;
    });
    game::Game_Controllers& gc = *Controller();
    const int coins = Save().Coins;
    for (int i = 0; i < 100 && LogCount("ide a raha ?") == 0; ++i) Frame();
    ASSERT_EQ(LogCount("ide a raha ?"), 1);
    EXPECT_EQ(Save().Level, 6);
    EXPECT_EQ(Manager().BallCounter, 0);
    EXPECT_EQ(Save().Coins, coins + 10);
    const SaveData saved = SavedRecord();
    EXPECT_EQ(saved.Level, 6);
    EXPECT_EQ(saved.SawFishCount, 2);
    EXPECT_EQ(saved.RightWind, 5);
    EXPECT_EQ(saved.SpecialCount, 1);  // only the level loop's completions count here
    EXPECT_EQ(LogCount("Level Up"), 1);
    EXPECT_FALSE(gc.LevelUp->ActiveSelf());

    RunSeconds(0.52);
    EXPECT_TRUE(gc.LevelUp->ActiveSelf());
    EXPECT_EQ(TextOf(gc.LevelNum), "5");
    EXPECT_EQ(Engine().Time().timeScale, 0.0f);
    // Parked again, kinematic with its collider off, out of sight.
    EXPECT_TRUE(Kinematic(gc.SpecialBall));
    EXPECT_EQ(gc.SpecialBall->transform().Parent(), nullptr);
    EXPECT_FALSE(testsupport::MustHave<engine::SphereCollider>(gc.SpecialBall, "SpecialBall's SphereCollider")
                     .IsEnabled());
    EXPECT_GT(gc.SpecialBall->transform().Position().y, 5.0f);
}

struct BarCase {
    const char* name;
    float sideBarSize;
    bool grows;
};

class SpecialBarTest : public SpecialBallTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(SpecialBarTest, GrowsTheBarsUpToTheLimit) {
    const BarCase c = GetParam();
    DropSpecialOntoTheHook([&](SaveData& save) { save.SideBarSize = c.sideBarSize; });
    game::Game_Controllers& gc = *Controller();
    const float before = gc.sidebar->transform().localScale.x;
    for (int i = 0; i < 100 && LogCount("ide a raha ?") == 0; ++i) Frame();
    ASSERT_EQ(LogCount("ide a raha ?"), 1);
    EXPECT_EQ(LogCount("size limit end"), c.grows ? 0 : 1);
    if (c.grows) {
        EXPECT_FLOAT_EQ(Save().SideBarSize, before + 0.01f);
        EXPECT_FLOAT_EQ(gc.pushbar->transform().localScale.x, before + 0.01f);
        EXPECT_EQ(gc.sidebar->transform().localScale.z, 0.0f);
    } else {
        EXPECT_FLOAT_EQ(Save().SideBarSize, c.sideBarSize);
        EXPECT_FLOAT_EQ(gc.sidebar->transform().localScale.x, before);
    }
}

INSTANTIATE_TEST_SUITE_P(Limit, SpecialBarTest,
                         ::testing::Values(BarCase{"AtTheLimit", 1.2f, true}, BarCase{"Above", 1.21f, false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(SpecialBallTest, AtAWallItGoesBackToWaitingUncounted) {
    DropSpecialOntoTheHook();
    Release("HookButton");
    game::Game_Controllers& gc = *Controller();
    gc.SpecialBall->transform().SetPosition({-0.4f, -4.5f, 100});
    RunSeconds(1);
    EXPECT_EQ(Manager().BallMissed, 0);
    EXPECT_EQ(Save().Level, 5);
    EXPECT_TRUE(Kinematic(gc.SpecialBall));
    EXPECT_FALSE(testsupport::MustHave<engine::SphereCollider>(gc.SpecialBall, "SpecialBall's SphereCollider")
                     .IsEnabled());
}

// A regular completion waits half a second for its panel: a special ball caught in that time
// must not complete a second level.
TEST_F(SpecialBallTest, CaughtWhileACompletionWaitsForItsPanelItRaisesNoSecondLevel) {
    DropSpecialOntoTheHook();
    Manager().BallCounter = Save().Level + 2;
    for (int i = 0; i < 50; ++i) Frame();
    EXPECT_EQ(Save().Level, 6);
    EXPECT_EQ(LogCount("ide a raha ?"), 0);
    EXPECT_EQ(LogCount("Level Up"), 1);
}

}  // namespace
}  // namespace playtest
