#include <climits>

#include "engine/physics/PhysicsWorld.h"
#include "tests/play/PlaySceneFixture.h"

namespace playtest {
namespace {

// Coins saturate at their limit on every kind of catch: a wrapped-around total would be
// rejected by the store at the next start and cost the player the whole progress.
TEST_F(PlaySceneTest, AGunCatchAtTheCoinLimitKeepsTheSaveLoadable) {
    Boot(3, 1, [](game::SaveData& save) { save.Coins = INT_MAX - 5; });
    StartLevel();
    game::Game_Controllers& gc = *Controller();
    Engine().Service<engine::PhysicsWorld>().SetGravity({0, 0});
    Manager().UseGun = true;
    engine::GameObject& gun = testsupport::Must(gc.Gun.Get(), "gun");
    engine::GameObject& ball = testsupport::Must(gc.ball.Get(), "ball");
    gun.SetActive(true);
    Input().PointerDownWorld(3, {-0.5f, 0});
    Input().PointerUpWorld(3, {-0.5f, 0});
    RunSeconds(0.1);
    ball.transform().SetPosition({-0.5f, 0.8f, 100});
    testsupport::Must(ball.GetComponent<engine::RigidBody>(), "ball's body").SetVelocity({0, -4});
    RunSeconds(0.2);
    ASSERT_EQ(Manager().BallCounter, 1) << "the gun took no ball";
    EXPECT_EQ(Save().Coins, INT_MAX);

    game::SaveLoad::LoadProgress();
    EXPECT_EQ(LogCount("Save file modification detected, Resetting your progress !"), 0);
    EXPECT_EQ(Save().Coins, INT_MAX);
    EXPECT_EQ(Save().Level, 3);
}

}  // namespace
}  // namespace playtest
