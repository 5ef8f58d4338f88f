// DestroyImmediate and LoadImmediately called from inside the engine's calls: they wait for the
// end of the frame, and the loops that were running call every other behaviour exactly once.
// Run under AddressSanitizer, a freed object touched by a loop stops the test.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/Must.h"

using namespace engine;

namespace {

// The engine call from which the act is made. Awake falls in the scene build and Quit in Shutdown;
// the others fall inside RunFrame.
enum class When { Awake, Start, FixedStep, Frame, Contact, Tap, Sequence, Quit };
enum class What { DestroySelf, DestroyNext, LoadScene };

// Counts its calls; the behaviours around the one that misbehaves.
struct Counter : Cloneable<Counter, Behaviour> {
    int starts = 0, fixed = 0, frames = 0, quits = 0;
    void Start() override { ++starts; }
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++frames; }
    void OnApplicationQuit() override { ++quits; }
};

// Carries out act once, from the one callback that when selects. The act itself comes from the
// test, so the same behaviour serves for destroying and for loading.
struct Mischief : Cloneable<Mischief, Behaviour> {
    When when = When::Frame;
    std::function<void(Mischief&)> act;
    bool done = false;

    void Once(When now) {
        if (now != when || done || !act) return;
        // Set before act is called, so a callback that arrives while act is running cannot set it
        // off again.
        done = true;
        act(*this);
    }
    // Build sets when and act after AddComponent. Waking comes after the build, so both are in
    // place here.
    void Awake() override { Once(When::Awake); }
    void Start() override {
        Once(When::Start);
        // Started only for the Sequence case, so the other cases have no live sequence on the
        // object.
        if (when == When::Sequence) StartSequence(Later(), "Later");
    }
    void FixedUpdate() override { Once(When::FixedStep); }
    void Update() override { Once(When::Frame); }
    void OnCollisionEnter(const Collision&) override { Once(When::Contact); }
    void OnMouseDown() override { Once(When::Tap); }
    void OnApplicationQuit() override { Once(When::Quit); }
    Sequence Later() {
        co_await NextFrame();
        Once(When::Sequence);
        // Another wait after the act leaves a suspended sequence on an object that is about to go,
        // and the engine has to end it.
        co_await NextFrame();
    }
};

struct Case {
    const char* name;
    When when;
    What what;
};

// GoogleTest finds this by name when it prints a parameter, so a failure shows the case name
// instead of raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

constexpr int kCounters = 4;

bool LogHasLineStarting(const Log& log, const std::string& start) {
    for (const LogLine& line : log.Lines())
        if (line.text.rfind(start, 0) == 0) return true;
    return false;
}

// Builds the same scene for every case; only the calling callback and the act differ. The scene is
// registered here and loaded by the test, since the Awake cases already act during the load.
class ImmediateCallsTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // No gravity, so the ball does not fall away from the place where the tap and the contact
        // are expected.
        engine_.Service<PhysicsWorld>().SetGravity({0, 0});
        engine_.Service<InputService>();
        engine_.Scenes().Register(0, "Scene", [this](Engine& e) { Build(e); });
        engine_.Scenes().Register(1, "Other", [](Engine& e) { e.Objects().Create("other scene"); });
    }

    // The misbehaving object first, so that freeing it or compacting the list would shift the
    // counters after it; "next" right after it; two balls that touch from the first step.
    void Build(Engine& e) {
        GameObject& self = e.Objects().Create("mischief");
        self.transform().localPosition = {0, 0, 100};
        self.AddComponent<RigidBody>();
        self.AddComponent<SphereCollider>(0.5f);
        auto& mischief = self.AddComponent<Mischief>();
        mischief.when = GetParam().when;
        mischief.act = [this](Mischief& m) { Act(m); };
        for (int i = 0; i < kCounters; ++i) {
            GameObject& o = e.Objects().Create(i == 0 ? "next" : "counter");
            // Handles rather than pointers, because the act may destroy these objects and the test
            // asks afterwards which are left.
            counters_.push_back(ObjectRef(&o));
            o.AddComponent<Counter>();
        }
        GameObject& other = e.Objects().Create("touching");
        // The centres are 0.3 apart and the radii are 0.5 each, so the balls overlap from the
        // start. The test's tap at x -0.4 is 0.4 from the first centre, inside it, but 0.7 from
        // this one, outside.
        other.transform().localPosition = {0.3f, 0, 100};
        other.AddComponent<SphereCollider>(0.5f);
    }

    void Act(Mischief& m) {
        // Kept in the test, not in the Mischief, which may no longer exist when the result is
        // checked.
        acted_ = true;
        switch (GetParam().what) {
            case What::DestroySelf:
                engine_.Objects().DestroyImmediate(m.Owner());
                break;
            case What::DestroyNext:
                if (GameObject* next = engine_.Objects().Find("next"))
                    engine_.Objects().DestroyImmediate(*next);
                break;
            case What::LoadScene:
                engine_.Scenes().LoadImmediately(1);
                break;
        }
    }

    Engine engine_{EngineOptions{"/tmp/hookfall-immediate-test", 5}};
    std::vector<ObjectRef> counters_;
    bool acted_ = false;
};

