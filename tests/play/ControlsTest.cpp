// The hook and push controls, the hook switch and the ball slower.

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/play/PlaySceneFixture.h"
#include "tests/support/Must.h"
#include "tests/support/ParamName.h"

namespace playtest {
namespace {

// Drops z, so a piece and its marker may lie at different depths and still compare equal. The
// result is compared exactly, so a piece must land on its marker, not just near it.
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
    // The box sits two levels below PushRod, on the first child of its first child. Each step
    // fails by name if the hierarchy changes.
    engine::BoxCollider& PushBox() {
        engine::GameObject& arm = testsupport::Must(Controller()->PushRod->Child(0), "push arm");
        engine::GameObject& head = testsupport::Must(arm.Child(0), "push head");
        return testsupport::Must(head.GetComponent<engine::BoxCollider>(), "push box");
    }

public:
    // Public and typed as the base Collider so that HoldCase can point to either accessor: a
    // pointer to a member returning SphereCollider& would not convert, and the suite's values are
    // built outside the class.
    engine::Collider& HookCollider() { return HookSphere(); }
    engine::Collider& PushCollider() { return PushBox(); }
};

// The hook and the push are held the same way: the control arms its piece's collider and sends
// the piece to its target; letting go disarms it at once and brings the piece back.
struct HoldCase {
    const char* name;
    const char* control;
    engine::Collider& (ControlsTest::*collider)();
    // Pointers to members rather than objects, because the cases are built before any scene is
    // booted. The test applies them to the live controller, as in gc.*c.piece.
    engine::ObjectRef game::Game_Controllers::*piece;
    engine::ObjectRef game::Game_Controllers::*target;
    engine::ObjectRef game::Game_Controllers::*rest;
    engine::ObjectRef game::Game_Controllers::*highlight;
    float highlightAtRest;  // the push highlight keeps a sliver
};

class ControlsHoldTest : public ControlsTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(ControlsHoldTest, HoldingTheControlSendsItsArmedPieceOutAndLettingGoBringsItBack) {
    const HoldCase& c = GetParam();
    game::Game_Controllers& gc = *Controller();
    EXPECT_FALSE((this->*c.collider)().IsEnabled());

    Hold(c.control);
    EXPECT_TRUE((this->*c.collider)().IsEnabled());
    RunSeconds(0.1);
    EXPECT_EQ(LocalXY(gc.*c.piece), LocalXY(gc.*c.target));
    EXPECT_FLOAT_EQ((gc.*c.highlight)->transform().localScale.x, 1.0f);

    Release(c.control);
    // Disarmed at once, before the piece is back.
    EXPECT_FALSE((this->*c.collider)().IsEnabled());
    // The way back gets the same 0.1 s as the way out.
    RunSeconds(0.1);
    EXPECT_EQ(LocalXY(gc.*c.piece), LocalXY(gc.*c.rest));
    EXPECT_FLOAT_EQ((gc.*c.highlight)->transform().localScale.x, c.highlightAtRest);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ControlsHoldTest,
    ::testing::Values(HoldCase{"Hook", "HookButton", &ControlsTest::HookCollider,
                               &game::Game_Controllers::Hook, &game::Game_Controllers::HookTarget,
                               &game::Game_Controllers::HookOriginal, &game::Game_Controllers::hookBg, 0.0f},
                      HoldCase{"Push", "PushButton", &ControlsTest::PushCollider,
                               &game::Game_Controllers::PushRod, &game::Game_Controllers::PushTarget,
                               &game::Game_Controllers::PushOriginal, &game::Game_Controllers::PushBg, 0.1f}),
    testsupport::ByName{});

struct SharedHoldCase {
    const char* control;
    // Only picks which collider to read, so it must agree with control.
    bool hook;  // else the push control
    bool mouseLiftsFirst;
};

class SharedControlHoldTest : public ControlsTest, public ::testing::WithParamInterface<SharedHoldCase> {};

// Space (the key's pointer) and the mouse on the same control hold it once: the hook or the rod
// stays out until the last of them lets go.
TEST_P(SharedControlHoldTest, TheControlStaysHeldWhileAKeyOrFingerStillHoldsIt) {
    constexpr int kMouse = 1;
    // The two ids must differ, or the second Hold would not stand for a second pointer.
    constexpr int kKey = 900;
    const SharedHoldCase c = GetParam();
    // Looks the collider up on each call, so every check reads its present state.
    auto armed = [&] { return c.hook ? HookSphere().IsEnabled() : PushBox().IsEnabled(); };
    Hold(c.control, kKey);
    Hold(c.control, kMouse);
    ASSERT_TRUE(armed());
    Release(c.control, c.mouseLiftsFirst ? kMouse : kKey);
    // Gives a wrongly accepted first release time to take effect before the check.
    RunSeconds(0.1);
    EXPECT_TRUE(armed()) << "let go while still held";
    // Lifts the pointer still down: with mouseLiftsFirst, 1 went first and 900 goes now. No frame
    // runs before the next check, so disarming has to happen within the release itself.
    Release(c.control, c.mouseLiftsFirst ? kKey : kMouse);
    EXPECT_FALSE(armed());
}

INSTANTIATE_TEST_SUITE_P(Controls, SharedControlHoldTest,
                         ::testing::Values(SharedHoldCase{"HookButton", true, true},
                                           SharedHoldCase{"HookButton", true, false},
                                           SharedHoldCase{"PushButton", false, true},
                                           SharedHoldCase{"PushButton", false, false}),
                         [](const ::testing::TestParamInfo<SharedHoldCase>& p) {
                             // Two cases share each control, so the order is added to keep names
                             // unique, as in HookButton_MouseLiftsFirst.
                             return std::string(p.param.control) +
                                    (p.param.mouseLiftsFirst ? "_MouseLiftsFirst" : "_KeyLiftsFirst");
                         });

TEST_F(ControlsTest, AfterACatchTheHookStaysDownDisarmedUntilPressedAgain) {
    game::Game_Controllers& gc = *Controller();
    Hold("HookButton");
    // Stops at the first catch. The limit of 200 frames ends the wait if no ball arrives, and the
    // assertion below then fails.
    for (int i = 0; i < 200 && Manager().BallCounter == 0; ++i) Frame();
    ASSERT_EQ(Manager().BallCounter, 1);
    EXPECT_FALSE(HookSphere().IsEnabled());
    EXPECT_EQ(LocalXY(gc.Hook), LocalXY(gc.HookTarget));
    // The control is still held after the catch, so it has to be let go before a new press can arm
    // the hook again.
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
    // Starts at -6 so that the -5 expected at the end shows a fixed value being set, not the
    // earlier gravity being put back.
    physics.SetGravity({0, -6});  // as a finished de-acceleration leaves it
    gc.BallSlower->SetActive(true);
    ASSERT_TRUE(gc.StartSequence("BallSlowerWork"));
    // No frame has run yet, so the sequence must weaken gravity as it starts.
    EXPECT_FLOAT_EQ(physics.Gravity().y, -0.5f);
    // 4.9 s and then 0.2 s more put the checks on either side of the five-second mark, at 4.9 and
    // 5.1 s.
    RunSeconds(4.9);
    EXPECT_FLOAT_EQ(physics.Gravity().y, -0.5f);
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(physics.Gravity().y, -5.0f);
    // The object outlasts the effect: still active at 5.1 s with gravity restored, inactive by 5.6
    // s.
    EXPECT_TRUE(gc.BallSlower->ActiveSelf());
    RunSeconds(0.5);
    EXPECT_FALSE(gc.BallSlower->ActiveSelf());
}

}  // namespace
}  // namespace playtest
