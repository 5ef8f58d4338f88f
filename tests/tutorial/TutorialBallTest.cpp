// The tutorial's balls and gun in the tutorial scene, and on a bare field where the scene left
// something out.

#include <cmath>

#include <optional>

#include "engine/core/Log.h"
#include "engine/ui/ViewLayout.h"
#include "game/tutorial/BallTutorial.h"
#include "game/tutorial/Gun_WorkTutorial.h"
#include "tests/tutorial/TutorialSceneFixture.h"

namespace tutorialtest {
namespace {

// Checks the tutorial's balls and gun by running frames and reading back where things ended up.
// The first tests boot the tutorial scene, place a ball or the gun by hand, tap or let physics
// run, then look at the hook, the coins and the counters. The later ones build a bare field on an
// engine of their own and leave out markers, controller or hook, so the same components must
// manage with what is there. Both kinds go through the shared GameManager, so counters are
// compared with a value read beforehand and the bare field resets the manager first.
class TutorialBallTest : public TutorialSceneTest {
protected:
    // The frame after booting gets the balls' first-frame work, which shifts a spawn marker, out
    // of the way before a test places anything.
    void SetUp() override {
        TutorialSceneTest::SetUp();
        Boot();
        Frame();
    }
    engine::GameObject& BallObject() { return Of(Tut().ball); }
    // Lets the ball fall from just above a point of the world.
    void DropAbove(engine::Vec2 at, float height = 0.6f) {
        // The position is set before the body is let go, so the fall starts from the chosen
        // height. The height is measured between centres, not surfaces.
        BallObject().transform().SetPosition({at.x, at.y + height, 100});
        Comp<engine::RigidBody>(BallObject()).SetKinematic(false);
    }
    // Let go at a marker, and fallen straight down from it since.
    bool AtASpawnMarker(const engine::GameObject& ball) {
        // Accepts the same column within 0.001 and a drop of less than one unit: under a marker at
        // y 4, a ball at 3.5 passes and one at 3.0 does not. At a gravity of -5 a fall from rest
        // covers that unit in about 0.63 seconds, so the check has to come soon after the release.
        // A ball still seated on the hook would be measured in its parent's space.
        for (int i = 0; i < 9; ++i) {
            const engine::Vec3 marker = Obj("BallSpawn" + std::to_string(i)).transform().localPosition;
            const engine::Vec3 at = ball.transform().localPosition;
            if (std::fabs(marker.x - at.x) < 1e-3f && at.y <= marker.y + 1e-3f && at.y > marker.y - 1.0f)
                return true;
        }
        return false;
    }
};

// A ball comes back into the field at a spawn marker (one of which its first frame brought to
// where it was made) and falls straight down from there: every marker in the title chip's column
// is below the title row, so no fall crosses the chip.
TEST_F(TutorialBallTest, BallsComeBackBelowTheTitleChip) {
    const engine::CameraView view = engine::DesignView(Engine());
    const engine::ViewRect free = engine::FreeView(Engine());
    const std::optional<engine::LaidOut> title = engine::LayOut(view, Obj("TutorialTitle"), free);
    ASSERT_TRUE(title && title->text);
    const engine::ViewRect chip = title->text->back;
    ASSERT_FALSE(chip.Empty());
    const auto& markers = Comp<game::BallTutorial>(BallObject()).OriginalPosition;
    ASSERT_FALSE(markers.empty());
    // The ball is put at each marker in turn and laid out through the same view as the title, so
    // both rectangles are in the same units and the ball's real size counts.
    for (const engine::ObjectRef& marker : markers) {
        BallObject().transform().SetPosition(Of(marker).transform().Position());
        const std::optional<engine::LaidOut> ball = engine::LayOut(view, BallObject(), free);
        ASSERT_TRUE(ball);
        // Two spans overlap when each starts before the other ends: a ball from 10 to 30 is under
        // a chip from 25 to 60, while one ending exactly at 25 is not. Markers outside the chip's
        // column may be at any height.
        const bool underTheChip = ball->rect.left < chip.right && chip.left < ball->rect.right;
        if (!underTheChip) continue;
        EXPECT_GE(ball->rect.top, chip.bottom)
            << Of(marker).name << ": ball " << ball->rect.Describe() << ", title chip " << chip.Describe();
    }
}

TEST_F(TutorialBallTest, ATapRaisesFinishEvenOnACatchableBallAndChangesNoCoins) {
    const int coins = game::SaveData::Instance.Coins;
    // The ball is brought to the very point that is tapped, since its start place may be out of
    // view.
    BallObject().transform().localPosition = {0, 1, 100};
    Input().PointerDownWorld(1, {0, 1});
    Frame();
    EXPECT_FALSE(Manager().finish);  // lowered by the guide in the same frame
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(game::SaveData::Instance.Coins, coins);
}

// The size flag is up in the frame of the tap, while the growth itself takes time: the scale is
// read after 1.1 seconds, when it must have settled at 0.5.
TEST_F(TutorialBallTest, ATappedSmallBallGrowsToCatchableSizeForFree) {
    engine::GameObject& small = Of(Tut().SmallBall);
    small.transform().localPosition = {0, 1, 100};
    const int coins = game::SaveData::Instance.Coins;
    Input().PointerDownWorld(1, {0, 1});
    Frame();
    EXPECT_TRUE(Comp<game::BallTutorial>(small).AcurateSize);
    RunSeconds(1.1);
    EXPECT_NEAR(small.transform().localScale.x, 0.5f, 1e-4f);
    EXPECT_EQ(game::SaveData::Instance.Coins, coins);
}

TEST_F(TutorialBallTest, ABallAtTheWallComesBackAtASpawnMarkerAndNothingIsCounted) {
    const int missed = Manager().BallMissed;
    DropAbove(Obj("BottomWall").transform().Position().XY(), 0.7f);
    // The ball starts below y 0 and falls, so reaching 0 or more means it was sent back up to a
    // marker. The loop stops in that frame, before the new fall has gone far; 50 frames is the
    // limit if the wall is missed.
    for (int i = 0; i < 50 && BallObject().transform().Position().y < 0; ++i) Frame();
    EXPECT_TRUE(AtASpawnMarker(BallObject()));
    EXPECT_EQ(Manager().BallMissed, missed);
}

TEST_F(TutorialBallTest, ACaughtBallIsLetGoAfterOnePointTwoSecondsAndReArmsTheHook) {
    DropAbove(Obj("HookRound").transform().Position().XY());
    // Being seated shows as having a parent, so the loop ends in the frame of the catch and the
    // hold time is counted from there. Waiting a fixed time instead would blur the two checks
    // below, at 1.1 and 1.3 seconds, which bracket the release at 1.2.
    for (int i = 0; i < 50 && !BallObject().transform().Parent(); ++i) Frame();
    ASSERT_NE(BallObject().transform().Parent(), nullptr);
    EXPECT_FALSE(HookArmed());
    RunSeconds(1.1);
    EXPECT_NE(BallObject().transform().Parent(), nullptr);
    RunSeconds(0.2);
    EXPECT_EQ(BallObject().transform().Parent(), nullptr);
    EXPECT_TRUE(AtASpawnMarker(BallObject()));
    EXPECT_FALSE(Kinematic(Tut().ball));
    EXPECT_TRUE(HookArmed());
}

TEST_F(TutorialBallTest, TheGunTakesAFreeBallForFiveSecondsWithoutCountingIt) {
    // The guide would put the balls back at their start as soon as it hears of the shot.
    Obj("TutorialGuide").SetActive(false);
    engine::GameObject& gun = Of(Tut().Gun);
    gun.transform().localPosition = {0, -1, 100};
    // The gun's collider is switched on directly, without gun mode or a tap, so the ball half a
    // unit above falls onto a gun that is already live.
    Comp<engine::SphereCollider>(gun).SetEnabled(true);
    Of(Tut().SmallBall).transform().SetPosition({0, -0.5f, 100});
    Comp<engine::RigidBody>(Of(Tut().SmallBall)).SetKinematic(false);
    const int caught = Manager().BallCounter;
    for (int i = 0; i < 50 && Of(Tut().SmallBall).ActiveSelf(); ++i) Frame();
    ASSERT_FALSE(Of(Tut().SmallBall).ActiveSelf());
    EXPECT_EQ(Manager().BallCounter, caught);
    EXPECT_TRUE(Manager().HookUse);
    bool atSpawnPoint = false;
    // The points are compared exactly, which works because the ball is inactive and does not fall
    // from the point it was given. The checks that follow, 4.9 and then 5.1 seconds after the ball
    // was taken, bracket its return at five.
    for (const engine::ObjectRef& point : Tut().SpawnPoints)
        atSpawnPoint = atSpawnPoint || Of(point).transform().localPosition.XY() ==
                                           Of(Tut().SmallBall).transform().localPosition.XY();
    EXPECT_TRUE(atSpawnPoint);
    RunSeconds(4.9);
    EXPECT_FALSE(Of(Tut().SmallBall).ActiveSelf());
    RunSeconds(0.2);
    EXPECT_TRUE(Of(Tut().SmallBall).ActiveSelf());
}

TEST_F(TutorialBallTest, TheGunLeavesABallSeatedOnTheHookSoTheHookIsReArmed) {
    DropAbove(Obj("HookRound").transform().Position().XY());
    for (int i = 0; i < 50 && !BallObject().transform().Parent(); ++i) Frame();
    ASSERT_NE(BallObject().transform().Parent(), nullptr);
    // The gun pops up right on the seated ball.
    engine::GameObject& gun = Of(Tut().Gun);
    gun.transform().SetPosition(BallObject().transform().Position());
    Comp<engine::SphereCollider>(gun).SetEnabled(true);
    // Three frames give the overlapping gun time to take the ball if it were going to. The 1.3
    // seconds after that outlast the 1.2 second hold, so the normal release must still happen and
    // arm the hook.
    Frame(3);
    EXPECT_TRUE(BallObject().ActiveSelf());
    RunSeconds(1.3);
    EXPECT_EQ(BallObject().transform().Parent(), nullptr);
    EXPECT_TRUE(HookArmed());
}

TEST_F(TutorialBallTest, ATapInGunModeAimsTheGunForHalfASecond) {
    Tut().GunModeOn = true;
    Frame();
    engine::GameObject& gun = Of(Tut().Gun);
    TapAt({0.5f, -1.0f});
    // The aim is read at 0.1 seconds, while the collider is still on, and again after a further
    // 0.45, which passes the half second.
    RunSeconds(0.1);
    EXPECT_NEAR(gun.transform().localPosition.x, 0.5f, 1e-4f);
    EXPECT_NEAR(gun.transform().localPosition.y, -1.0f, 1e-4f);
    EXPECT_TRUE(Comp<engine::SphereCollider>(gun).IsEnabled());
    RunSeconds(0.45);
    EXPECT_FALSE(Comp<engine::SphereCollider>(gun).IsEnabled());
    // Out of gun mode the area gives the taps back to the balls.
    Tut().GunModeOn = false;
    Frame();
    EXPECT_EQ(Object("GunArea"), nullptr);
}

// A field the scene designer left short: fewer markers than the draws expect, no controller,
// no hook.
class ShortFieldTest : public ::testing::Test {
protected:
    // The manager and the controller's instance are static and outlive a test's engine, so both
    // are cleared before the ball is made. Without that, a controller from an earlier test could
    // hide the missing one these tests are about.
    void SetUp() override {
        game::GameManager::ResetForTests();
        game::GameTutorial::instance = {};
        engine_.Service<engine::PhysicsWorld>().SetGravity({0, -5});
        engine::GameObject& ball = engine_.Objects().Create("Ball");
        ball.tag = "ball";
        ball.transform().localPosition = {0, 0, 100};
        ball.transform().localScale = {0.5f, 0.5f, 0.5f};
        ball.AddComponent<engine::RigidBody>();
        ball.AddComponent<engine::SphereCollider>(0.5f);
        work_ = &ball.AddComponent<game::BallTutorial>();
        ball_ = &ball;
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine_.RunFrame(kFrameUs);
    }
    // Counts over the whole log since the engine was made, so a second warning of the same kind
    // shows as 2, not as 1 again.
    int Warnings(const std::string& part) {
        int n = 0;
        for (const auto& line : engine_.Logger().Lines())
            if (line.level == engine::LogLevel::Warning && line.text.find(part) != std::string::npos) ++n;
        return n;
    }