// Loads the scene, runs frames until the act has happened, then compares the counters with the
// frames run. A loop that skipped a behaviour gives a lower count, one that called it twice a
// higher one.
TEST_P(ImmediateCallsTest, WaitsForTheEndOfTheFrameAndEveryOtherCallRunsOnce) {
    ASSERT_TRUE(engine_.Scenes().LoadImmediately(0));
    // Awake runs during LoadImmediately, before the first frame, so the destroy warning is not
    // asked for in those cases.
    const bool inFrame = GetParam().when != When::Awake;
    // Inside the misbehaving ball only, not the one it touches.
    if (GetParam().when == When::Tap) engine_.Service<InputService>().PointerDownWorld(0, {-0.4f, 0});
    int frames = 0;
    // At least one frame runs, even when Awake has already acted, so the counters have something
    // to show. Later callbacks get up to three frames, and the Quit cases run just one before
    // Shutdown sets off the act.
    do {
        engine_.RunFrame(20000);  // one fixed step each
        ++frames;
    } while (!acted_ && frames < 3 && GetParam().when != When::Quit);
    if (GetParam().when == When::Quit) engine_.Shutdown();
    ASSERT_TRUE(acted_);

    // Every counter that was not the target ran once per frame.
    for (std::size_t i = 0; i < counters_.size(); ++i) {
        GameObject* object = counters_[i].Get();
        // A counter that was the target, or went with its scene, has no calls left to compare.
        if (!object) continue;
        const Counter& c = testsupport::MustHave<Counter>(object, "object's Counter");
        EXPECT_EQ(c.starts, 1) << "counter " << i;
        // Each frame lasts exactly one fixed step, so both counts must equal frames.
        EXPECT_EQ(c.fixed, frames) << "counter " << i;
        EXPECT_EQ(c.frames, frames) << "counter " << i;
        if (GetParam().when == When::Quit) {
            EXPECT_EQ(c.quits, 1) << "counter " << i;
        }
    }
    switch (GetParam().what) {
        case What::DestroySelf:
            EXPECT_EQ(engine_.Objects().Find("mischief"), nullptr);
            // Build adds four handles each time it runs, so a size of four also shows that the
            // scene was built only once.
            EXPECT_EQ(counters_.size(), static_cast<std::size_t>(kCounters));
            break;
        case What::DestroyNext:
            EXPECT_EQ(engine_.Objects().Find("next"), nullptr);
            EXPECT_FALSE(counters_[0].Alive());
            break;
        case What::LoadScene:
            if (GetParam().when != When::Quit) {
                engine_.RunFrame(20000);  // a load from a scene build waits for a frame's end
                EXPECT_EQ(engine_.Scenes().CurrentIndex(), 1);
                EXPECT_NE(engine_.Objects().Find("other scene"), nullptr);
            }
            break;
    }
    if (inFrame && GetParam().when != When::Quit && GetParam().what != What::LoadScene) {
        EXPECT_TRUE(LogHasLineStarting(engine_.Logger(), "DestroyImmediate of")) << "no warning";
    }
    // Unlike the destroy check, this one includes Awake: a load asked for during a scene build is
    // put off with a warning too.
    if (GetParam().what == What::LoadScene && GetParam().when != When::Quit) {
        EXPECT_TRUE(LogHasLineStarting(engine_.Logger(), "LoadImmediately of scene 1")) << "no warning";
    }
}

