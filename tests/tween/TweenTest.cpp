/*
 * Checks the named easing curves and the tween service by stepping a real engine through simulated
 * time. A typical test builds an engine, creates objects, asks the TweenService for moves or
 * scales, lets a chosen number of seconds pass and then reads the transforms. The expected numbers
 * depend on how many frames ran before they are read. Values part way through a tween are compared
 * with a tolerance, while a finished tween is often compared exactly, because it has to land on
 * its target with no rounding left over.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenService.h"
#include "tests/support/ParamName.h"

using namespace engine;

namespace {

constexpr std::int64_t kFrame = 50000;  // 0.05 s

// The result is constructed directly in the caller's variable, so references taken from the engine
// afterwards never refer to a moved-from object.
Engine MakeEngine() {
    return Engine(EngineOptions{"/tmp/hookfall-tween-test", 3});
}

void RunSeconds(Engine& engine, double seconds) {
    // Adding 0.5 before the cast rounds to the nearest whole frame. 0.95 s is 19 frames of 0.05 s,
    // and plain truncation would give 18 if the division came out slightly below 19.
    const auto frames = static_cast<int>(seconds * 1e6 / static_cast<double>(kFrame) + 0.5);
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
}

// Stands for the UI's marker component.
struct UiMark : Cloneable<UiMark, Component> {};

// Records the local position its object has when it is freed, after the frame's last writes.
struct PositionAtFree : Cloneable<PositionAtFree, Component> {
    // Must be set before the owner is freed, because OnDetached writes through it without a check,
    // and the target must still exist at that moment.
    Vec3* out = nullptr;
    void OnDetached() override { *out = Owner().transform().localPosition; }
};

// Offers one sequence under a name chosen per instance and answers other names with an empty
// Sequence. Several controllers on one object can therefore be told apart by what they know and by
// their started counts.
struct Controller : Cloneable<Controller, Behaviour> {
    std::string knows;
    int started = 0;
    Sequence Work() {
        ++started;
        // Keeps the sequence alive well past the tween's completion, so that a test can still
        // count it as live.
        co_await WaitSeconds(5);
    }
    // The name is compared here and not handed to Work, so the suspended coroutine holds no view
    // into the caller's string.
    Sequence CreateSequence(std::string_view name) override { return name == knows ? Work() : Sequence{}; }
};

}  // namespace

struct EaseCase {
    const char* name;
    float t;
    float expected;
};

class EaseAtKnownPoints : public ::testing::TestWithParam<EaseCase> {};

// Expected values worked out by hand from Penner's formulas:
// inElastic(t) = -2^(10t-10) sin((10t-10.75) 2pi/3): at 0.25 the sine is sin(-5.5 pi) = 1, at 0.5 it is
// sin(-11.5 pi / 3) = sin(pi/6) = 1/2; outBounce(t) = 7.5625 t^2 below 1/2.75, then 7.5625 (t - 1.5/2.75)^2
// + 0.75; inOutBack(t) = (2t)^2 ((c+1) 2t - c) / 2 below 1/2 with c = 1.70158 * 1.525.
TEST_P(EaseAtKnownPoints, MatchesTheStandardCurve) {
    const EaseCase& c = GetParam();
    EaseFunction f = FindEase(c.name);
    // Ends the case here for an unknown name, since the next line would call through a null
    // function pointer.
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_NEAR(f(c.t), c.expected, 1e-5f) << c.name << " at " << c.t;
}

INSTANTIATE_TEST_SUITE_P(
    Penner, EaseAtKnownPoints,
    ::testing::Values(EaseCase{"easeInElastic", 0.0f, 0.0f}, EaseCase{"easeInElastic", 0.25f, -0.0055243f},
                      EaseCase{"easeInElastic", 0.5f, -0.015625f}, EaseCase{"easeInElastic", 1.0f, 1.0f},
                      EaseCase{"easeOutBounce", 0.0f, 0.0f}, EaseCase{"easeOutBounce", 0.25f, 0.47265625f},
                      EaseCase{"easeOutBounce", 0.5f, 0.765625f}, EaseCase{"easeOutBounce", 1.0f, 1.0f},
                      EaseCase{"easeInOutBack", 0.0f, 0.0f}, EaseCase{"easeInOutBack", 0.25f, -0.0996818f},
                      EaseCase{"easeInOutBack", 0.5f, 0.5f}, EaseCase{"easeInOutBack", 1.0f, 1.0f},
                      EaseCase{"easeInOutSine", 0.5f, 0.5f}, EaseCase{"easeInQuad", 0.5f, 0.25f},
                      EaseCase{"easeOutCubic", 0.5f, 0.875f}, EaseCase{"easeInExpo", 0.5f, 0.03125f}),
    [](const ::testing::TestParamInfo<EaseCase>& c) {
        // gtest needs a unique name for each case, and easeInElastic alone occurs four times, so t
        // becomes part of the name. The stream prints 0.25 as it is, without the trailing zeros
        // std::to_string would add.
        std::ostringstream at;
        at << c.param.t;
        return testsupport::CaseName(std::string(c.param.name) + "_at_" + at.str());
    });

TEST(EaseNames, AcceptTheCommonSpellings) {
    // Functions are compared by address, so each spelling must lead to the very same function and
    // not just to an equal curve. Case, dashes and a leading "ease" make no difference to the
    // lookup.
    const std::vector<std::pair<const char*, EaseFunction>> cases = {
        {"linear", ease::Linear},           {"Linear", ease::Linear},
        {"easeInOutSine", ease::InOutSine}, {"InOutSine", ease::InOutSine},
        {"EaseInOutSine", ease::InOutSine}, {"ease-in-elastic", ease::InElastic},
        {"easeinelastic", ease::InElastic}, {"easeOutBounce", ease::OutBounce},
        {"easeInBack", ease::InBack},       {"easeInOutExpo", ease::InOutExpo},
    };
    for (const auto& [name, function] : cases) EXPECT_EQ(FindEase(name), function) << name;
    EXPECT_EQ(FindEase("easeSideways"), nullptr);
    EXPECT_EQ(FindEase(""), nullptr);
    // The prefix alone names no curve, so it must fail like an unknown name instead of falling
    // back to linear.
    EXPECT_EQ(FindEase("ease"), nullptr);
}

TEST(Tweens, UnknownEaseWarnsAndRunsLinear) {
    Engine engine = MakeEngine();
    auto& object = engine.Objects().Create("slider");
    engine.Service<TweenService>().MoveTo(object, {10, 0, 0}, 1.0f,
                                          {.axes = TweenAxis::X, .ease = "easeWobbly"});
    EXPECT_TRUE(engine.Logger().Contains("Unknown ease easeWobbly, using linear"));
    // Half of the duration on a straight line from 0 to 10 gives 5. An elastic or other curved
    // fallback would give a different value here.
    RunSeconds(engine, 0.5);
    EXPECT_NEAR(object.transform().localPosition.x, 5.0f, 1e-4f);
    RunSeconds(engine, 0.5);
    EXPECT_EQ(object.transform().localPosition.x, 10.0f);
}

TEST(Tweens, NamedAxesLeaveTheOtherAxes) {
    Engine engine = MakeEngine();
    auto& tweens = engine.Service<TweenService>();
    auto& mover = engine.Objects().Create("mover");
    mover.transform().localPosition = {1, 2, 3};
    auto& ball = engine.Objects().Create("ball");
    ball.transform().localScale = {0.3f, 0.3f, 0.3f};

    // The 99s are decoys: y and z are not among the named axes, so they must keep 2 and 3. Halfway
    // through its 0.5 s the x value is 1 + (11 - 1) / 2 = 6.
    tweens.MoveTo(mover, {11, 99, 99}, 0.5f, {.axes = TweenAxis::X});
    tweens.ScaleTo(ball, {0.5f, 0.5f, 9}, 1.0f, {.axes = TweenAxis::XY});
    RunSeconds(engine, 0.25);
    ball.transform().localScale.z = 0.5f;  // the ball's own posture step writes z meanwhile
    EXPECT_NEAR(mover.transform().localPosition.x, 6.0f, 1e-4f);
    RunSeconds(engine, 0.75);

    EXPECT_EQ(mover.transform().localPosition, (Vec3{11, 2, 3}));
    // z ends at the 0.5 written from outside during the tween. A service that wrote back whole
    // vectors would leave 0.3, the value from the start, or 9 from the target.
    EXPECT_EQ(ball.transform().localScale, (Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(Tweens, WorldAndLocalTargetsUnderAScaledParent) {
    Engine engine = MakeEngine();
    auto& tweens = engine.Service<TweenService>();
    auto& canvas = engine.Objects().Create("canvas");
    canvas.transform().localPosition = {10, 0, 0};
    canvas.transform().localScale = {2, 2, 2};
    auto& inWorld = engine.Objects().Create("inWorld", &canvas);
    auto& inLocal = engine.Objects().Create("inLocal", &canvas);

    // The parent sits at x 10 with scale 2, so world x 12 is local (12 - 10) / 2 = 1. The other
    // object takes its target as local, and its local x of 3 appears in the world at 10 + 2 * 3 =
    // 16.
    tweens.MoveTo(inWorld, {12, 4, 0}, 0.2f, {.axes = TweenAxis::XY, .isLocal = false});
    tweens.MoveTo(inLocal, {3, 1, 0}, 0.2f, {.axes = TweenAxis::XY, .isLocal = true});
    RunSeconds(engine, 0.2);

    EXPECT_NEAR(inWorld.transform().Position().x, 12.0f, 1e-4f);
    EXPECT_NEAR(inWorld.transform().Position().y, 4.0f, 1e-4f);
    EXPECT_NEAR(inWorld.transform().localPosition.x, 1.0f, 1e-4f);
    EXPECT_EQ(inLocal.transform().localPosition, (Vec3{3, 1, 0}));
    EXPECT_NEAR(inLocal.transform().Position().x, 16.0f, 1e-4f);
}

TEST(Tweens, PingPongGoesThereAndBackWithoutEnd) {
    Engine engine = MakeEngine();
    auto& tweens = engine.Service<TweenService>();
    auto& hand = engine.Objects().Create("Hand");
    const TweenId id =
        tweens.ScaleTo(hand, {2, 2, 0}, 0.5f, {.axes = TweenAxis::XY, .loop = TweenLoop::PingPong});

    // Quarter legs of 0.25 s: halfway out, there, halfway back, home, and so on.
    const float expected[] = {1.5f, 2.0f, 1.5f, 1.0f};
    // Ten round trips make 200 frames. Any time lost or gained at a turning point would add up
    // over the cycles and push the later quarters outside the tolerance.
    for (int cycle = 0; cycle < 10; ++cycle) {
        for (int q = 0; q < 4; ++q) {
            RunSeconds(engine, 0.25);
            EXPECT_NEAR(hand.transform().localScale.x, expected[q], 1e-4f)
                << "cycle " << cycle << " quarter " << q;
            EXPECT_NEAR(hand.transform().localScale.y, expected[q], 1e-4f);
            // The target's z is 0, but only x and y were named, so z keeps its initial 1.
            EXPECT_EQ(hand.transform().localScale.z, 1.0f);
        }
    }
    // A ping-pong tween has no end of its own, so it stays active until it is cancelled, here
    // through the id that ScaleTo returned.
    EXPECT_TRUE(tweens.IsTweening(hand));
    tweens.Cancel(id);
    EXPECT_FALSE(tweens.IsTweening(hand));
}

TEST(Tweens, EndWithTheirObjectWithoutWritingOrCompleting) {
    Engine engine = MakeEngine();
    auto& tweens = engine.Service<TweenService>();
    auto& object = engine.Objects().Create("stone");
    // Starts at a value the tween never produces, so the check on atFree also fails if OnDetached
    // was not called.
    Vec3 atFree{-1, -1, -1};
    object.AddComponent<PositionAtFree>().out = &atFree;
    int completed = 0;
    tweens.MoveTo(object, {10, 0, 0}, 1.0f,
                  {.axes = TweenAxis::X, .onCompleteCallback = [&] { ++completed; }});
    RunSeconds(engine, 0.5);
    ASSERT_NEAR(object.transform().localPosition.x, 5.0f, 1e-4f);

    // Destroy leaves the object to be freed during a later frame. The tween still has half its way
    // to go, so a last write before the freeing would show up as an x above 5.
    engine.Objects().Destroy(object);
    RunSeconds(engine, 1.0);

    EXPECT_NEAR(atFree.x, 5.0f, 1e-4f);  // the frame that freed it did not move it on
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(Tweens, AtTimeScaleZeroFieldObjectsStandAndRealTimeObjectsFinish) {
    Engine engine = MakeEngine();
    auto& tweens = engine.Service<TweenService>();
    // Only the button carries the mark, so the predicate lets it run in real time without the
    // option. The object optedIn reaches the same result through ignoreTimeScale, and ball has
    // neither.
    tweens.SetRealTimePredicate([](const GameObject& o) { return o.GetComponent<UiMark>() != nullptr; });
    auto& ball = engine.Objects().Create("ball");
    auto& optedIn = engine.Objects().Create("optedIn");
    auto& canvas = engine.Objects().Create("canvas");
    auto& button = engine.Objects().Create("retry", &canvas);
    button.AddComponent<UiMark>();

    engine.Time().timeScale = 0;
    const TweenOptions x{.axes = TweenAxis::X, .ease = "easeInElastic"};
    tweens.MoveTo(ball, {5, 0, 0}, 0.5f, x);
    TweenOptions realTime = x;
    realTime.ignoreTimeScale = true;
    tweens.MoveTo(optedIn, {5, 0, 0}, 0.5f, realTime);
    tweens.MoveTo(button, {5, 0, 0}, 0.5f, x);
    RunSeconds(engine, 1.0);

    // An exact zero, since no game time passed for the ball in twenty frames, although its tween
    // was requested like the others.
    EXPECT_EQ(ball.transform().localPosition.x, 0.0f);
    EXPECT_EQ(optedIn.transform().localPosition.x, 5.0f);
    EXPECT_EQ(button.transform().localPosition.x, 5.0f);

    // The ball's tween was held and not dropped: with the scale back at 1, ten frames cover its
    // whole 0.5 s.
    engine.Time().timeScale = 1;
    RunSeconds(engine, 0.5);
    EXPECT_EQ(ball.transform().localPosition.x, 5.0f);
}

TEST(Tweens, CompletionStartsTheNamedSequenceOnTheGivenObject) {
    Engine engine = MakeEngine();
    auto& tweens = engine.Service<TweenService>();
    auto& controllerObject = engine.Objects().Create("controller");
    // The order in which the controllers are added matters. The first does not know the name and
    // must be passed over, the second starts the sequence, and the third knows the name as well
    // but must not start it again.
    auto& other = controllerObject.AddComponent<Controller>();
    other.knows = "SomethingElse";
    auto& first = controllerObject.AddComponent<Controller>();
    first.knows = "BallSlowerWork";
    auto& second = controllerObject.AddComponent<Controller>();
    second.knows = "BallSlowerWork";
    auto& slower = engine.Objects().Create("BallSlower");
    bool called = false;

    tweens.MoveTo(slower, {-26, 0, 0}, 1.0f,
                  {.axes = TweenAxis::X,
                   .ease = "easeInElastic",
                   .oncomplete = "BallSlowerWork",
                   .oncompletetarget = &controllerObject,
                   .onCompleteCallback = [&] { called = true; }});
    // Nineteen of the twenty frames, so neither form of completion may have happened yet. The
    // twentieth must move the object to its target, start the sequence and run the callback.
    RunSeconds(engine, 0.95);
    EXPECT_EQ(first.started, 0);
    EXPECT_FALSE(called);
    RunSeconds(engine, 0.05);

    EXPECT_EQ(slower.transform().localPosition.x, -26.0f);
    EXPECT_EQ(first.started, 1);
    EXPECT_EQ(second.started, 0);
    EXPECT_EQ(other.started, 0);
    EXPECT_TRUE(called);
    // One live sequence and not two, still waiting inside Work.
    EXPECT_EQ(engine.Sequences().LiveCount(), 1u);
    EXPECT_FALSE(engine.Logger().Contains("No timed sequence"));
}

TEST(Tweens, CompletionNamingAnUnknownSequenceWarns) {
    Engine engine = MakeEngine();
    auto& tweens = engine.Service<TweenService>();
    auto& controllerObject = engine.Objects().Create("controller");
    controllerObject.AddComponent<Controller>().knows = "BallSlowerWork";
    auto& slower = engine.Objects().Create("BallSlower");
    // The target object exists and has a controller, but that controller returns an empty Sequence
    // for this name, so the completion logs a warning and starts nothing.
    tweens.MoveTo(slower, {1, 0, 0}, 0.1f, {.oncomplete = "Typo", .oncompletetarget = &controllerObject});
    RunSeconds(engine, 0.1);
    EXPECT_TRUE(engine.Logger().Contains("Tween completion: no timed sequence named Typo on controller"));
    EXPECT_EQ(engine.Sequences().LiveCount(), 0u);
}

TEST(Tweens, HiddenObjectsKeepTweeningToTheirTarget) {
    Engine engine = MakeEngine();
    auto& slower = engine.Objects().Create("BallSlower");
    engine.Service<TweenService>().MoveTo(slower, {1000, 0, 0}, 1.0f,
                                          {.axes = TweenAxis::X, .ease = "easeInElastic"});
    // At half time easeInElastic gives -0.015625, so x is about -15.6 when the object is hidden.
    // Only a tween that goes on while its object is inactive can reach 1000.
    RunSeconds(engine, 0.5);
    slower.SetActive(false);
    RunSeconds(engine, 0.5);
    EXPECT_EQ(slower.transform().localPosition.x, 1000.0f);
}

TEST(Tweens, LaterRequestTakesOverTheAxesItDrives) {
    Engine engine = MakeEngine();
    auto& tweens = engine.Service<TweenService>();
    auto& gun = engine.Objects().Create("Gun");
    int firstCompleted = 0;

    // A long slide in, then a short slide out: the gun must end out, not be dragged back in.
    tweens.MoveTo(gun, {-1.76f, 0, 0}, 1.0f,
                  {.axes = TweenAxis::X, .onCompleteCallback = [&] { ++firstCompleted; }});
    RunSeconds(engine, 0.2);
    tweens.MoveTo(gun, {-859, 0, 0}, 0.1f, {.axes = TweenAxis::X});
    // Long enough for the first slide's remaining 0.8 s to run out, so a first tween that was
    // still active would have pulled the gun back by now.
    RunSeconds(engine, 2.0);
    EXPECT_EQ(gun.transform().localPosition.x, -859.0f);
    // Being replaced is not completing, so the first request's callback stays silent.
    EXPECT_EQ(firstCompleted, 0);

    // Moves on other axes share the object: y from the first request, x from the second.
    tweens.MoveTo(gun, {-4.3f, -2.2f, 0}, 0.01f, {.axes = TweenAxis::XY});
    // Requested before any frame runs, so the earlier tween loses x but keeps y. Its 0.01 s is
    // shorter than one frame, which brings y to -2.2 at once.
    tweens.MoveTo(gun, {-1000, 0, 0}, 0.2f, {.axes = TweenAxis::X});
    RunSeconds(engine, 0.2);
    EXPECT_EQ(gun.transform().localPosition.x, -1000.0f);
    EXPECT_EQ(gun.transform().localPosition.y, -2.2f);

    // Moves and scales do not touch each other.
    tweens.ScaleTo(gun, {0.5f, 0.5f, 1}, 0.2f, {.axes = TweenAxis::XY});
    tweens.MoveTo(gun, {1, 1, 0}, 0.2f, {.axes = TweenAxis::XY});
    RunSeconds(engine, 0.2);
    EXPECT_EQ(gun.transform().localScale, (Vec3{0.5f, 0.5f, 1}));
    EXPECT_EQ(gun.transform().localPosition, (Vec3{1, 1, 0}));
}

TEST(Tweens, CancelEndsWithoutCompleting) {
    Engine engine = MakeEngine();
    auto& tweens = engine.Service<TweenService>();
    auto& a = engine.Objects().Create("a");
    auto& b = engine.Objects().Create("b");
    int completed = 0;
    // Both objects use the same counter through the captured reference, so completed is the total
    // over all moves started with these options.
    const TweenOptions counted{.axes = TweenAxis::X, .onCompleteCallback = [&] { ++completed; }};
    tweens.MoveTo(a, {10, 0, 0}, 1.0f, counted);
    tweens.MoveTo(b, {10, 0, 0}, 1.0f, counted);
    RunSeconds(engine, 0.5);
    // Cancelling by object stops a where it is, at 5, and leaves b running. The single completion
    // counted below is therefore b's.
    tweens.Cancel(a);
    RunSeconds(engine, 1.0);
    EXPECT_NEAR(a.transform().localPosition.x, 5.0f, 1e-4f);
    EXPECT_EQ(b.transform().localPosition.x, 10.0f);
    EXPECT_EQ(completed, 1);

    tweens.MoveTo(a, {0, 0, 0}, 1.0f, counted);
    tweens.MoveTo(b, {0, 0, 0}, 1.0f, counted);
    tweens.CancelAll();
    RunSeconds(engine, 1.0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_EQ(completed, 1);
}

TEST(Tweens, ZeroOrInvalidDurationArrivesAtTheNextFrame) {
    Engine engine = MakeEngine();
    auto& tweens = engine.Service<TweenService>();
    auto& a = engine.Objects().Create("a");
    auto& b = engine.Objects().Create("b");
    tweens.MoveTo(a, {3, 0, 0}, 0.0f);
    // A ping-pong without a usable duration cannot loop, so it has to arrive and end like a
    // one-way tween instead of staying active.
    tweens.MoveTo(b, {3, 0, 0}, -1.0f, {.loop = TweenLoop::PingPong});
    engine.RunFrame(kFrame);
    EXPECT_EQ(a.transform().localPosition.x, 3.0f);
    EXPECT_EQ(b.transform().localPosition.x, 3.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}