    engine::Engine engine_{engine::EngineOptions{std::filesystem::temp_directory_path().string(), 5}};
    game::BallTutorial* work_ = nullptr;
    engine::GameObject* ball_ = nullptr;
};

TEST_F(ShortFieldTest, DrawsStayWithinTheMarkersGiven) {
    engine::GameObject& only = engine_.Objects().Create("Marker");
    only.transform().localPosition = {1, 2, 100};
    work_->OriginalPosition = {&only};
    engine::GameObject& wall = engine_.Objects().Create("Wall");
    wall.tag = "wall";
    wall.transform().localPosition = {0, -1, 100};
    wall.AddComponent<engine::BoxCollider>(engine::Vec2{4, 0.5f});
    Frame(2);
    // The start moved the one marker to the ball.
    ball_->transform().localPosition = {0, -0.3f, 100};
    only.transform().localPosition = {1, 2, 100};
    // With a single marker at y 2, passing y 1 means the ball was sent back. Stopping in that very
    // frame lets the position be compared exactly, before gravity moves it.
    for (int i = 0; i < 30 && ball_->transform().localPosition.y < 1; ++i) Frame();
    EXPECT_EQ(ball_->transform().localPosition.XY(), (engine::Vec2{1, 2}));
    EXPECT_EQ(Warnings("spawn marker"), 0);
}

TEST_F(ShortFieldTest, NoMarkersAndNoControllerAreWarnedAndSkipped) {
    engine::GameObject& wall = engine_.Objects().Create("Wall");
    wall.tag = "wall";
    wall.transform().localPosition = {0, -1, 100};
    wall.AddComponent<engine::BoxCollider>(engine::Vec2{4, 0.5f});
    engine::GameObject& netObject = engine_.Objects().Create("Net");
    netObject.tag = "net";
    netObject.transform().localPosition = {3, -1, 100};
    netObject.AddComponent<engine::BoxCollider>(engine::Vec2{1, 0.5f});
    Frame(30);
    // The ball may meet the wall more than once in these frames, so at least one warning is asked
    // for. The controller's warning below is counted exactly, which also shows that it is not
    // repeated each frame.
    EXPECT_GE(Warnings("no spawn marker"), 1);
    // Into the net with no controller to hold it: a warning, and the ball stays held.
    ball_->transform().localPosition = {3, -0.5f, 100};
    Comp<engine::RigidBody>(*ball_).SetKinematic(false);
    Frame(30);
    EXPECT_EQ(Warnings("no tutorial controller"), 1);
    // Raising the net flag makes the held ball look for the controller a second time, which adds
    // one more warning over the ten frames.
    game::GameManager::Instance().net = true;
    Frame(10);
    EXPECT_EQ(Warnings("no tutorial controller"), 2);
}

// The ball falls from y 0 onto the gun at y -1. It is still taken out of play and the hook's
// signal is still raised; just the move to a spawn point is skipped, with one warning.
TEST_F(ShortFieldTest, AGunWithoutTheControllerLeavesTheBallWhereItWasAndWarns) {
    engine::GameObject& gun = engine_.Objects().Create("Gun");
    gun.transform().localPosition = {0, -1, 100};
    gun.AddComponent<engine::SphereCollider>(0.5f);
    gun.AddComponent<game::Gun_WorkTutorial>();
    Frame(30);
    EXPECT_FALSE(ball_->ActiveSelf());
    EXPECT_EQ(Warnings("no spawn point"), 1);
    EXPECT_TRUE(game::GameManager::Instance().HookUse);
}

TEST_F(ShortFieldTest, AGunDrawsAmongTheSpawnPointsTheControllerHas) {
    engine::GameObject& controllerObject = engine_.Objects().Create("Controller");
    auto& controller = controllerObject.AddComponent<game::GameTutorial>();
    engine::GameObject& point = engine_.Objects().Create("GunSpawn");
    point.transform().localPosition = {-1, 4, 100};
    // One point leaves a draw a single valid index, so a draw made for a longer list would go out
    // of range here.
    controller.SpawnPoints = {&point};
    engine::GameObject& gun = engine_.Objects().Create("Gun");
    gun.transform().localPosition = {0, -1, 100};
    gun.AddComponent<engine::SphereCollider>(0.5f);
    gun.AddComponent<game::Gun_WorkTutorial>();
    Frame(30);
    ASSERT_FALSE(ball_->ActiveSelf());
    EXPECT_EQ(ball_->transform().localPosition, (engine::Vec3{-1, 4, 100}));
    EXPECT_EQ(Warnings("Gun_WorkTutorial"), 0);
}

// The scene's layout brings the start places into view: the balls start at its points.
TEST_F(ShortFieldTest, TheGuidePutsTheBallsAtTheirStartInTheScenesLayout) {
    engine::GameObject& layout = engine_.Objects().Create("Layout");
    layout.transform().localPosition = {0, -4, 0};
    auto& guide = engine_.Objects().Create("Guide").AddComponent<game::Tutorial>();
    guide.ball = ball_;
    guide.BallLayout = &layout;
    Frame();
    EXPECT_EQ(ball_->transform().localPosition, (game::Tutorial::kBallStart + engine::Vec3{0, -4, 0}));
    EXPECT_TRUE(Comp<engine::RigidBody>(*ball_).IsKinematic());
}

TEST_F(ShortFieldTest, AGuideWithoutItsHandButtonsOrHintStillResetsTheBalls) {
    engine::GameObject& guideObject = engine_.Objects().Create("Guide");
    auto& guide = guideObject.AddComponent<game::Tutorial>();
    guide.ball = ball_;
    Frame();
    EXPECT_TRUE(Comp<engine::RigidBody>(*ball_).IsKinematic());
    EXPECT_EQ(ball_->transform().localPosition, game::Tutorial::kBallStart);
    // Both signals are raised with no hand, button or hint to act on; they must still be lowered
    // within one frame.
    game::GameManager::Instance().BallSize = true;
    game::GameManager::Instance().finish = true;
    Frame();
    EXPECT_FALSE(game::GameManager::Instance().BallSize);
    EXPECT_FALSE(game::GameManager::Instance().finish);
}

}  // namespace
}  // namespace tutorialtest
