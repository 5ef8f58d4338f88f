// Aiming the gun by keys: the arrow keys move the aim over the field, F fires where it points.
// Keys reach the play scene as a window sends the ones no control takes (InputService::KeyDown).

#include <memory>
#include <string>

#include "engine/input/KeyAim.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "scenes/GunKeyAimKit.h"
#include "tests/play/PlaySceneFixture.h"
#include "tests/support/Must.h"

namespace playtest {
namespace {

using engine::Key;

class GunKeyAimTest : public PlaySceneTest {
protected:
    // The level in play, gravity off so that placed balls stay put; the gun comes into use
    // only once the balls are where a test wants them.
    void BootInPlay() {
        Boot(3);
        StartLevel();
        Engine().Service<engine::PhysicsWorld>().SetGravity({0, 0});
        Park(*Controller()->ball, {2.2f, 3.5f});
    }
    void GunMode(bool on) {
        Manager().UseGun = on;
        Controller()->Gun->SetActive(on);
        Frame();
    }
    void Park(engine::GameObject& ball, engine::Vec2 at) {
        ball.transform().SetPosition({at.x, at.y, 100});
        testsupport::MustHave<engine::RigidBody>(ball, "ball's RigidBody").SetVelocity({0, 0});
    }
    // Every ball out of the free fall, so the aim starts at the field's centre.
    void HoldAllBalls() {
        for (const engine::ObjectRef& ref :
             {Controller()->ball, Controller()->SmallBall, Controller()->SpecialBall})
            if (engine::GameObject* b = ref.Get())
                testsupport::MustHave<engine::RigidBody>(b, "parked ball's RigidBody").SetKinematic(true);
    }
    engine::KeyAim& Aim() {
        return testsupport::Must(testsupport::Must(Engine().Objects().Find("GunTapSurface"), "GunTapSurface")
                                     .GetComponent<engine::KeyAim>(),
                                 "KeyAim");
    }
    engine::GameObject* Marker() { return Engine().Objects().Find("GunTapSurfaceMarker"); }
    void HoldKey(Key key, double seconds) {
        Input().KeyDown(key);
        RunSeconds(seconds);
        Input().KeyUp(key);
        Frame();
    }
    void Fire() {
        Input().KeyDown(Key::F);
        Input().KeyUp(Key::F);
        Frame();
    }
    bool GunCatching() {
        return testsupport::Must(Controller()->Gun->GetComponent<engine::SphereCollider>(), "gun sphere")
            .IsEnabled();
    }
    void Throw(engine::GameObject& ball, engine::Vec2 through) {
        ball.transform().SetPosition({through.x, through.y + 0.8f, 100});
        testsupport::MustHave<engine::RigidBody>(ball, "ball's RigidBody").SetVelocity({0, -4});
    }
};

TEST_F(GunKeyAimTest, TheAimIsLiveOnlyInGunModeAndStartsOverTheLowestFreeBall) {
    BootInPlay();
    EXPECT_FALSE(Aim().live);
    EXPECT_EQ(Marker(), nullptr);  // hidden out of gun mode

    Park(*Controller()->ball, {-1.2f, -2.5f});
    GunMode(true);
    ASSERT_TRUE(Aim().live);
    EXPECT_NEAR(Aim().Aim().x, -1.2f, 0.05f);
    EXPECT_NEAR(Aim().Aim().y, -2.5f, 0.05f);
    ASSERT_NE(Marker(), nullptr);
    EXPECT_NEAR(Marker()->transform().Position().x, Aim().Aim().x, 1e-4f);
    EXPECT_NEAR(Marker()->transform().Position().y, Aim().Aim().y, 1e-4f);

    // Gun mode left and entered again with no ball falling: the aim starts afresh, in the middle.
    GunMode(false);
    EXPECT_FALSE(Aim().live);
    EXPECT_EQ(Marker(), nullptr);
    HoldAllBalls();
    GunMode(true);
    EXPECT_NEAR(Aim().Aim().x, 0.0f, 1e-4f);
    EXPECT_NEAR(Aim().Aim().y, 0.0f, 1e-4f);
}

struct MoveCase {
    const char* name;
    Key key;
    double seconds;
    engine::Vec2 expected;
};

class GunKeyMoveTest : public GunKeyAimTest, public ::testing::WithParamInterface<MoveCase> {};

// From the centre at kAimSpeed world units a second of real time, stopping at the field's edges.
TEST_P(GunKeyMoveTest, ArrowKeysMoveTheAimAndTheFieldClampsIt) {
    const MoveCase c = GetParam();
    BootInPlay();
    HoldAllBalls();
    GunMode(true);
    ASSERT_EQ(Aim().Aim(), (engine::Vec2{0, 0}));
    HoldKey(c.key, c.seconds);
    EXPECT_NEAR(Aim().Aim().x, c.expected.x, 0.06f);
    EXPECT_NEAR(Aim().Aim().y, c.expected.y, 0.06f);
    EXPECT_NEAR(Marker()->transform().Position().x, Aim().Aim().x, 1e-4f);
    // Let go, it stays.
    const engine::Vec2 at = Aim().Aim();
    RunSeconds(0.3);
    EXPECT_EQ(Aim().Aim(), at);
}

constexpr float kStep = scenes::kit::kAimSpeed * 0.2f;
INSTANTIATE_TEST_SUITE_P(
    Keys, GunKeyMoveTest,
    ::testing::Values(MoveCase{"Left", Key::Left, 0.2, {-kStep, 0}},
                      MoveCase{"Right", Key::Right, 0.2, {kStep, 0}},
                      MoveCase{"Up", Key::Up, 0.2, {0, kStep}}, MoveCase{"Down", Key::Down, 0.2, {0, -kStep}},
                      MoveCase{"LeftToTheWall", Key::Left, 3, {scenes::kit::kAimAreaMin.x, 0}},
                      MoveCase{"RightToTheWall", Key::Right, 3, {scenes::kit::kAimAreaMax.x, 0}},
                      MoveCase{"UpToTheTop", Key::Up, 3, {0, scenes::kit::kAimAreaMax.y}},
                      MoveCase{"DownToTheFloor", Key::Down, 3, {0, scenes::kit::kAimAreaMin.y}},
                      // Not an aim key: nothing moves.
                      MoveCase{"NotAnAimKey", Key::B, 0.5, {0, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(GunKeyAimTest, FirePopsTheGunWhereAimedAndItTakesTheBallThatComesThrough) {
    BootInPlay();
    HoldAllBalls();
    GunMode(true);
    game::Game_Controllers& gc = *Controller();
    testsupport::MustHave<engine::RigidBody>(gc.ball, "ball's RigidBody").SetKinematic(false);
    HoldKey(Key::Left, 0.1);  // to about (-0.5, 0)
    const engine::Vec2 aim = Aim().Aim();
    ASSERT_LT(aim.x, -0.3f);
    const int coins = Save().Coins;

    Fire();
    RunSeconds(0.1);
    EXPECT_TRUE(GunCatching());
    EXPECT_NEAR(gc.Gun->transform().Position().x, aim.x, 1e-3f);
    EXPECT_NEAR(gc.Gun->transform().Position().y, aim.y, 1e-3f);
    EXPECT_EQ(Aim().Shots(), 1);

    Throw(*gc.ball, aim);
    RunSeconds(0.2);
    EXPECT_EQ(Manager().BallCounter, 1);
    EXPECT_EQ(Save().Coins, coins + 10);
    EXPECT_FALSE(gc.ball->ActiveSelf());
    // Half a second after the shot the gun stops catching, as after a tap.
    RunSeconds(0.3);
    EXPECT_FALSE(GunCatching());
}

// A tap there would be the control's (or the ball's); a shot by keys is always the gun's.
TEST_F(GunKeyAimTest, AShotOverAControlPopsTheGunAndLeavesTheControlAlone) {
    BootInPlay();
    HoldAllBalls();
    GunMode(true);
    engine::GameObject& freeze = testsupport::Must(Engine().Objects().Find("FreezeButton"), "FreezeButton");
    int clicks = 0;
    testsupport::Must(freeze.GetComponent<engine::Button>(), "Button").onClick.Add([&clicks] { ++clicks; });
    const engine::Vec2 control = freeze.transform().Position().XY();
    Aim().PlaceAim(control);
    Frame();
    const int coins = Save().Coins;
    Fire();
    RunSeconds(0.1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Save().Coins, coins);
    EXPECT_TRUE(GunCatching());
    EXPECT_NEAR(Controller()->Gun->transform().Position().x, Aim().Aim().x, 1e-3f);
    EXPECT_NEAR(Controller()->Gun->transform().Position().y, Aim().Aim().y, 1e-3f);
}

struct DeadCase {
    const char* name;
    bool gunMode;
    bool covered;
};

class GunKeyDeadTest : public GunKeyAimTest, public ::testing::WithParamInterface<DeadCase> {};

// Out of gun mode, or under a full-screen ad, the keys neither move the aim nor fire.
TEST_P(GunKeyDeadTest, KeysDoNothing) {
    const DeadCase c = GetParam();
    BootInPlay();
    HoldAllBalls();
    GunMode(true);
    if (!c.gunMode) GunMode(false);
    std::unique_ptr<engine::InterstitialAd> ad;
    if (c.covered) {
        engine::TestAdProvider* provider = Engine().Service<engine::AdService>().TestProvider();
        ad = provider->CreateInterstitial("unit-under-test");
        ad->LoadAd(engine::AdRequest());
        RunSeconds(0.8);  // loaded after half a second
        ad->Show();
        Frame();
        ASSERT_TRUE(Input().Covered());
    }
    const engine::Vec3 gunBefore = Controller()->Gun->transform().Position();
    HoldKey(Key::Right, 0.3);
    Fire();
    RunSeconds(0.2);
    EXPECT_FALSE(GunCatching());
    EXPECT_EQ(Controller()->Gun->transform().Position(), gunBefore);
    EXPECT_EQ(Aim().Shots(), 0);
    if (c.gunMode) {
        EXPECT_EQ(Aim().Aim(), (engine::Vec2{0, 0}));
    }
}

TEST_F(GunKeyAimTest, AKeyHeldWhenAnAdCoversTheGameStopsMovingTheAim) {
    BootInPlay();
    HoldAllBalls();
    GunMode(true);
    engine::TestAdProvider* provider = Engine().Service<engine::AdService>().TestProvider();
    std::unique_ptr<engine::InterstitialAd> ad = provider->CreateInterstitial("unit-under-test");
    ad->LoadAd(engine::AdRequest());
    RunSeconds(0.8);
    Input().KeyDown(Key::Left);
    Frame(5);
    ad->Show();
    Frame();
    ASSERT_TRUE(Input().Covered());
    const engine::Vec2 covered = Aim().Aim();
    EXPECT_LT(covered.x, 0.0f);
    RunSeconds(0.3);
    EXPECT_EQ(Aim().Aim(), covered);
    Input().KeyUp(Key::Left);
    Frame();
}

INSTANTIATE_TEST_SUITE_P(States, GunKeyDeadTest,
                         ::testing::Values(DeadCase{"OutOfGunMode", false, false},
                                           DeadCase{"UnderAnAd", true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace playtest
