/*
 * Runs small engines by hand, one frame of known length at a time, and checks the timing and
 * lifetime rules that behaviours depend on. Little probe behaviours and services count steps, note
 * wake times or append labels to a list, and the tests compare these records after an exact number
 * of frames. Much of it turns on what happens at once and what waits: destroys and scene switches
 * take effect at the end of a frame, while hiding an object acts immediately. Tests that need an
 * engine each make their own, so no object or clock carries over between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "tests/support/Must.h"

using namespace engine;

namespace {

// In whole microseconds, the unit RunFrame takes. Waits in the tests are mostly multiples of it,
// so the frame they end on can be counted: 0.4 s is 8 frames.
constexpr std::int64_t kFrame = 50000;  // 0.05 s

// The list belongs to the test and is written through without a null check, so events must be set
// before the first callback. Awake is the earliest, which is why the tests fill the fields inside
// a scene builder or between BeginBuild and EndBuild.
struct Recorder : Cloneable<Recorder, Behaviour> {
    std::vector<std::string>* events = nullptr;
    std::string label;
    int counter = 0;
    void Awake() override { events->push_back(label + ":awake"); }
    void Start() override { events->push_back(label + ":start"); }
    void Update() override { events->push_back(label + ":update"); }
    void FixedUpdate() override { events->push_back(label + ":fixed"); }
    void OnApplicationQuit() override { events->push_back(label + ":quit"); }
};

// Offers one sequence that ends after three waits and one that goes on until something outside
// ends it.
struct Ticker : Cloneable<Ticker, Behaviour> {
    int steps = 0;
    double waitSeconds = 0.4;
    bool hideSelfMidway = false;
    std::vector<double> wokeAt;

    Sequence Count() {
        for (int i = 0; i < 3; ++i) {
            co_await WaitSeconds(waitSeconds);
            ++steps;
            wokeAt.push_back(Time().Time());
            // This hides the object from inside its own running sequence. The code carries on to
            // the next co_await, and that is where it stops for good.
            if (hideSelfMidway) gameObject().SetActive(false);
        }
    }
    Sequence Frames() {
        for (;;) {
            // Waiting comes before counting, so 100 frames give 100 steps.
            co_await NextFrame();
            ++steps;
        }
    }
    // StartSequence with a name comes here to turn it into a coroutine. The empty Sequence for an
    // unknown name is what makes the start fail with a warning.
    Sequence CreateSequence(std::string_view name) override {
        if (name == "Count") return Count();
        if (name == "Frames") return Frames();
        return {};
    }
};

Engine MakeEngine() {
    // The result is built directly in the caller's variable, so the engine is not moved after
    // construction.
    return Engine(EngineOptions{"/tmp/hookfall-core-test", 7});
}

}  // namespace

TEST(Sequences, WaitFiresOnTheFrameItIsDueWithoutDrift) {
    Engine engine = MakeEngine();
    auto& ticker = engine.Objects().Create("t").AddComponent<Ticker>();
    ASSERT_TRUE(ticker.StartSequence("Count"));
    // Seven frames reach 0.35 s, just short of the 0.4 s wait.
    for (int f = 0; f < 7; ++f) engine.RunFrame(kFrame);
    EXPECT_EQ(ticker.steps, 0);
    engine.RunFrame(kFrame);  // 8 x 0.05 s = 0.4 s exactly
    EXPECT_EQ(ticker.steps, 1);
    ASSERT_EQ(ticker.wokeAt.size(), 1u);
    EXPECT_DOUBLE_EQ(ticker.wokeAt[0], 0.4);
}

TEST(Sequences, StandStillAtTimeScaleZeroButFrameWaitsGoOn) {
    Engine engine = MakeEngine();
    auto& object = engine.Objects().Create("t");
    auto& timed = object.AddComponent<Ticker>();
    auto& framed = object.AddComponent<Ticker>();
    timed.StartSequence("Count");
    framed.StartSequence("Frames");
    // The pause comes after both starts, so it catches a timed wait that is already pending.
    engine.Time().timeScale = 0;
    for (int f = 0; f < 100; ++f) engine.RunFrame(kFrame);
    EXPECT_EQ(timed.steps, 0);
    EXPECT_EQ(framed.steps, 100);
    EXPECT_EQ(engine.Time().GameMicros(), 0);
    engine.Time().timeScale = 1;
    // None of the 100 paused frames counted towards the wait, so it still needs its full 8 frames.
    for (int f = 0; f < 8; ++f) engine.RunFrame(kFrame);
    EXPECT_EQ(timed.steps, 1);
}

TEST(Sequences, EndWhenTheirObjectIsDestroyedOrHidden) {
    Engine engine = MakeEngine();
    auto& destroyed = engine.Objects().Create("d");
    auto& hidden = engine.Objects().Create("h");
    auto& child = engine.Objects().Create("c", &hidden);
    for (GameObject* o : {&destroyed, &hidden, &child}) o->AddComponent<Ticker>().StartSequence("Count");
    EXPECT_EQ(engine.Sequences().LiveCount(), 3u);
    // Destroy is put off to the end of the frame, so the count is read only after a frame has run.
    engine.Objects().Destroy(destroyed);
    hidden.SetActive(false);  // the child's sequence ends too
    engine.RunFrame(kFrame);
    EXPECT_EQ(engine.Sequences().LiveCount(), 0u);
    hidden.SetActive(true);
    // Thirty frames are 1.5 s, longer than the three waits of 0.4 s together, so a sequence that
    // had come back would show up as steps.
    for (int f = 0; f < 30; ++f) engine.RunFrame(kFrame);
    const Ticker* hiddenTicker = hidden.GetComponent<Ticker>();
    const Ticker* childTicker = child.GetComponent<Ticker>();
    ASSERT_NE(hiddenTicker, nullptr);
    ASSERT_NE(childTicker, nullptr);
    EXPECT_EQ(hiddenTicker->steps, 0);  // showing again does not bring them back
    EXPECT_EQ(childTicker->steps, 0);
}

TEST(Sequences, ASequenceThatHidesItsOwnObjectStopsAtItsNextWait) {
    Engine engine = MakeEngine();
    auto& ticker = engine.Objects().Create("t").AddComponent<Ticker>();
    ticker.hideSelfMidway = true;
    ticker.StartSequence("Count");
    // Forty frames are 2 s, enough for all three steps if hiding did not end the sequence.
    for (int f = 0; f < 40; ++f) engine.RunFrame(kFrame);
    EXPECT_EQ(ticker.steps, 1);
    EXPECT_EQ(engine.Sequences().LiveCount(), 0u);
}

TEST(Sequences, UnknownNameOrHiddenObjectIsAWarningNotAStart) {
    Engine engine = MakeEngine();
    auto& object = engine.Objects().Create("lonely");
    auto& ticker = object.AddComponent<Ticker>();
    EXPECT_FALSE(ticker.StartSequence("Nope"));
    EXPECT_TRUE(engine.Logger().Contains("No timed sequence named Nope on lonely"));
    object.SetActive(false);
    // The name is a known one this time, so only the hidden object can be the reason for the
    // refusal.
    EXPECT_FALSE(ticker.StartSequence("Count"));
    EXPECT_EQ(engine.Sequences().LiveCount(), 0u);
}

TEST(Sequences, ZeroWaitResumesNextFrameNotInALoop) {
    Engine engine = MakeEngine();
    auto& ticker = engine.Objects().Create("t").AddComponent<Ticker>();
    ticker.waitSeconds = 0;
    ticker.StartSequence("Count");
    engine.RunFrame(kFrame);
    // A wait of zero is due at once. If it resumed within the same pass, all three steps would
    // fall in this frame.
    EXPECT_EQ(ticker.steps, 1);
    engine.RunFrame(kFrame);
    EXPECT_EQ(ticker.steps, 2);
}

TEST(Handles, ReportNoObjectAfterDestroyAndSlotReuse) {
    Engine engine = MakeEngine();
    auto& object = engine.Objects().Create("a");
    auto& ticker = object.AddComponent<Ticker>();
    // One handle to the object and one to its component are followed, since both have to go dead
    // together.
    ObjectRef ref = &object;
    Ref<Ticker> tickerRef = ticker;
    engine.Objects().Destroy(object);
    EXPECT_TRUE(ref.Alive());  // destroys take effect at the end of the frame
    engine.RunFrame(kFrame);
    EXPECT_FALSE(ref.Alive());
    EXPECT_FALSE(tickerRef.Alive());
    auto& reuse = engine.Objects().Create("b");  // takes the freed slot
    // The new object sits at the same index, so the index alone cannot tell a live handle from a
    // stale one.
    EXPECT_EQ(reuse.Handle().Index(), ref.Index());
    EXPECT_FALSE(ref.Alive());
}

TEST(Handles, OutliveTheirEngine) {
    // Declared outside the block so that it is still there after the engine has been destroyed.
    ObjectRef ref;
    {
        Engine engine = MakeEngine();
        ref = &engine.Objects().Create("a");
        EXPECT_TRUE(ref.Alive());
    }
    // A second engine with a live object of its own must not make the old handle look alive again.
    Engine other = MakeEngine();
    other.Objects().Create("b");
    EXPECT_FALSE(ref.Alive());
}

TEST(Frame, CallsRunInTheDocumentedOrder) {
    Engine engine = MakeEngine();
    std::vector<std::string> events;
    // The fields are set after AddComponent, which works because wake-ups wait until the builder
    // is done. An earlier Awake would write through a null list.
    engine.Scenes().Register(0, "Scene", [&](Engine& e) {
        for (const char* label : {"a", "b"}) {
            auto& r = e.Objects().Create(label).AddComponent<Recorder>();
            r.events = &events;
            r.label = label;
        }
    });
    engine.Scenes().LoadImmediately(0);
    EXPECT_EQ(events, (std::vector<std::string>{"a:awake", "b:awake"}));
    events.clear();
    engine.RunFrame(20000);  // exactly one fixed step
    // Each phase covers both objects before the next phase begins, so b starts before a gets its
    // fixed step.
    EXPECT_EQ(events,
              (std::vector<std::string>{"a:start", "b:start", "a:fixed", "b:fixed", "a:update", "b:update"}));
    events.clear();
    engine.Time().timeScale = 0;
    engine.RunFrame(20000);  // no fixed step at time scale 0, frames go on
    EXPECT_EQ(events, (std::vector<std::string>{"a:update", "b:update"}));
    events.clear();
    engine.Shutdown();
    EXPECT_EQ(events, (std::vector<std::string>{"a:quit", "b:quit"}));
}

TEST(Frame, HiddenObjectWakesAndStartsWhenFirstShown) {
    Engine engine = MakeEngine();
    std::vector<std::string> events;
    GameObject* hidden = nullptr;
    engine.Scenes().Register(0, "Scene", [&](Engine& e) {
        hidden = &e.Objects().Create("h");
        auto& r = hidden->AddComponent<Recorder>();
        r.events = &events;
        r.label = "h";
        // Hidden before the builder returns, so the wake-up that follows a scene load passes it
        // by.
        hidden->SetActive(false);
    });
    engine.Scenes().LoadImmediately(0);
    engine.RunFrame(kFrame);
    EXPECT_TRUE(events.empty());
    hidden->SetActive(true);
    // Awake runs inside SetActive itself, while Start waits for the next frame.
    EXPECT_EQ(events, std::vector<std::string>{"h:awake"});
    // With 20000 microseconds to a step, the earlier frame of 50000 leaves at most 10000 over.
    // Together with this frame that still makes just one step.
    engine.RunFrame(20000);
    EXPECT_EQ(events, (std::vector<std::string>{"h:awake", "h:start", "h:fixed", "h:update"}));
}

TEST(Scenes, LoadDropsTheOldSceneButKeepsSurvivors) {
    Engine engine = MakeEngine();
    ObjectRef survivor, dropped, child;
    engine.Scenes().Register(1, "MainMenu", [&](Engine& e) {
        auto& music = e.Objects().Create("music");
        music.SetSurvivesSceneLoad(true);
        survivor = &music;
        auto& panel = e.Objects().Create("panel");
        dropped = &panel;
        child = &e.Objects().Create("label", &panel);
        // The wait lasts 0.4 s and only one frame of 0.05 s follows, so the sequence can end only
        // through the scene switch.
        panel.AddComponent<Ticker>().StartSequence("Count");
    });
    engine.Scenes().Register(2, "GamePlay", [](Engine& e) { e.Objects().Create("field"); });
    engine.Scenes().LoadImmediately(1);
    // Load only asks for the switch and reports whether the scene is known; LoadImmediately above
    // does it on the spot.
    EXPECT_TRUE(engine.Scenes().Load("GamePlay"));
    EXPECT_TRUE(dropped.Alive());  // switches at the end of the frame
    engine.RunFrame(kFrame);
    EXPECT_EQ(engine.Scenes().CurrentIndex(), 2);
    EXPECT_EQ(engine.Scenes().CurrentName(), "GamePlay");
    EXPECT_TRUE(survivor.Alive());
    EXPECT_FALSE(dropped.Alive());
    EXPECT_FALSE(child.Alive());
    EXPECT_EQ(engine.Sequences().LiveCount(), 0u);
    EXPECT_NE(engine.Objects().Find("field"), nullptr);
    EXPECT_FALSE(engine.Scenes().Load(9));
    EXPECT_TRUE(engine.Logger().Contains("No scene with index 9"));
}

TEST(Objects, CopyKeepsComponentStateAndChildrenAndWakesAfresh) {
    Engine engine = MakeEngine();
    std::vector<std::string> events;
    engine.Objects().BeginBuild();  // wire the fields before the wake-up, as a scene builder does
    auto& original = engine.Objects().Create("stone");
    original.tag = "stone";
    original.transform().localPosition = {1, 2, 100};
    auto& r = original.AddComponent<Recorder>();
    r.events = &events;
    r.label = "stone";
    r.counter = 41;
    engine.Objects().Create("spark", &original).transform().localPosition = {0.5f, 0, 0};
    engine.Objects().EndBuild();
    engine.RunFrame(kFrame);
    // Clears what the original recorded, so the list shows only what the copy does.
    events.clear();
    GameObject& copy = engine.Objects().Instantiate(original);
    // The copy writes to the same list under the same label because its pointer and label were
    // copied too. It wakes before Instantiate returns.
    EXPECT_EQ(events, std::vector<std::string>{"stone:awake"});
    EXPECT_EQ(copy.tag, "stone");
    const Recorder* copied = copy.GetComponent<Recorder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->counter, 41);
    EXPECT_NE(copy.GetComponent<Recorder>(), &r);
    ASSERT_EQ(copy.transform().ChildCount(), 1u);
    // The child keeps its local offset under the copied parent: 1 + 0.5 gives 1.5 across, and the
    // other two values come from the parent.
    EXPECT_EQ(testsupport::Must(copy.Child(0), "the copy's child").transform().Position(),
              (Vec3{1.5f, 2, 100}));
    EXPECT_EQ(engine.Objects().FindAllWithTag("stone").size(), 2u);
}

TEST(Objects, ReparentingKeepsTheWorldPlace) {
    Engine engine = MakeEngine();
    auto& canvas = engine.Objects().Create("canvas");
    canvas.transform().localScale = {0.5f, 0.5f, 1};
    canvas.transform().localPosition = {1, 1, 0};
    auto& item = engine.Objects().Create("item");
    item.transform().localPosition = {2, 3, 100};
    item.transform().SetParent(&canvas.transform());
    EXPECT_EQ(item.transform().Position(), (Vec3{2, 3, 100}));
    // The local place is solved backwards from the world place: (2 - 1) / 0.5 = 2 across and (3 -
    // 1) / 0.5 = 4 up. The depth stays 100 because the canvas has scale 1 there.
    EXPECT_EQ(item.transform().localPosition, (Vec3{2, 4, 100}));
    // The item's own scale has to become 2 across and up, as 2 x 0.5 keeps its world size at 1.
    EXPECT_EQ(item.transform().LossyScale(), (Vec3{1, 1, 1}));
}

TEST(Objects, LookUpsSeeActiveObjectsOnly) {
    Engine engine = MakeEngine();
    auto& a = engine.Objects().Create("windR");
    a.tag = "wall";
    EXPECT_EQ(engine.Objects().Find("windR"), &a);
    EXPECT_EQ(engine.Objects().FindWithTag("wall"), &a);
    // Hiding is enough to drop the object from both look-ups; it still exists.
    a.SetActive(false);
    EXPECT_EQ(engine.Objects().Find("windR"), nullptr);
    EXPECT_EQ(engine.Objects().FindWithTag("wall"), nullptr);
}

TEST(RandomDraws, IncludeBothBoundsAndRepeatForASeed) {
    Random a(42), b(42);
    bool sawMin = false, sawMax = false;
    // There are nine possible values, so 2000 draws leave ample room for both ends to turn up, and
    // the fixed seed gives the same outcome on each run.
    for (int i = 0; i < 2000; ++i) {
        int v = a.Range(0, 8);
        ASSERT_EQ(v, b.Range(0, 8));
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 8);
        sawMin |= v == 0;
        sawMax |= v == 8;
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(a.Range(3, 3), 3);
}

namespace {
struct Stepper : Cloneable<Stepper, Behaviour> {
    std::vector<std::pair<int, double>>* log = nullptr;
    // The waits are taken by value so that the coroutine keeps its own copy. A reference to the
    // caller's temporary list would dangle after the first suspension.
    Sequence Run(int id, std::vector<double> waits) {
        for (double w : waits) {
            co_await WaitSeconds(w);
            log->emplace_back(id, Time().Time());
        }
    }
};
}  // namespace

TEST(Sequences, MixedWaitsResumeInWakeOrderThenStartOrder) {
    Engine engine = MakeEngine();
    std::vector<std::pair<int, double>> log;
    auto& s = engine.Objects().Create("s").AddComponent<Stepper>();
    s.log = &log;
    s.StartSequence(s.Run(1, {0.3, 0.1}), "a");
    s.StartSequence(s.Run(2, {0.1, 0.1, 0.1}), "b");
    s.StartSequence(s.Run(3, {0.2, 0.05}), "c");
    s.StartSequence(s.Run(4, {0.1}), "d");
    // Ties are settled by when each wait was made. At 0.2 s sequence 3 has waited since 0 and
    // sequence 2 only since 0.1, so 3 goes first; at 0.3 s sequence 1 goes before 2 for the same
    // reason. At 0.1 s both waits date from 0, so start order decides.
    for (int f = 0; f < 20; ++f) engine.RunFrame(kFrame);
    // Same wake time: the wait made first goes first.
    const std::vector<std::pair<int, double>> expected{{2, 0.1},  {4, 0.1}, {3, 0.2}, {2, 0.2},
                                                       {3, 0.25}, {1, 0.3}, {2, 0.3}, {1, 0.4}};
    // The loop indexes both lists together, so a difference in length has to stop the test first.
    ASSERT_EQ(log.size(), expected.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].first, expected[i].first) << i;
        EXPECT_NEAR(log[i].second, expected[i].second, 1e-9) << i;
    }
}

namespace {
struct LateService : EngineSystem {
    explicit LateService(Engine&) {}
    void OnLateFrame() override { ++calls; }
    int calls = 0;
};
// Asks for another service in the middle of the late-frame phase, so the set of services grows
// while it is being run through.
struct MakerService : EngineSystem {
    explicit MakerService(Engine& e) : engine(e) {}
    void OnLateFrame() override {
        ++calls;
        engine.Service<LateService>();  // sorts in front of this one
    }
    Engine& engine;
    int calls = 0;
};
}  // namespace

namespace engine {
// Lower values run first: 5 puts this service ahead of the maker's 10, the awkward case of a
// newcomer in front of the one now running.
template <>
struct ServiceOrder<LateService> {
    static constexpr int value = 5;
};
template <>
struct ServiceOrder<MakerService> {
    static constexpr int value = 10;
};
}  // namespace engine

TEST(Services, AServiceMadeDuringAPhaseJoinsFromTheNextOneAndNothingRunsTwice) {
    Engine engine = MakeEngine();
    auto& maker = engine.Service<MakerService>();
    engine.RunFrame(kFrame);
    // The newcomer pushes the maker back one place, and a plain walk by position would then call
    // the maker a second time.
    EXPECT_EQ(maker.calls, 1);
    EXPECT_EQ(engine.Service<LateService>().calls, 0);
    engine.RunFrame(kFrame);
    EXPECT_EQ(maker.calls, 2);
    EXPECT_EQ(engine.Service<LateService>().calls, 1);
}

namespace {
struct PausesAtStart : Cloneable<PausesAtStart, Behaviour> {
    int fixedSteps = 0;
    // Starts run before the frame's fixed steps, so the time scale has to be looked at again after
    // them.
    void Start() override { Time().timeScale = 0; }
    void FixedUpdate() override { ++fixedSteps; }
};
}  // namespace

TEST(Frame, AStartThatPausesTheGameRunsNoFixedStepThatFrame) {
    Engine engine = MakeEngine();
    engine.Scenes().Register(0, "Scene",
                             [](Engine& e) { e.Objects().Create("c").AddComponent<PausesAtStart>(); });
    engine.Scenes().LoadImmediately(0);
    engine.RunFrame(40000);  // two steps would be due
    GameObject* object = engine.Objects().Find("c");
    ASSERT_NE(object, nullptr);
    const PausesAtStart* pauses = object->GetComponent<PausesAtStart>();
    ASSERT_NE(pauses, nullptr);
    EXPECT_EQ(pauses->fixedSteps, 0);
}

namespace {
struct SelfDestroyer : Cloneable<SelfDestroyer, Behaviour> {
    Sequence Run() {
        co_await NextFrame();
        // The component goes away while its own coroutine is still running, so none of its fields
        // may be used after this call.
        GetEngine().Objects().DestroyImmediate(gameObject());
        co_await NextFrame();  // never resumed: the object is gone
    }
};
}  // namespace

TEST(Sequences, ASequenceThatDestroysItsOwnObjectAtOnceEndsSafely) {
    Engine engine = MakeEngine();
    auto& destroyer = engine.Objects().Create("d").AddComponent<SelfDestroyer>();
    auto& other = engine.Objects().Create("o").AddComponent<Ticker>();
    destroyer.StartSequence(destroyer.Run(), "Run");
    other.StartSequence("Count");
    engine.RunFrame(kFrame);
    // The first frame does the destroying; the second would resume the dead sequence if it were
    // still queued.
    engine.RunFrame(kFrame);
    EXPECT_EQ(engine.Objects().Find("d"), nullptr);
    EXPECT_EQ(engine.Sequences().LiveCount(), 1u);  // the other object's sequence goes on
    other.Owner().SetActive(false);
    // No frame runs between hiding and this check, so the sequence has to end at once.
    EXPECT_EQ(engine.Sequences().LiveCount(), 0u);
}
