// A timed tool still running when its attempt ends (the level completed, lost or left) ends
// there, as it would at the end of its time: the next level opens with every tool ready.

#include <ostream>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "tests/play/PlaySceneFixture.h"

namespace playtest {
namespace {

using game::Game_Controllers;
using game::SaveData;
using testsupport::Must;
using testsupport::MustHave;

class ToolsAtAttemptEndTest : public PlaySceneTest {
protected:
    bool Interactable(const std::string& control) {
        return MustHave<engine::Button>(Must(Engine().Objects().Find(control), control.c_str()), "button")
            .interactable;
    }
    static bool Frosted(const engine::ObjectRef& object) {
        return MustHave<engine::Renderer>(object, "renderer").look.Find(engine::AnimationKind::Halo) !=
               nullptr;
    }
};

// Level 1 with an armed special ball: the first catch releases it over the lowered hook, a
// freeze is bought just before the hook takes it, and the level completes with the freeze
// still running.
TEST_F(ToolsAtAttemptEndTest, AFreezeBoughtJustBeforeTheSpecialBallIsCaughtEndsWithTheLevel) {
    Boot(1, 3, [](SaveData& save) {
        save.Coins = 5000;
        save.SpecialCount = 3;
    });
    StartLevel();
    Game_Controllers& gc = *Controller();
    // The main ball waits out of the way, so that only the special ball comes to the hook.
    MustHave<engine::RigidBody>(gc.ball, "ball's RigidBody").SetKinematic(true);
    gc.ball->transform().SetPosition({2.2f, 3.5f, 100});
    Hold("HookButton");
    Manager().BallCounter = 1;  // the first catch: half of level 1's three
    Frame();
    ASSERT_TRUE(gc.SpecialBall->ActiveSelf()) << "the special ball was not released";
    // Bought when the special ball is a few frames above the hook's head.
    bool bought = false;
    for (int i = 0; i < 300 && LogCount("ide a raha ?") == 0; ++i) {
        const float above = gc.SpecialBall->transform().Position().y - gc.HookRound->transform().Position().y;
        if (!bought && above < 1.0f) {
            // Another finger: the first one holds the hook.
            const engine::Vec2 freeze = ControlAt("FreezeButton");
            Input().PointerDownWorld(3, freeze);
            Input().PointerUpWorld(3, freeze);
            Frame();
            bought = true;
            ASSERT_TRUE(gc.FreezeRunning());
        } else {
            Frame();
        }
    }
    ASSERT_TRUE(bought);
    ASSERT_EQ(LogCount("ide a raha ?"), 1) << "the hook never took the special ball";
    EXPECT_FALSE(gc.FreezeRunning());
    EXPECT_FLOAT_EQ(SavedRecord().FreezeTime, 10);  // its longer next time, as at its own end

    RunSeconds(0.6);
    Release("HookButton");
    Press("ContinueButton");
    Press("StartButton");
    RunSeconds(1.3);
    EXPECT_FALSE(gc.FreezeRunning());
    EXPECT_TRUE(Interactable("FreezeButton"));
    EXPECT_FALSE(gc.UpgradePurchase->ActiveSelf());
    EXPECT_FALSE(Kinematic(gc.ball));
    EXPECT_FALSE(Frosted(gc.ball));
    // The next freeze runs its whole time again.
    Press("FreezeButton");
    EXPECT_TRUE(gc.FreezeRunning());
    RunSeconds(0.6);
    EXPECT_TRUE(Kinematic(gc.ball));
}

enum class Ending { Completion, Loss, Menu };

struct EndCase {
    const char* name;
    const char* button;
    Ending ending;
};

std::ostream& operator<<(std::ostream& os, const EndCase& c) {
    return os << c.name;
}

class ToolAtAttemptEndTest : public ToolsAtAttemptEndTest, public ::testing::WithParamInterface<EndCase> {
protected:
    bool Running(const std::string& button) {
        Game_Controllers& gc = *Controller();
        if (button == "FreezeButton") return gc.FreezeRunning();
        if (button == "DeaccelerateButton") return gc.DeaccelerateRunning();
        return gc.NetRunning();
    }
    static float Duration(const SaveData& save, const std::string& button) {
        if (button == "FreezeButton") return save.FreezeTime;
        if (button == "DeaccelerateButton") return save.DeaccelerationTime;
        return save.NetCollectorTime;
    }
};

TEST_P(ToolAtAttemptEndTest, EndsThereAsAtTheEndOfItsTime) {
    const EndCase& c = GetParam();
    Boot(3, 1, [](SaveData& save) { save.Coins = 5000; });
    StartLevel();
    Game_Controllers& gc = *Controller();
    Press(c.button);
    RunSeconds(0.6);  // a freeze holds by now, the net is on its way in
    ASSERT_TRUE(Running(c.button));

    switch (c.ending) {
        case Ending::Completion:
            Manager().BallCounter = Save().Level + 2;
            Frame();
            ASSERT_EQ(LogCount("Level Up"), 1);
            break;
        case Ending::Loss:
            Manager().BallMissed = Save().Level + 1;
            Frame();
            ASSERT_TRUE(Manager().Over);
            break;
        case Ending::Menu:
            Press("HomeButton");
            Frame();
            ASSERT_EQ(Engine().Scenes().CurrentName(), "MainMenu");
            EXPECT_FLOAT_EQ(Duration(SavedRecord(), c.button), 10);
            return;
    }
    EXPECT_FALSE(Running(c.button));
    EXPECT_FLOAT_EQ(Duration(SavedRecord(), c.button), 10);
    EXPECT_FALSE(gc.UpgradePurchase->ActiveSelf());
    EXPECT_FALSE(gc.SlowMotionShade->ActiveSelf());
    EXPECT_FALSE(Frosted(gc.ball));
    EXPECT_FALSE(MustHave<engine::BoxCollider>(gc.net, "net's box collider").IsEnabled());
    if (std::string(c.button) == "DeaccelerateButton") {
        EXPECT_FLOAT_EQ(Engine().Service<engine::PhysicsWorld>().Gravity().y, -6.0f);
    }
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(gc.net->transform().localPosition.y, -1484);
    EXPECT_TRUE(gc.NetBalls.empty());
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolAtAttemptEndTest,
                         ::testing::Values(EndCase{"FreezeAtCompletion", "FreezeButton", Ending::Completion},
                                           EndCase{"SlowAtCompletion", "DeaccelerateButton",
                                                   Ending::Completion},
                                           EndCase{"NetAtCompletion", "NetButton", Ending::Completion},
                                           EndCase{"FreezeAtLoss", "FreezeButton", Ending::Loss},
                                           EndCase{"SlowAtLoss", "DeaccelerateButton", Ending::Loss},
                                           EndCase{"NetAtLoss", "NetButton", Ending::Loss},
                                           EndCase{"FreezeAtMenu", "FreezeButton", Ending::Menu},
                                           EndCase{"SlowAtMenu", "DeaccelerateButton", Ending::Menu},
                                           EndCase{"NetAtMenu", "NetButton", Ending::Menu}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace playtest
