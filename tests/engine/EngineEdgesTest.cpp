// The engine's promises where they are easiest to break: long frames, many cancelled waits,
// objects made under a parent on its way out.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

Engine MakeEngine() {
    return Engine(EngineOptions{"/tmp/hookfall-edges-test", 5});
}

struct ClockCase {
    const char* name;
    std::int64_t frameUs;
    float timeScale;
};

class ClockStepsTest : public ::testing::TestWithParam<ClockCase> {};

// Game time and physics advance together: whatever the frames, the fixed steps run cover the
// game time gone by to within one step, so waits and tweens never run ahead of the balls.
TEST_P(ClockStepsTest, GameTimeAndFixedStepsAdvanceTogether) {
    Clock clock;
    clock.timeScale = GetParam().timeScale;
    std::int64_t steppedUs = 0;
    for (int frame = 0; frame < 200; ++frame) {
        const int steps = clock.BeginFrame(GetParam().frameUs);
        EXPECT_LE(steps, Clock::kMaxFixedStepsPerFrame);
        steppedUs += steps * Clock::kFixedStepUs;
        EXPECT_GE(clock.GameMicros(), steppedUs) << frame;
        EXPECT_LT(clock.GameMicros() - steppedUs, Clock::kFixedStepUs) << frame;
    }
    EXPECT_GT(clock.GameMicros(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ClockStepsTest,
    ::testing::Values(ClockCase{"Smooth", 16667, 1.0f}, ClockCase{"Stalled", 250000, 1.0f},
                      ClockCase{"StalledBeyondTheBound", 900000, 1.0f},
                      ClockCase{"DoubleSpeed", 250000, 2.0f}, ClockCase{"SlowMotion", 16667, 0.3f}),
    [](const ::testing::TestParamInfo<ClockCase>& p) { return std::string(p.param.name); });

TEST(ClockSteps, RealTimeOfAStallIsStillCountedUpToItsBound) {
    Clock clock;
    clock.timeScale = 2.0f;
    clock.BeginFrame(Clock::kMaxFrameUs * 4);
    EXPECT_EQ(clock.FrameRealMicros(), Clock::kMaxFrameUs);
    EXPECT_EQ(clock.RealMicros(), Clock::kMaxFrameUs);
}

// Where in a frame the game is paused, and how many of the frame's fixed steps run before.
struct PauseCase {
    const char* name;
    int pausingStep;  // 0: by a Start(), before any step; n: in the frame's n-th step
};

class PauseInAFrameTest : public ::testing::TestWithParam<PauseCase> {};

// A pause set before the frame's steps end stops its game time where its last step ended: waits
// and tweens (game time) stay with physics (the steps run).
TEST_P(PauseInAFrameTest, GameTimeEndsWithTheLastStepThatRan) {
    struct Pauser : Cloneable<Pauser, Behaviour> {
        int pauseAt = 0;
        int steps = 0;
        double frameDelta = -1;
        void Start() override {
            if (pauseAt == 0) Time().timeScale = 0;
        }
        void FixedUpdate() override {
            if (++steps == pauseAt) Time().timeScale = 0;
        }
        void Update() override { frameDelta = Time().DeltaTime(); }
    };
    Engine engine = MakeEngine();
    // A frame first, so the frame under test begins with part of a step already gone by.
    engine.RunFrame(Clock::kFixedStepUs + 7000);
    const std::int64_t before = engine.Time().GameMicros();
    auto& pauser = engine.Objects().Create("pauser").AddComponent<Pauser>();
    pauser.pauseAt = GetParam().pausingStep;
    engine.RunFrame(Clock::kMaxFrameUs);  // twelve steps due

    EXPECT_EQ(pauser.steps, GetParam().pausingStep);
    const std::int64_t expected = pauser.steps == 0 ? 0 : pauser.steps * Clock::kFixedStepUs - 7000;
    EXPECT_EQ(engine.Time().GameMicros() - before, expected);
    EXPECT_EQ(engine.Time().FrameGameMicros(), expected);
    EXPECT_NEAR(pauser.frameDelta, static_cast<double>(expected) * 1e-6, 1e-6);

    // Once the game goes on, the next step is due a whole step after the last one ran.
    engine.Time().timeScale = 1;
    const int stepsBefore = pauser.steps;
    engine.RunFrame(Clock::kFixedStepUs - 1 - (pauser.steps == 0 ? 7000 : 0));
    EXPECT_EQ(pauser.steps, stepsBefore);
    engine.RunFrame(1);
    EXPECT_EQ(pauser.steps, stepsBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(Frames, PauseInAFrameTest,
                         ::testing::Values(PauseCase{"ByAStart", 0}, PauseCase{"InTheFirstStep", 1},
                                           PauseCase{"InTheFifthStep", 5}, PauseCase{"InTheLastStep", 12}),
                         [](const ::testing::TestParamInfo<PauseCase>& p) {
                             return std::string(p.param.name);
                         });

// The same for a pause by input: the press handled in the input phase stops the frame's game
// time before any of its steps.
TEST(PauseInAFrame, APauseByInputRunsNoGameTime) {
    struct Stepper : Cloneable<Stepper, Behaviour> {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    struct PauseService : EngineSystem {
        explicit PauseService(Engine& e) : engine(e) {}
        void OnInput() override { engine.Time().timeScale = 0; }
        Engine& engine;
    };
    Engine engine = MakeEngine();
    auto& stepper = engine.Objects().Create("stepper").AddComponent<Stepper>();
    engine.RunFrame(Clock::kFixedStepUs * 2);
    ASSERT_EQ(stepper.steps, 2);
    const std::int64_t before = engine.Time().GameMicros();
    engine.Service<PauseService>();
    engine.RunFrame(Clock::kMaxFrameUs);
    EXPECT_EQ(stepper.steps, 2);
    EXPECT_EQ(engine.Time().GameMicros(), before);
}

struct Waiter : Cloneable<Waiter, Behaviour> {
    int woke = 0;
    Sequence Wait(double seconds) {
        co_await WaitSeconds(seconds);
        ++woke;
    }
};

// Starting and stopping a long wait over and over (a timer restarted at every tap) holds no
// more than a bounded number of wake-up entries, even at time scale 0 where none comes due.
TEST(SequenceWaits, ACancelledWaitFreesItsWakeUpEntry) {
    for (const float scale : {1.0f, 0.0f}) {
        Engine engine = MakeEngine();
        engine.Time().timeScale = scale;
        auto& waiter = engine.Objects().Create("timer").AddComponent<Waiter>();
        auto& keeper = engine.Objects().Create("keeper").AddComponent<Waiter>();
        keeper.StartSequence(keeper.Wait(0.1), "kept");
        std::size_t mostHeld = 0;
        for (int i = 0; i < 20000; ++i) {
            waiter.StartSequence(waiter.Wait(1000), "long");
            waiter.StopSequences("long");
            mostHeld = std::max(mostHeld, engine.Sequences().HeldWakeUps());
            if (i % 100 == 0) engine.RunFrame(16667);
        }
        EXPECT_LT(mostHeld, 200u) << "time scale " << scale;
        EXPECT_EQ(engine.Sequences().LiveCount(), scale == 0.0f ? 1u : 0u);
        // The wait that was kept still wakes at its time (at once the game goes on).
        engine.Time().timeScale = 1.0f;
        for (int f = 0; f < 10; ++f) engine.RunFrame(16667);
        EXPECT_EQ(keeper.woke, 1) << "time scale " << scale;
        EXPECT_EQ(waiter.woke, 0);
    }
}

// Waits longer than the clock can count (an absurd tool duration, an infinite one) never end;
// they do not wrap round and end at once. Shorter ones still end at their time.
TEST(SequenceWaits, AWaitTooLongToEndNeverEnds) {
    for (const double seconds : {1e13, 1e300, std::numeric_limits<double>::infinity(), 4.7e12}) {
        Engine engine = MakeEngine();
        auto& waiter = engine.Objects().Create("tool").AddComponent<Waiter>();
        auto& keeper = engine.Objects().Create("keeper").AddComponent<Waiter>();
        waiter.StartSequence(waiter.Wait(seconds), "long");
        keeper.StartSequence(keeper.Wait(0.5), "short");
        for (int f = 0; f < 60; ++f) engine.RunFrame(Clock::kMaxFrameUs);
        EXPECT_EQ(waiter.woke, 0) << seconds;
        EXPECT_EQ(keeper.woke, 1) << seconds;
        EXPECT_EQ(engine.Sequences().LiveCount(), 1u) << seconds;
        waiter.StopSequences("long");
        EXPECT_EQ(engine.Sequences().LiveCount(), 0u) << seconds;
    }
}

struct WakeCase {
    const char* name;
    std::int64_t nowUs;
    double seconds;
    std::int64_t wakeUs;
};

class WakeUpTimeTest : public ::testing::TestWithParam<WakeCase> {};

TEST_P(WakeUpTimeTest, FitsTheClockOrIsNever) {
    EXPECT_EQ(SequenceScheduler::WakeUpTime(GetParam().nowUs, GetParam().seconds), GetParam().wakeUs);
}

constexpr std::int64_t kNever = SequenceScheduler::kNever;
INSTANTIATE_TEST_SUITE_P(
    Waits, WakeUpTimeTest,
    ::testing::Values(WakeCase{"HalfASecond", 1000, 0.5, 501000}, WakeCase{"Zero", 1000, 0.0, 1000},
                      WakeCase{"Negative", 1000, -3.0, 1000},
                      WakeCase{"NotANumber", 1000, std::numeric_limits<double>::quiet_NaN(), 1000},
                      WakeCase{"AYear", 0, 31536000.0, 31536000000000},
                      WakeCase{"TenTrillionSeconds", 1000, 1e13, kNever},
                      WakeCase{"Infinite", 1000, std::numeric_limits<double>::infinity(), kNever},
                      WakeCase{"JustFitsButNotFromLateOn", kNever - 10, 4e12, kNever}),
    [](const ::testing::TestParamInfo<WakeCase>& p) { return std::string(p.param.name); });

// Cancelled entries dropped among live ones leave the live ones waking in order.
TEST(SequenceWaits, LiveWaitsKeepTheirOrderWhenCancelledOnesAreDropped) {
    Engine engine = MakeEngine();
    std::vector<int> order;
    struct Tagged : Cloneable<Tagged, Behaviour> {
        std::vector<int>* order = nullptr;
        Sequence Wait(double seconds, int tag) {
            co_await WaitSeconds(seconds);
            order->push_back(tag);
        }
    };
    auto& live = engine.Objects().Create("live").AddComponent<Tagged>();
    live.order = &order;
    auto& doomed = engine.Objects().Create("doomed").AddComponent<Tagged>();
    doomed.order = &order;
    for (int i = 0; i < 300; ++i) {
        // Out of wake-up order on purpose, so both the sorted run and the heap hold some.
        const int tag = (i * 37) % 300;
        live.StartSequence(live.Wait(0.01 * (tag + 1), tag), "w");
        doomed.StartSequence(doomed.Wait(0.005 * (tag + 1), -1), "d");
    }
    doomed.StopAllSequences();
    EXPECT_LT(engine.Sequences().HeldWakeUps(), 450u);
    for (int f = 0; f < 300; ++f) engine.RunFrame(20000);
    ASSERT_EQ(order.size(), 300u);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

// A child made under a parent already marked for destruction goes with it at the end of the
// frame, rather than living on as a root placed at its local position.
TEST(Destroy, AChildMadeUnderAMarkedParentGoesWithIt) {
    Engine engine = MakeEngine();
    GameObject& parent = engine.Objects().Create("parent");
    parent.transform().localPosition = {5, 5, 0};
    GameObject& early = engine.Objects().Create("early", &parent);
    engine.Objects().Destroy(parent);
    GameObject& late = engine.Objects().Create("late", &parent);
    GameObject& grandchild = engine.Objects().Create("grandchild", &late);
    const ObjectRef refs[] = {parent.Handle(), early.Handle(), late.Handle(), grandchild.Handle()};
    engine.RunFrame(16667);
    for (const ObjectRef& ref : refs) EXPECT_FALSE(ref.Alive());
    EXPECT_EQ(engine.Objects().ObjectCount(), 0u);
}

// Detach hooks of one batch run while every object of the batch still exists, whatever the
// order the objects were marked in.
TEST(Destroy, DetachHooksSeeEveryObjectOfTheBatch) {
    struct Watcher : Cloneable<Watcher, Component> {
        ObjectRef other;
        bool* sawOther = nullptr;
        void OnDetached() override {
            if (sawOther) *sawOther = other.Alive();
        }
    };
    Engine engine = MakeEngine();
    GameObject& first = engine.Objects().Create("first");
    GameObject& second = engine.Objects().Create("second");
    bool sawSecond = false;
    auto& watcher = second.AddComponent<Watcher>();
    watcher.other = first.Handle();
    watcher.sawOther = &sawSecond;
    engine.Objects().Destroy(first);
    engine.Objects().Destroy(second);
    engine.RunFrame(16667);
    EXPECT_TRUE(sawSecond);
    EXPECT_EQ(engine.Objects().ObjectCount(), 0u);
}

// DestroyImmediate of an object already marked, during a scene's wake-ups, still frees it as
// the outermost call returns (not a frame later).
TEST(Destroy, ImmediateOfAMarkedObjectOutsideAFrameGoesAsTheCallsReturn) {
    struct Dropper : Cloneable<Dropper, Behaviour> {
        GameObject* victim = nullptr;
        void Awake() override {
            World& world = gameObject().GetWorld();
            world.Destroy(*victim);
            world.DestroyImmediate(*victim);
        }
    };
    Engine engine = MakeEngine();
    GameObject& victim = engine.Objects().Create("victim");
    const ObjectRef ref = victim.Handle();
    engine.Objects().BeginBuild();
    engine.Objects().Create("dropper").AddComponent<Dropper>().victim = &victim;
    {
        const World::CallScope build(engine.Objects());
        engine.Objects().EndBuild();
        EXPECT_TRUE(ref.Alive());
    }
    EXPECT_FALSE(ref.Alive());
}

struct FirstService : EngineSystem {
    explicit FirstService(Engine&) {}
    void OnInput() override { calls->push_back("first"); }
    std::vector<std::string>* calls = nullptr;
};
struct SecondService : EngineSystem {
    explicit SecondService(Engine&) {}
    void OnInput() override { calls->push_back("second"); }
    std::vector<std::string>* calls = nullptr;
};

}  // namespace

namespace engine {
template <>
struct ServiceOrder<FirstService> {
    static constexpr int value = 1;
};
template <>
struct ServiceOrder<SecondService> {
    static constexpr int value = 2;
};
}  // namespace engine

namespace {

// The services' order in a phase is the table's, not the order a host happened to make them in.
TEST(Services, RunInTheTablesOrderWhateverOrderTheyAreMadeIn) {
    for (const bool firstMadeFirst : {true, false}) {
        Engine engine = MakeEngine();
        std::vector<std::string> calls;
        if (firstMadeFirst) engine.Service<FirstService>().calls = &calls;
        engine.Service<SecondService>().calls = &calls;
        engine.Service<FirstService>().calls = &calls;
        engine.RunFrame(16667);
        EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"})) << firstMadeFirst;
    }
}

}  // namespace