// DestroyNext is not paired with Tap or Sequence, nor LoadScene with Quit. The case name becomes
// part of the test name, so it has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Calls, ImmediateCallsTest,
    ::testing::Values(Case{"DestroySelfFromAwake", When::Awake, What::DestroySelf},
                      Case{"DestroyNextFromAwake", When::Awake, What::DestroyNext},
                      Case{"LoadFromAwake", When::Awake, What::LoadScene},
                      Case{"DestroySelfFromStart", When::Start, What::DestroySelf},
                      Case{"DestroyNextFromStart", When::Start, What::DestroyNext},
                      Case{"LoadFromStart", When::Start, What::LoadScene},
                      Case{"DestroySelfFromFixedStep", When::FixedStep, What::DestroySelf},
                      Case{"DestroyNextFromFixedStep", When::FixedStep, What::DestroyNext},
                      Case{"LoadFromFixedStep", When::FixedStep, What::LoadScene},
                      Case{"DestroySelfFromFrame", When::Frame, What::DestroySelf},
                      Case{"DestroyNextFromFrame", When::Frame, What::DestroyNext},
                      Case{"LoadFromFrame", When::Frame, What::LoadScene},
                      Case{"DestroySelfFromContact", When::Contact, What::DestroySelf},
                      Case{"DestroyNextFromContact", When::Contact, What::DestroyNext},
                      Case{"LoadFromContact", When::Contact, What::LoadScene},
                      Case{"DestroySelfFromTap", When::Tap, What::DestroySelf},
                      Case{"LoadFromTap", When::Tap, What::LoadScene},
                      Case{"DestroySelfFromSequence", When::Sequence, What::DestroySelf},
                      Case{"LoadFromSequence", When::Sequence, What::LoadScene},
                      Case{"DestroySelfFromQuit", When::Quit, What::DestroySelf},
                      Case{"DestroyNextFromQuit", When::Quit, What::DestroyNext}),
    [](const auto& p) { return std::string(p.param.name); });

// The counterpart to the cases above: with no frame or build running, nothing is put off. The
// handle is dead right after the call and the new scene is there without a RunFrame.
TEST(ImmediateCalls, OutsideAFrameTheyHappenAtOnce) {
    Engine engine(EngineOptions{"/tmp/hookfall-immediate-test", 5});
    engine.Scenes().Register(0, "Scene", [](Engine& e) { e.Objects().Create("a"); });
    engine.Scenes().Register(1, "Other", [](Engine& e) { e.Objects().Create("b"); });
    ASSERT_TRUE(engine.Scenes().LoadImmediately(0));
    GameObject* a = engine.Objects().Find("a");
    ASSERT_NE(a, nullptr);
    // Taken before the destroy, because the plain pointer must not be used afterwards while the
    // handle can still be asked.
    const ObjectRef ref(a);
    engine.Objects().DestroyImmediate(*a);
    EXPECT_FALSE(ref.Alive());
    ASSERT_TRUE(engine.Scenes().LoadImmediately(1));
    EXPECT_NE(engine.Objects().Find("b"), nullptr);
    // An empty log shows that neither call gave the warning that goes with waiting.
    EXPECT_TRUE(engine.Logger().Lines().empty());
}

}  // namespace
