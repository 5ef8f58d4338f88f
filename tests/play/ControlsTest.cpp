// The hook and push controls, the hook switch and the ball slower.

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/play/PlaySceneFixture.h"
#include "tests/support/Must.h"

namespace playtest {
namespace {

engine::Vec2 LocalXY(const engine::ObjectRef& object) {
    return object->transform().localPosition.XY();
}

class ControlsTest : public PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        Boot(1);
        StartLevel();
    }
    engine::SphereCollider& HookSphere() {
        return testsupport::Must(Controller()->HookRound->GetComponent<engine::SphereCollider>(),
                                 "hook sphere");
    }
    engine::BoxCollider& PushBox() {
        engine::GameObject& arm = testsupport::Must(Controller()->PushRod->Child(0), "push arm");
        engine::GameObject& head = testsupport::Must(arm.Child(0), "push head");
        return testsupport::Must(head.GetComponent<engine::BoxCollider>(), "push box");
    }
};

TEST_F(ControlsTest, HoldingTheHookControlLowersTheArmedHookAndLettingGoRaisesIt) {
    game::Game_Controllers& gc = *Controller();
    EXPECT_FALSE(HookSphere().IsEnabled());

    Hold("HookButton");
    EXPECT_TRUE(HookSphere().IsEnabled());
    RunSeconds(0.1);
    EXPECT_EQ(LocalXY(gc.Hook), LocalXY(gc.HookTarget));
    EXPECT_FLOAT_EQ(gc.hookBg->transform().localScale.x, 1.0f);

    Release("HookButton");
    // Disarmed at once, before the hook is back up.
    EXPECT_FALSE(HookSphere().IsEnabled());
    RunSeconds(0.1);
    EXPECT_EQ(LocalXY(gc.Hook), LocalXY(gc.HookOriginal));
    EXPECT_FLOAT_EQ(gc.hookBg->transform().localScale.x, 0.0f);
}

TEST_F(ControlsTest, HoldingThePushControlShovesTheRodOutAndLettingGoPullsItBack) {
    game::Game_Controllers& gc = *Controller();
    EXPECT_FALSE(PushBox().IsEnabled());

    Hold("PushButton");
    EXPECT_TRUE(PushBox().IsEnabled());
    RunSeconds(0.1);
    EXPECT_EQ(LocalXY(gc.PushRod), LocalXY(gc.PushTarget));
    EXPECT_FLOAT_EQ(gc.PushBg->transform().localScale.x, 1.0f);

    Release("PushButton");
    EXPECT_FALSE(PushBox().IsEnabled());
    RunSeconds(0.1);
    EXPECT_EQ(LocalXY(gc.PushRod), LocalXY(gc.PushOriginal));
    // The push highlight keeps a sliver.
    EXPECT_FLOAT_EQ(gc.PushBg->transform().localScale.x, 0.1f);
}

struct SharedHoldCase {
    const char* control;
    bool hook;  // else the push control
    bool mouseLiftsFirst;
};

class SharedControlHoldTest : public ControlsTest, public ::testing::WithParamInterface<SharedHoldCase> {};

// Space (the key's pointer) and the mouse on the same control hold it once: the hook or the rod
// stays out until the last of them lets go.
TEST_P(SharedControlHoldTest, TheControlStaysHeldWhileAKeyOrFingerStillHoldsIt) {
    constexpr int kMouse = 1;
    constexpr int kKey = 900;
    const SharedHoldCase c = GetParam();
    auto armed = [&] { return c.hook ? HookSphere().IsEnabled() : PushBox().IsEnabled(); };
    Hold(c.control, kKey);
    Hold(c.control, kMouse);
    ASSERT_TRUE(armed());
    Release(c.control, c.mouseLiftsFirst ? kMouse : kKey);
    RunSeconds(0.1);
    EXPECT_TRUE(armed()) << "let go while still held";
    Release(c.control, c.mouseLiftsFirst ? kKey : kMouse);
    EXPECT_FALSE(armed());
}

INSTANTIATE_TEST_SUITE_P(Controls, SharedControlHoldTest,
                         ::testing::Values(SharedHoldCase{"HookButton", true, true},
                                           SharedHoldCase{"HookButton", true, false},
                                           SharedHoldCase{"PushButton", false, true},
                                           SharedHoldCase{"PushButton", false, false}),
                         [](const ::testing::TestParamInfo<SharedHoldCase>& p) {
                             return std::string(p.param.control) +
                                    (p.param.mouseLiftsFirst ? "_MouseLiftsFirst" : "_KeyLiftsFirst");
                         });

TEST_F(ControlsTest, AfterACatchTheHookStaysDownDisarmedUntilPressedAgain) {
    game::Game_Controllers& gc = *Controller();
    Hold("HookButton");
    for (int i = 0; i < 200 && Manager().BallCounter == 0; ++i) Frame();
    ASSERT_EQ(Manager().BallCounter, 1);
    EXPECT_FALSE(HookSphere().IsEnabled());
    EXPECT_EQ(LocalXY(gc.Hook), LocalXY(gc.HookTarget));
    Release("HookButton");
    Hold("HookButton");
    EXPECT_TRUE(HookSphere().IsEnabled());
}

TEST_F(ControlsTest, TheHookSwitchSlidesTheBarsBackAndTheGunOut) {
    game::Game_Controllers& gc = *Controller();
    Manager().UseGun = true;
    gc.UseHookBtn->SetActive(true);  // as a gun purchase leaves it
    Press("UseHookBtn");
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(gc.sidebar->transform().localPosition.x, 505);
    EXPECT_FLOAT_EQ(gc.pushbar->transform().localPosition.x, -505);
    EXPECT_FLOAT_EQ(gc.Gun->transform().localPosition.x, -859);
    EXPECT_FALSE(Manager().UseGun);
    EXPECT_FALSE(gc.UseHookBtn->ActiveSelf());
}

TEST_F(ControlsTest, TheBallSlowerWeakensGravityForFiveSecondsThenRestoresIt) {
    game::Game_Controllers& gc = *Controller();
    auto& physics = Engine().Service<engine::PhysicsWorld>();
    physics.SetGravity({0, -6});  // as a finished de-acceleration leaves it
    gc.BallSlower->SetActive(true);
    ASSERT_TRUE(gc.StartSequence("BallSlowerWork"));
    EXPECT_FLOAT_EQ(physics.Gravity().y, -0.5f);
    RunSeconds(4.9);
    EXPECT_FLOAT_EQ(physics.Gravity().y, -0.5f);
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(physics.Gravity().y, -5.0f);
    EXPECT_TRUE(gc.BallSlower->ActiveSelf());
    RunSeconds(0.5);
    EXPECT_FALSE(gc.BallSlower->ActiveSelf());
}

}  // namespace
}  // namespace playtest
