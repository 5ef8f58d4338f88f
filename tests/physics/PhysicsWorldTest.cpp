/*
 * Drives a real engine in fixed steps of 20 ms and checks what its 2D physics does to objects: who
 * is told of a contact, where bodies end up, and what point and segment queries find. Each test
 * builds its own engine, places objects through the small builders below, runs a number of steps
 * and then reads transforms, bodies and contact logs. The logs are the link between the two sides:
 * the engine calls them during a step, they record the call, and a handler set before the step may
 * switch off, hide or destroy objects in the middle of it. Several queries are made with no step
 * after a change, because the change has to show at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/Must.h"
#include "tests/support/ParamName.h"

using namespace engine;

namespace {

constexpr std::int64_t kStepUs = 20000;  // one fixed step per frame

// Records every contact call; optionally acts on it.
struct ContactLog : Cloneable<ContactLog, Behaviour> {
    // calls and names grow together, one entry per contact. The name is copied out during the call
    // because the other object may be destroyed before the test reads the log.
    std::vector<Collision> calls;
    std::vector<std::string> names;
    // Optional; an empty function means the log only records. It is given the log itself, so one
    // handler can serve several objects.
    std::function<void(ContactLog&, const Collision&)> onContact;
    void OnCollisionEnter(const Collision& c) override {
        calls.push_back(c);
        names.push_back(c.gameObject->name);
        // The handler comes last: it may destroy this log's owner, so the contact must already be
        // recorded and no later line here may use the members.
        if (onContact) onContact(*this, c);
    }
};

using testsupport::ByName;

Engine MakeEngine() {
    return Engine(EngineOptions{"/tmp/hookfall-physics-test", 3});
}

void Steps(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kStepUs);
}

// Makes a dynamic ball, which falls unless a test changes gravity or makes it kinematic. The z of
// 100 plays no part in the 2D physics, which lets tests check that stepping leaves it alone.
// colliderFirst swaps the order in which body and collider are added, as both orders must give a
// working body.
GameObject& Ball(Engine& engine, const std::string& name, Vec2 at, float radius = 0.25f,
                 bool colliderFirst = false) {
    GameObject& o = engine.Objects().Create(name);
    o.transform().localPosition = {at.x, at.y, 100};
    if (colliderFirst) {
        o.AddComponent<SphereCollider>(radius);
        o.AddComponent<RigidBody>();
    } else {
        o.AddComponent<RigidBody>();
        o.AddComponent<SphereCollider>(radius);
    }
    o.AddComponent<ContactLog>();
    return o;
}

// Has a collider but no RigidBody, so it is static. Tests that need a kinematic obstacle add the
// body afterwards. The size is the full width and height: {4, 0.2f} at the origin has its top at y
// 0.1.
GameObject& Wall(Engine& engine, const std::string& name, Vec2 at, Vec2 size) {
    GameObject& o = engine.Objects().Create(name);
    o.transform().localPosition = {at.x, at.y, 100};
    o.AddComponent<BoxCollider>(size);
    o.AddComponent<ContactLog>();
    return o;
}

ContactLog& Contacts(GameObject& o) {
    return testsupport::MustHave<ContactLog>(o, "ContactLog");
}
RigidBody& Body(GameObject& o) {
    return testsupport::MustHave<RigidBody>(o, "RigidBody");
}
Vec3 Pos(GameObject& o) {
    return o.transform().Position();
}

}  // namespace

// ---- Contacts ----------------------------------------------------------------------------------

class DropOnWall : public ::testing::TestWithParam<bool> {};

// The ball's lower edge starts at 0.75 and the wall's top is at 0.1, so it falls 0.65 units and
// lands after about 26 steps. The remaining steps let it settle and rest, which must add no
// further calls: a contact is reported when it begins, not while it lasts.
TEST_P(DropOnWall, ReportsExactlyOneContactToEachObject) {
    Engine engine = MakeEngine();
    GameObject& wall = Wall(engine, "wall", {0, 0}, {4, 0.2f});
    GameObject& ball = Ball(engine, "ball", {0, 1}, 0.25f, GetParam());
    Steps(engine, 150);  // 3 s: lands, settles, rests

    // Fatal checks, because the lines below read calls[0], which exists only if a contact was
    // recorded.
    ASSERT_EQ(Contacts(ball).names, std::vector<std::string>{"wall"});
    ASSERT_EQ(Contacts(wall).names, std::vector<std::string>{"ball"});
    // Normals point from the receiver towards the other object; the point is where they meet.
    EXPECT_NEAR(Contacts(ball).calls[0].normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(Contacts(wall).calls[0].normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(Contacts(ball).calls[0].point.y, 0.1f, 0.02f);
    // Resting on the wall, z untouched.
    EXPECT_NEAR(Pos(ball).y, 0.1f + 0.25f, 0.02f);
    EXPECT_EQ(Pos(ball).z, 100.0f);
}

INSTANTIATE_TEST_SUITE_P(ComponentOrder, DropOnWall, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& c) {
                             return std::string(c.param ? "ColliderFirst" : "BodyFirst");
                         });

struct NonDynamicCase {
    const char* name;
    bool otherHasKinematicBody;
};

class KinematicAgainst : public ::testing::TestWithParam<NonDynamicCase> {};

// A kinematic body pairs only with dynamic ones. The ball spans 0.25 to 0.75 on both axes while
// the other object reaches from -1 to 1, so they overlap from the first step, and still neither
// may be told of it or pushed out.
TEST_P(KinematicAgainst, NeitherTouchesNorMoves) {
    Engine engine = MakeEngine();
    GameObject& other = Wall(engine, "other", {0, 0}, {2, 2});
    // The body is added to an object that already has its collider, so the collider has to move
    // over to the new body.
    if (GetParam().otherHasKinematicBody) other.AddComponent<RigidBody>().SetKinematic(true);
    GameObject& ball = Ball(engine, "ball", {0.5f, 0.5f});  // well inside the other
    Body(ball).SetKinematic(true);
    Steps(engine, 30);

    EXPECT_TRUE(Contacts(ball).calls.empty());
    EXPECT_TRUE(Contacts(other).calls.empty());
    EXPECT_EQ(Pos(ball), (Vec3{0.5f, 0.5f, 100}));
    EXPECT_EQ(Pos(other), (Vec3{0, 0, 100}));
}

INSTANTIATE_TEST_SUITE_P(Pairs, KinematicAgainst,
                         ::testing::Values(NonDynamicCase{"Static", false},
                                           NonDynamicCase{"Kinematic", true}),
                         ByName());

TEST(PhysicsContacts, DynamicBodyTouchesAKinematicOne) {
    Engine engine = MakeEngine();
    GameObject& paddle = Wall(engine, "paddle", {0, 0}, {4, 0.2f});
    paddle.AddComponent<RigidBody>().SetKinematic(true);
    GameObject& ball = Ball(engine, "ball", {0, 1});
    Steps(engine, 100);
    EXPECT_EQ(Contacts(ball).names, std::vector<std::string>{"paddle"});
    EXPECT_EQ(Contacts(paddle).names, std::vector<std::string>{"ball"});
    EXPECT_NEAR(Pos(ball).y, 0.35f, 0.02f);
}

TEST(PhysicsContacts, SwitchedOffColliderGetsNoContactAndLetsBallsThrough) {
    Engine engine = MakeEngine();
    GameObject& wall = Wall(engine, "wall", {0, 0}, {4, 0.2f});
    GameObject& ball = Ball(engine, "ball", {0, 1});
    // Only the collider is switched off; the object stays active. After 60 steps the ball is near
    // y -2.7, far below the limit of -1.
    testsupport::MustHave<BoxCollider>(wall, "wall's BoxCollider").SetEnabled(false);
    Steps(engine, 60);
    EXPECT_TRUE(Contacts(ball).calls.empty());
    EXPECT_TRUE(Contacts(wall).calls.empty());
    EXPECT_LT(Pos(ball).y, -1.0f);
}

TEST(PhysicsContacts, SwitchingOffReleasesARestingBallAtOnceAndOnAgainReportsAnew) {
    Engine engine = MakeEngine();
    GameObject& wall = Wall(engine, "wall", {0, 0}, {4, 0.2f});
    GameObject& ball = Ball(engine, "ball", {0, 1});
    Steps(engine, 100);
    ASSERT_EQ(Contacts(ball).calls.size(), 1u);
    const float resting = Pos(ball).y;

    auto& box = testsupport::MustHave<BoxCollider>(wall, "wall's BoxCollider");
    box.SetEnabled(false);
    // Few steps on purpose: three drop the ball by only about 0.012 units, so it still overlaps
    // the box when that is switched on again. A longer fall would leave no overlap and so no
    // second contact.
    Steps(engine, 3);
    EXPECT_LT(Pos(ball).y, resting);  // falls through now
    box.SetEnabled(true);             // still overlapping: a new begin-contact
    Steps(engine, 1);
    EXPECT_EQ(Contacts(ball).calls.size(), 2u);
    EXPECT_EQ(Contacts(wall).calls.size(), 2u);
}

TEST(PhysicsContacts, ColliderSwitchedOffByAnEarlierCallEndsTheOtherPairsOfTheStep) {
    // Two balls touch the hook in the same step; the first catch switches the hook off, so the
    // second ball is not caught.
    Engine engine = MakeEngine();
    // Without gravity the balls stay where they are put, so both pairs begin in the one step that
    // is run. Each ball's centre is 0.5 from the hook's and the radii add up to 0.3 + 0.25 = 0.55,
    // an overlap of 0.05.
    engine.Service<PhysicsWorld>().SetGravity({0, 0});
    GameObject& hook = engine.Objects().Create("hook");
    hook.transform().localPosition = {0, 0, 100};
    hook.AddComponent<SphereCollider>(0.3f);
    int catches = 0;
    auto catchOnHook = [&catches](ContactLog&, const Collision& c) {
        if (c.gameObject->name != "hook") return;
        ++catches;
        testsupport::MustHave<SphereCollider>(c.gameObject, "the other side's SphereCollider")
            .SetEnabled(false);
    };
    GameObject& left = Ball(engine, "left", {-0.5f, 0});  // both already overlap the hook
    GameObject& right = Ball(engine, "right", {0.5f, 0});
    Contacts(left).onContact = catchOnHook;
    Contacts(right).onContact = catchOnHook;
    Steps(engine, 1);
    EXPECT_EQ(catches, 1);
    // The sum is checked rather than one particular ball, since which pair is handled first is not
    // part of the rule.
    EXPECT_EQ(Contacts(left).calls.size() + Contacts(right).calls.size(), 1u);
}

TEST(PhysicsContacts, AnObjectDestroyedByTheOtherSidesCallGetsNoCall) {
    // Each side destroys the other: whichever is called first, the second call must not come.
    Engine engine = MakeEngine();
    int calls = 0;
    auto destroyOther = [&engine, &calls](ContactLog&, const Collision& c) {
        ++calls;
        // Destroys the other object while the step is still handing out contacts, so the engine
        // has to look again at whether a receiver is there before the second call of the same
        // pair.
        engine.Objects().Destroy(*c.gameObject);
    };
    GameObject& sink = Wall(engine, "sink", {0, 0}, {4, 0.2f});
    GameObject& stone = Ball(engine, "stone", {0, 1});
    Contacts(sink).onContact = destroyOther;
    Contacts(stone).onContact = destroyOther;
    // Taken before the steps run: afterwards one of the two plain references no longer names a
    // live object, and only the ObjectRefs can be asked which one.
    ObjectRef sinkRef = &sink;
    ObjectRef stoneRef = &stone;
    Steps(engine, 60);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(sinkRef.Alive(), stoneRef.Alive());  // the one called first survives
}

struct RemovalCase {
    const char* name;
    bool hide;
};

class RemovedInAContactCall : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(RemovedInAContactCall, MissesTheRestOfItsStepsContacts) {
    // A stone starts on two sinks at once; the first sink's call removes it, so no second call.
    Engine engine = MakeEngine();
    // The sinks span -0.95 to -0.05 and 0.05 to 0.95, leaving a gap between them. The stone spans
    // -0.8 to 0.8 with its lower edge at 0.09, below the sinks' top of 0.1, so it touches both in
    // the very first step.
    GameObject& a = Wall(engine, "a", {-0.5f, 0}, {0.9f, 0.2f});
    GameObject& b = Wall(engine, "b", {0.5f, 0}, {0.9f, 0.2f});
    GameObject& stone = engine.Objects().Create("stone");
    stone.transform().localPosition = {0, 0.19f, 100};
    stone.AddComponent<RigidBody>();
    stone.AddComponent<BoxCollider>(Vec2{1.6f, 0.2f});
    int calls = 0;
    int stoneCalls = 0;
    stone.AddComponent<ContactLog>().onContact = [&stoneCalls](ContactLog&, const Collision&) {
        ++stoneCalls;
    };
    const bool hide = GetParam().hide;
    // Set on both sinks, so it does not matter which one is called first. Whichever it is removes
    // the stone, by hiding or by destroying it, and the other must then get no call.
    auto take = [&engine, &calls, hide](ContactLog&, const Collision& c) {
        ++calls;
        if (hide) {
            c.gameObject->SetActive(false);
        } else {
            engine.Objects().Destroy(*c.gameObject);
        }
    };
    Contacts(a).onContact = take;
    Contacts(b).onContact = take;
    Steps(engine, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_LE(stoneCalls, 1);  // at most the call that came before its removal
}

INSTANTIATE_TEST_SUITE_P(Ways, RemovedInAContactCall,
                         ::testing::Values(RemovalCase{"Destroyed", false}, RemovalCase{"Hidden", true}),
                         ByName());

TEST(PhysicsContacts, AnObjectFreedAtOnceByItsOwnCallGetsNoFurtherCall) {
    Engine engine = MakeEngine();
    Wall(engine, "floor", {0, 0}, {4, 0.2f});
    GameObject& ball = Ball(engine, "ball", {0, 0.3f});  // already touching
    // DestroyImmediate frees the ball inside its own call, where Destroy is used in the tests
    // above. This handler is set while the ball has just one ContactLog; the second log is added
    // below it.
    Contacts(ball).onContact = [&engine](ContactLog& self, const Collision&) {
        engine.Objects().DestroyImmediate(self.Owner());
    };
    int laterCalls = 0;
    // A second log on the same object. The engine is still going through the ball's components
    // when the first log frees them, and must stop there instead of calling this one.
    ball.AddComponent<ContactLog>().onContact = [&laterCalls](ContactLog&, const Collision&) {
        ++laterCalls;
    };
    ObjectRef ref = &ball;
    Steps(engine, 1);
    EXPECT_FALSE(ref.Alive());
    EXPECT_EQ(laterCalls, 0);
}

// ---- Forces, gravity, velocity -----------------------------------------------------------------

struct ForceCase {
    const char* name;
    ForceMode mode;
    float amount;
    float mass;
    float radius;
    // The change in speed along x. A force acts for one step, amount * 0.02 / mass: 600 * 0.02 / 2
    // = 6. An impulse is not scaled by time, amount / mass: 0.5 / 2 = 0.25, or 2 for the ball of
    // mass 0.25. The radius does not enter, because a mass set by code holds whatever the
    // collider's size.
    float expectedDv;
};

class Forces : public ::testing::TestWithParam<ForceCase> {};

TEST_P(Forces, ChangeVelocityByTheirRule) {
    const ForceCase& p = GetParam();
    Engine engine = MakeEngine();
    // With gravity off, the force under test is the only thing that can change the velocity.
    engine.Service<PhysicsWorld>().SetGravity({0, 0});
    GameObject& ball = Ball(engine, "ball", {0, 0}, p.radius);
    Body(ball).SetMass(p.mass);
    Steps(engine, 1);

    Body(ball).AddForce({p.amount, 0}, p.mode);
    // Read before any step runs, which tells the two modes apart: an impulse already shows here, a
    // force waits for the next step.
    const float before = Body(ball).velocity().x;
    Steps(engine, 1);
    const float after = Body(ball).velocity().x;
    // Three more steps show that the force was used up by the one step and that no damping slows
    // the ball; either would move the speed away from expectedDv.
    Steps(engine, 3);

    if (p.mode == ForceMode::Impulse) {
        EXPECT_NEAR(before, p.expectedDv, 1e-5f);  // at once
    } else {
        EXPECT_EQ(before, 0.0f);  // with the next step
    }
    EXPECT_NEAR(after, p.expectedDv, 1e-5f);
    EXPECT_NEAR(Body(ball).velocity().x, p.expectedDv, 1e-5f);  // one step's worth only
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Forces,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 600, 2, 0.25f, 600 * 0.02f / 2},
                      ForceCase{"ForceBigBallSameMass", ForceMode::Force, 600, 2, 1.0f, 600 * 0.02f / 2},
                      ForceCase{"Impulse", ForceMode::Impulse, 0.5f, 2, 0.25f, 0.5f / 2},
                      ForceCase{"ImpulseLightBall", ForceMode::Impulse, 0.5f, 0.25f, 0.25f, 0.5f / 0.25f}),
    ByName());

// The ball starts 0.01 above the floor and has 4 s to come to rest and fall asleep. A sleeping
// body is not simulated, so the change of gravity has to wake it. Ten steps upwards then give
// about 0.11 units, twice the 0.05 asked for.
TEST(PhysicsGravity, StartsAtMinusFiveAndAChangeMovesSleepingBalls) {
    Engine engine = MakeEngine();
    PhysicsWorld& physics = engine.Service<PhysicsWorld>();
    EXPECT_EQ(physics.Gravity(), (Vec2{0, -5}));
    Wall(engine, "floor", {0, 0}, {4, 0.2f});
    GameObject& ball = Ball(engine, "ball", {0, 0.36f});
    Steps(engine, 200);
    ASSERT_TRUE(Body(ball).IsSleeping());
    const float resting = Pos(ball).y;

    physics.SetGravity({physics.Gravity().x, 5});
    EXPECT_EQ(physics.Gravity(), (Vec2{0, 5}));
    Steps(engine, 10);
    EXPECT_GT(Pos(ball).y, resting + 0.05f);
}

TEST(PhysicsVelocity, CodeMovingADynamicBodyKeepsItsVelocity) {
    Engine engine = MakeEngine();
    engine.Service<PhysicsWorld>().SetGravity({0, 0});
    GameObject& ball = Ball(engine, "ball", {0, 0});
    Body(ball).SetVelocity({3, 0});
    Steps(engine, 5);
    EXPECT_NEAR(Pos(ball).x, 5 * 3 * 0.02f, 1e-4f);

    // Writing the transform moves the body there without touching its speed. The next step goes on
    // from the new place: -2 + 3 * 0.02 = -1.94, not from the old x of 0.3.
    ball.transform().localPosition = {-2, 4, 100};
    Steps(engine, 1);
    EXPECT_NEAR(Pos(ball).x, -2 + 3 * 0.02f, 1e-4f);
    EXPECT_NEAR(Pos(ball).y, 4.0f, 1e-5f);
    EXPECT_NEAR(Body(ball).velocity().x, 3.0f, 1e-5f);
    EXPECT_EQ(Pos(ball).z, 100.0f);
}

// Going kinematic has to clear the velocity, not just pause it. After release one step gives
// exactly -5 * 0.02 = -0.1; had the speed from the first ten steps been kept, it would be about
// -1.1.
TEST(PhysicsVelocity, KinematicHoldsWhereItIsAndFallsFromRestWhenReleased) {
    Engine engine = MakeEngine();
    GameObject& ball = Ball(engine, "ball", {0, 0});
    Steps(engine, 10);
    ASSERT_LT(Body(ball).velocity().y, 0.0f);
    Body(ball).SetKinematic(true);
    const Vec3 held = Pos(ball);
    Steps(engine, 10);
    EXPECT_EQ(Pos(ball), held);
    EXPECT_EQ(Body(ball).velocity(), (Vec2{0, 0}));

    Body(ball).SetKinematic(false);
    Steps(engine, 1);
    EXPECT_NEAR(Body(ball).velocity().y, -5 * 0.02f, 1e-5f);
}

TEST(PhysicsVelocity, KinematicBodyFollowsItsParent) {
    // A caught ball rides on the hook: kinematic, child of the moving hook.
    Engine engine = MakeEngine();
    GameObject& hook = engine.Objects().Create("hook");
    GameObject& ball = Ball(engine, "ball", {0, 0});
    Body(ball).SetKinematic(true);
    // The hook stands at the origin when the ball is attached, so the ball has no offset in x and
    // y and ends up at (1.5, -2) when the hook moves. The query points lie 0.1 from the centre,
    // inside the radius of 0.25.
    ball.transform().SetParent(&hook.transform());
    hook.transform().localPosition = {1.5f, -2, 0};
    Steps(engine, 1);
    EXPECT_EQ(engine.Service<PhysicsWorld>().CollidersAt({1.5f, -1.9f}), std::vector<GameObject*>{&ball});
    EXPECT_TRUE(engine.Service<PhysicsWorld>().CollidersAt({0, 0.1f}).empty());
}

struct FreezeCase {
    const char* name;
    bool freeze;
};

class FreezeRotation : public ::testing::TestWithParam<FreezeCase> {};

TEST_P(FreezeRotation, KeepsTheAngleOnASlope) {
    Engine engine = MakeEngine();
    GameObject& slope = Wall(engine, "slope", {0, 0}, {6, 0.2f});
    // Turned after the collider was added, so the tilt reaches the physics only by following the
    // transform.
    slope.transform().localEulerAngles.z = 30;
    GameObject& box = engine.Objects().Create("box");
    box.transform().localPosition = {0.5f, 1.2f, 100};
    box.AddComponent<RigidBody>().SetFreezeRotation(GetParam().freeze);
    box.AddComponent<BoxCollider>(Vec2{0.4f, 0.4f});
    Steps(engine, 60);
    if (GetParam().freeze) {
        // Compared exactly: a frozen body must not turn at all, while the free one lands on the 30
        // degree slope and tips towards it.
        EXPECT_EQ(box.transform().localEulerAngles.z, 0.0f);
    } else {
        EXPECT_GT(std::abs(box.transform().localEulerAngles.z), 5.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, FreezeRotation,
                         ::testing::Values(FreezeCase{"Frozen", true}, FreezeCase{"Free", false}), ByName());

// ---- Tunnelling ------------------------------------------------------------------------------

struct ObstacleCase {
    const char* name;
    bool kinematic;
    bool circle;
};

class FastBall : public ::testing::TestWithParam<ObstacleCase> {};

// At 200 units per second a step covers 4 units. Moving the ball in plain jumps from 5.3 would put
// it at 1.3 and then at -2.7, never overlapping an obstacle at 0, so the contact depends on
// checking the path between the two positions.
TEST_P(FastBall, DoesNotPassThroughAThinObstacle) {
    Engine engine = MakeEngine();
    GameObject& obstacle = engine.Objects().Create("obstacle");
    obstacle.transform().localPosition = {0, 0, 100};
    if (GetParam().circle) {
        obstacle.AddComponent<SphereCollider>(0.15f);
    } else {
        obstacle.AddComponent<BoxCollider>(Vec2{4, 0.05f});
    }
    if (GetParam().kinematic) obstacle.AddComponent<RigidBody>().SetKinematic(true);
    GameObject& ball = Ball(engine, "ball", {0, 5.3f}, 0.1f);
    // Starts far below the obstacle, so the last check also fails if no contact call ever comes.
    float yAtContact = -100;
    Contacts(ball).onContact = [&yAtContact](ContactLog& self, const Collision&) {
        yAtContact = self.Owner().transform().Position().y;
    };
    Body(ball).SetVelocity({0, -200});
    // Stops at the first contact, and the limit of 30 steps ends the loop if there is none.
    for (int i = 0; i < 30 && Contacts(ball).calls.empty(); ++i) Steps(engine, 1);
    EXPECT_EQ(Contacts(ball).names, std::vector<std::string>{"obstacle"});
    EXPECT_GT(yAtContact, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, FastBall,
                         ::testing::Values(ObstacleCase{"StaticWall", false, false},
                                           ObstacleCase{"KinematicWall", true, false},
                                           ObstacleCase{"HookHead", false, true}),
                         ByName());

// ---- Showing, hiding, sizes, copies --------------------------------------------------------------

TEST(PhysicsActive, HiddenObjectsBodyLeavesTheWorldAndComesBackWhenShown) {
    Engine engine = MakeEngine();
    PhysicsWorld& physics = engine.Service<PhysicsWorld>();
    GameObject& wall = Wall(engine, "wall", {0, 0}, {4, 0.2f});
    wall.SetActive(false);
    // No step runs between hiding and asking, so the collider must leave both kinds of query at
    // once. Showing it again below is checked in the same way.
    EXPECT_TRUE(physics.CollidersAt({0, 0}).empty());
    EXPECT_FALSE(physics.RaycastSegment({0, 1}, {0, -1}).has_value());
    GameObject& ball = Ball(engine, "ball", {0, 1});
    Steps(engine, 40);
    EXPECT_LT(Pos(ball).y, -0.5f);
    EXPECT_TRUE(Contacts(ball).calls.empty());

    wall.SetActive(true);
    EXPECT_EQ(physics.CollidersAt({0, 0}), std::vector<GameObject*>{&wall});
    ASSERT_TRUE(physics.RaycastSegment({0, 1}, {0, -1}).has_value());
}

TEST(PhysicsActive, HiddenBallHangsAndComesBackWhereItsTransformWasPut) {
    Engine engine = MakeEngine();
    GameObject& ball = Ball(engine, "ball", {0, 0});
    Steps(engine, 5);
    ball.SetActive(false);
    ball.transform().localPosition = {1.25f, 5.33f, 100};  // parked while out of play
    Steps(engine, 20);
    // Exact, because a hidden body is neither simulated nor allowed to write its old place over
    // the one set by code.
    EXPECT_EQ(Pos(ball), (Vec3{1.25f, 5.33f, 100}));
    ball.SetActive(true);
    // Asked before the next step: showing the ball has to place its body from the transform, not
    // where it was when hidden.
    EXPECT_EQ(engine.Service<PhysicsWorld>().CollidersAt({1.25f, 5.33f}), std::vector<GameObject*>{&ball});
    Steps(engine, 5);
    EXPECT_LT(Pos(ball).y, 5.33f);
}

struct ScaleCase {
    const char* name;
    Vec3 parentScale;
    Vec3 localScale;
    float worldRadius;  // of a 0.5 circle
};

class ColliderScale : public ::testing::TestWithParam<ScaleCase> {};

// The world radius is the local one times the larger of the x and y world scales, parents
// included; z is ignored. Under a parent at 0.5 a local scale of 3 gives 0.5 * 3 * 0.5 = 0.75, and
// the uneven {1, 3} gives 0.5 * 3 = 1.5.
TEST_P(ColliderScale, CircleFollowsTheWorldScale) {
    const ScaleCase& p = GetParam();
    Engine engine = MakeEngine();
    PhysicsWorld& physics = engine.Service<PhysicsWorld>();
    GameObject& parent = engine.Objects().Create("parent");
    GameObject& o = engine.Objects().Create("o", &parent);
    auto& circle = o.AddComponent<SphereCollider>(0.5f);
    // Lets the circle exist at its first size, so the scales set afterwards test a change to a
    // live collider rather than its creation.
    Steps(engine, 1);
    parent.transform().localScale = p.parentScale;
    o.transform().localScale = p.localScale;
    Steps(engine, 1);
    EXPECT_FLOAT_EQ(circle.WorldRadius(), p.worldRadius);
    EXPECT_EQ(physics.CollidersAt({p.worldRadius - 0.01f, 0}).size(), 1u);
    EXPECT_TRUE(physics.CollidersAt({p.worldRadius + 0.01f, 0}).empty());
}

INSTANTIATE_TEST_SUITE_P(Scales, ColliderScale,
                         ::testing::Values(ScaleCase{"Unscaled", {1, 1, 1}, {1, 1, 1}, 0.5f},
                                           ScaleCase{"Doubled", {1, 1, 1}, {2, 2, 1}, 1.0f},
                                           ScaleCase{"UnderScaledParent", {0.5f, 0.5f, 1}, {3, 3, 1}, 0.75f},
                                           ScaleCase{"UnevenTakesLarger", {1, 1, 1}, {1, 3, 0.5f}, 1.5f}),
                         ByName());

// The small ball rests with its centre at 0.175. Growing to radius 0.25 puts its lower edge at
// -0.075, inside the floor, and the solver pushes it up to 0.35. The touch never ends during the
// resize, so it must not be reported a second time.
TEST(PhysicsScale, ResizedRestingBallGrowsWithoutANewContact) {
    Engine engine = MakeEngine();
    Wall(engine, "floor", {0, 0}, {4, 0.2f});
    GameObject& ball = Ball(engine, "ball", {0, 0.4f});
    ball.transform().localScale = {0.3f, 0.3f, 0.5f};  // radius 0.075
    Steps(engine, 100);
    ASSERT_EQ(Contacts(ball).calls.size(), 1u);
    EXPECT_NEAR(Pos(ball).y, 0.1f + 0.075f, 0.02f);

    ball.transform().localScale = {1, 1, 0.5f};  // radius 0.25
    Steps(engine, 50);
    EXPECT_NEAR(Pos(ball).y, 0.1f + 0.25f, 0.02f);
    EXPECT_EQ(Contacts(ball).calls.size(), 1u);
}

TEST(PhysicsScale, ShrunkToNothingTouchesNothing) {
    Engine engine = MakeEngine();
    GameObject& gun = engine.Objects().Create("gun");
    gun.AddComponent<SphereCollider>(0.5f);
    // A circle of radius zero is no valid shape, so the collider must count as absent. The ball
    // falls through the origin to about -0.64.
    gun.transform().localScale = {0, 0, 0};
    GameObject& ball = Ball(engine, "ball", {0, 1});
    Steps(engine, 40);
    EXPECT_TRUE(Contacts(ball).calls.empty());
    EXPECT_LT(Pos(ball).y, -0.5f);
}

TEST(PhysicsCopies, ACopyHasItsOwnWorkingBody) {
    Engine engine = MakeEngine();
    Wall(engine, "floor", {0, 0}, {10, 0.2f});
    GameObject& original = Ball(engine, "stone", {-2, 7});
    Body(original).SetKinematic(true);  // a parked template
    Body(original).SetMass(3);
    Body(original).SetFreezeRotation(true);

    // No step has run yet, so the copy starts with an empty log and what it holds later is its
    // own.
    GameObject& copy = engine.Objects().Instantiate(original);
    EXPECT_NE(copy.GetComponent<RigidBody>(), original.GetComponent<RigidBody>());
    EXPECT_TRUE(Body(copy).IsKinematic());
    EXPECT_EQ(Body(copy).Mass(), 3.0f);
    EXPECT_TRUE(Body(copy).FreezeRotation());
    copy.transform().localPosition = {2, 1, 100};
    Body(copy).SetKinematic(false);
    Steps(engine, 100);

    EXPECT_NEAR(Pos(copy).x, 2.0f, 1e-4f);
    EXPECT_NEAR(Pos(copy).y, 0.35f, 0.02f);
    EXPECT_EQ(Contacts(copy).names, std::vector<std::string>{"floor"});
    EXPECT_EQ(Pos(original), (Vec3{-2, 7, 100}));  // the template hangs where it was
    EXPECT_TRUE(Contacts(original).calls.empty());

    // Destroying the template must leave the copy's body working. The copy is then lifted off the
    // floor, where it may have been asleep, and has to fall again.
    engine.Objects().Destroy(original);
    Steps(engine, 1);
    copy.transform().localPosition = {2, 3, 100};
    Steps(engine, 5);
    EXPECT_LT(Pos(copy).y, 3.0f);
}

TEST(PhysicsCopies, DestroyingAnObjectRemovesItsBody) {
    Engine engine = MakeEngine();
    PhysicsWorld& physics = engine.Service<PhysicsWorld>();
    GameObject& wall = Wall(engine, "wall", {0, 0}, {4, 0.2f});
    GameObject& ball = Ball(engine, "ball", {0, 3});
    // Compared as a difference, so the test does not depend on what else the world may hold.
    const int bodies = physics.BodyCount();
    engine.Objects().Destroy(wall);
    Steps(engine, 1);
    EXPECT_EQ(physics.BodyCount(), bodies - 1);
    Steps(engine, 60);
    EXPECT_LT(Pos(ball).y, -0.5f);
    EXPECT_TRUE(Contacts(ball).calls.empty());
}

// ---- Queries -----------------------------------------------------------------------------------

TEST(PhysicsQueries, CollidersAtFindsEveryEnabledShownColliderOnce) {
    Engine engine = MakeEngine();
    PhysicsWorld& physics = engine.Service<PhysicsWorld>();
    GameObject& a = Wall(engine, "a", {0, 0}, {2, 2});
    GameObject& b = engine.Objects().Create("b");
    b.AddComponent<SphereCollider>(0.5f);
    b.AddComponent<BoxCollider>(Vec2{0.5f, 0.5f});  // two colliders, one object
    GameObject& off = Wall(engine, "off", {0, 0}, {2, 2});
    testsupport::MustHave<BoxCollider>(off, "off's BoxCollider").SetEnabled(false);

    auto found = physics.CollidersAt({0.1f, 0.1f});
    // The order of the result is not part of the rule, so both sides are brought into order by
    // name. The object b appears once although the point lies in both its circle and its box.
    std::sort(found.begin(), found.end(), [](auto* x, auto* y) { return x->name < y->name; });
    EXPECT_EQ(found, (std::vector<GameObject*>{&a, &b}));
    EXPECT_TRUE(physics.CollidersAt({5, 5}).empty());
}

TEST(PhysicsQueries, CollidersAtSeesWhereTweensPutObjectsBeforeTheStep) {
    Engine engine = MakeEngine();
    PhysicsWorld& physics = engine.Service<PhysicsWorld>();
    GameObject& gun = engine.Objects().Create("gun");
    gun.AddComponent<SphereCollider>(0.3f);
    // Gives the body a place at the origin first. The query below must then read the moved
    // transform itself, without waiting for a step to carry it over.
    Steps(engine, 1);
    gun.transform().localPosition = {-1.76f, 2, 100};
    EXPECT_EQ(physics.CollidersAt({-1.76f, 2}), std::vector<GameObject*>{&gun});
}

TEST(PhysicsQueries, RaycastSegmentReturnsTheClosestUsableHit) {
    Engine engine = MakeEngine();
    PhysicsWorld& physics = engine.Service<PhysicsWorld>();
    GameObject& near = Wall(engine, "near", {0, 1}, {2, 0.2f});
    GameObject& far = Wall(engine, "far", {0, 3}, {2, 0.2f});
    Steps(engine, 1);

    // The segment is 5 units long and meets the lower face of the near wall at y 0.9, after 1.9
    // units, so the fraction is 0.38 of the way. The normal points back towards the start.
    auto hit = physics.RaycastSegment({0, -1}, {0, 4});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, &near);
    EXPECT_NEAR(hit->point.y, 0.9f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(hit->fraction, 1.9f / 5.0f, 1e-4f);

    testsupport::MustHave<BoxCollider>(near, "near's BoxCollider").SetEnabled(false);
    hit = physics.RaycastSegment({0, -1}, {0, 4});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, &far);

    EXPECT_FALSE(physics.RaycastSegment({0, -1}, {0, 0}).has_value());   // stops short
    EXPECT_FALSE(physics.RaycastSegment({0, -1}, {0, -1}).has_value());  // no length
}

// ---- Sensors and tap surfaces ------------------------------------------------------------------

struct NonBlockingCase {
    const char* name;
    bool tapsOnly;
    bool reportsContact;
};

class NonBlockingCollider : public ::testing::TestWithParam<NonBlockingCase> {};

// A wall that is a sensor or a tap surface lets the ball fall through it and stops no particle;
// the sensor still reports the touch, the tap surface does not, and both take taps.
TEST_P(NonBlockingCollider, LetsBallsThroughAndTakesTaps) {
    const NonBlockingCase c = GetParam();
    Engine engine = MakeEngine();
    PhysicsWorld& physics = engine.Service<PhysicsWorld>();
    GameObject& wall = Wall(engine, "wall", {0, 0}, {4, 0.2f});
    auto* box = wall.GetComponent<BoxCollider>();
    if (c.tapsOnly) {
        box->SetTapsOnly(true);
    } else {
        box->SetSensor(true);
    }
    GameObject& ball = Ball(engine, "ball", {0, 1});
    Steps(engine, 60);

    EXPECT_LT(Pos(ball).y, -1.0f);
    EXPECT_EQ(Contacts(ball).calls.size(), c.reportsContact ? 1u : 0u);
    EXPECT_EQ(Contacts(wall).calls.size(), c.reportsContact ? 1u : 0u);
    // By now the ball is near -2.7, beyond the segment's end at -0.5, so only the wall could be
    // hit here.
    EXPECT_FALSE(physics.RaycastSegment({0, 1}, {0, -0.5f}).has_value());
    EXPECT_EQ(physics.CollidersAt({0, 0}), std::vector<GameObject*>{&wall});
}

INSTANTIATE_TEST_SUITE_P(Kinds, NonBlockingCollider,
                         ::testing::Values(NonBlockingCase{"Sensor", false, true},
                                           NonBlockingCase{"TapsOnly", true, false}),
                         ByName{});

TEST(PhysicsSensors, ACopyKeepsTheSensorAndASwitchBackBlocksAgain) {
    Engine engine = MakeEngine();
    GameObject& wall = Wall(engine, "wall", {0, 0}, {4, 0.2f});
    testsupport::MustHave<BoxCollider>(wall, "wall's BoxCollider").SetSensor(true);
    GameObject& copy = engine.Objects().Instantiate(wall);
    EXPECT_TRUE(testsupport::MustHave<BoxCollider>(copy, "copy's BoxCollider").IsSensor());

    testsupport::MustHave<BoxCollider>(wall, "wall's BoxCollider").SetSensor(false);
    // The copy was made while the wall was a sensor and stays one. It is moved aside so that only
    // the original can stop the ball, which shows that switching back makes the collider solid
    // again.
    copy.transform().localPosition = {10, 0, 100};
    GameObject& ball = Ball(engine, "ball", {0, 1});
    Steps(engine, 60);
    EXPECT_GT(Pos(ball).y, 0.0f);
}
