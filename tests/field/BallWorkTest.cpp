/*
 * Drives balls through taps and touches in a small simulated world and checks what changes in the
 * shared manager, the save and the ball itself. The fixture lays out markers, a seat, a coin and
 * named materials, and builds balls with these already wired in. A test then calls the tap handler
 * directly or moves a ball onto a hook, wall, net or bar, runs a frame so that physics reports the
 * contact, and steps time up to the moment a delayed effect is due. Unless a test sets them, coins
 * start at 100 and the resize price at 50, and the expected sums rest on that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/field/BallWork.h"
#include "tests/field/FieldFixture.h"
#include "tests/support/Must.h"
#include "tests/support/ParamName.h"

using engine::GameObject;
using engine::Vec3;
using game::BallWork;

namespace {

using testsupport::ByName;

// The balls of one test share the same markers, seat and coin, so one ball's start or resize can
// show in what another ball's checks read. GoogleTest builds a new fixture for each test, so
// nothing carries over between tests.
class BallWorkTest : public fieldtest::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // Nine spawn markers high up, away from everything the balls can touch.
        for (int i = 0; i < 9; ++i) {
            GameObject& marker = World().Create("marker" + std::to_string(i));
            // x runs from -2.4 to 2.4 in steps of 0.6, so no two markers coincide until a ball's
            // start moves one.
            marker.transform().localPosition = {-2.4f + 0.6f * static_cast<float>(i), 4.0f, 100};
            markers_.push_back(&marker);
        }
        seat_ = &World().Create("seat");
        // This local position is the offset a caught ball takes under the hook, so the hook tests
        // compare against it.
        seat_->transform().localPosition = {0, -0.4f, 0};
        coin_ = &World().Create("coin");
        coinText_ = &World().Create("coinText", coin_).AddComponent<engine::Text>();
        // Hidden from the start, so that an active coin later proves a tap showed it.
        coin_->SetActive(false);
        // The names c0 to c5 carry the index, which is how Colour() tells which material a ball
        // was given.
        for (int i = 0; i < 6; ++i) materials_.push_back({std::string(1, 'c').append(std::to_string(i)), {}});
    }

    // A ball woken and started where it is made (start steps move a marker to that place).
    GameObject& Ball(Vec3 at, float scale = 0.5f, const std::string& tag = "ball") {
        // Components added inside the build bracket do not wake until EndBuild, so BallWork finds
        // its markers, seat, coin and materials filled in. Waking it at AddComponent would run it
        // with those fields still empty.
        World().BeginBuild();
        GameObject& ball = World().Create(tag + std::to_string(++balls_));
        ball.tag = tag;
        ball.transform().localPosition = at;
        ball.transform().localScale = {scale, scale, scale};
        ball.AddComponent<engine::RigidBody>();
        ball.AddComponent<engine::SphereCollider>(0.5f);
        ball.AddComponent<engine::Renderer>();
        auto& work = ball.AddComponent<BallWork>();
        for (GameObject* m : markers_) work.OriginalPosition.push_back(m);
        work.ballPosition = seat_;
        work.Coin = coin_;
        // The materials are handed over here, so a test that wants another number of them must
        // resize materials_ before it calls Ball().
        work.BallTexture = materials_;
        World().EndBuild();
        // Lets the start steps run before the test goes on. They also set the shared BallMaterial
        // back to 0, so a test that needs a certain counter must set it after its last Ball()
        // call.
        Frames(1);
        return ball;
    }

    // Puts the ball onto the object and runs the frame whose physics step reports the touch.
    void Touch(GameObject& ball, const GameObject& target) {
        // A world position is written into a local one, which is right only while the ball has no
        // parent. A ball seated on the hook or in the net would land elsewhere.
        ball.transform().localPosition = target.transform().Position();
        Frames(1);
    }

    static BallWork& Work(GameObject& ball) {
        return testsupport::Must(ball.GetComponent<BallWork>(), "BallWork");
    }
    static engine::RigidBody& Body(GameObject& ball) {
        return testsupport::Must(ball.GetComponent<engine::RigidBody>(), "RigidBody");
    }
    static std::string Colour(GameObject& ball) {
        return testsupport::Must(ball.GetComponent<engine::Renderer>(), "Renderer").material.name;
    }
    static bool BoxOn(GameObject& o) {
        return testsupport::Must(o.GetComponent<engine::BoxCollider>(), "BoxCollider").IsEnabled();
    }
    static bool SphereOn(GameObject& o) {
        return testsupport::Must(o.GetComponent<engine::SphereCollider>(), "SphereCollider").IsEnabled();
    }

    // Compares with where the markers are now, not where SetUp put them, so the start place a
    // marker was moved to counts as well. Depth is ignored, and x and y may differ by less than
    // 0.001.
    bool AtAMarker(GameObject& ball) const {
        const Vec3 at = ball.transform().localPosition;
        return std::any_of(markers_.begin(), markers_.end(), [&](GameObject* m) {
            const Vec3 p = m->transform().localPosition;
            return std::fabs(p.x - at.x) < 1e-3f && std::fabs(p.y - at.y) < 1e-3f;
        });
    }

    std::vector<GameObject*> markers_;
    // One seat, coin and coin text serve all balls of a test; a resize moves this coin to the
    // tapped ball and writes the price into this text.
    GameObject* seat_ = nullptr;
    GameObject* coin_ = nullptr;
    engine::Text* coinText_ = nullptr;
    std::vector<engine::Material> materials_;
    // Numbers the balls across all tags, so names within a test stay distinct.
    int balls_ = 0;
};

TEST_F(BallWorkTest, StartStepsAndPosture) {
    // Set to something other than 0 before the ball exists, so the 0 found afterwards must come
    // from the ball's start.
    Manager().BallMaterial = 4;
    const Vec3 start{1.7f, -3.1f, 100};
    GameObject& ball = Ball(start, 0.3f);

    EXPECT_EQ(Manager().BallMaterial, 0);
    // One of the first four markers came to the ball; the others stayed.
    int moved = 0;
    for (int i = 0; i < 9; ++i)
        if (markers_[static_cast<std::size_t>(i)]->transform().localPosition == start) {
            EXPECT_LT(i, 4);
            ++moved;
        }
    EXPECT_EQ(moved, 1);
    EXPECT_TRUE(Body(ball).FreezeRotation());
    EXPECT_FALSE(Work(ball).AcurateSize);
    // Scale 0.5 already counts as catchable at the start, while 0.3 above does not.
    EXPECT_TRUE(Work(Ball({-1.7f, -3.1f, 100}, 0.5f)).AcurateSize);

    // A wind loosens the constraint and something squashes the depth: the next step restores both.
    Body(ball).SetFreezeRotation(false);
    ball.transform().localScale.z = 2;
    Frames(1);
    EXPECT_TRUE(Body(ball).FreezeRotation());
    // x and y keep the ball's own 0.3, but depth comes back as 0.5, not as the 0.3 it was made
    // with: the step sets a fixed depth.
    EXPECT_EQ(ball.transform().localScale, (Vec3{0.3f, 0.3f, 0.5f}));
}

TEST_F(BallWorkTest, ResizePriceRisesByTwentyAndSurvivesARestart) {
    Save().Coins = 1000;
    std::vector<std::string> shown;
    std::vector<int> coins, prices;
    for (int i = 0; i < 3; ++i) {
        // A new ball for each tap, because a ball that has been resized ignores further taps. The
        // price lives in the save, so it still rises from ball to ball.
        GameObject& ball = Ball({-2.0f + 2.0f * static_cast<float>(i), -3, 100}, 0.3f);
        Work(ball).OnMouseDown();
        shown.push_back(coinText_->text);
        coins.push_back(Save().Coins);
        prices.push_back(Save().SizeCoins);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"-50", "-70", "-90"}));
    // 1000 - 50 = 950, then 950 - 70 = 880, then 880 - 90 = 790. Each tap pays the price as it
    // stood before the tap, and the rise of 20 applies to the next one.
    EXPECT_EQ(coins, (std::vector<int>{950, 880, 790}));
    EXPECT_EQ(prices, (std::vector<int>{70, 90, 110}));

    // Read back from what was stored, not from the live save, which is what a restarted game would
    // find.
    const game::SaveData stored = Stored();
    EXPECT_EQ(stored.SizeCoins, 110);
    EXPECT_EQ(stored.Coins, 790);
}

TEST_F(BallWorkTest, ResizeHangsTheBallGrowsItAndLetsItGoAfterASecond) {
    GameObject& ball = Ball({1, -3, 100}, 0.3f);
    Work(ball).OnMouseDown();

    // No frame has run since the tap, so these checks show that the flag, the hang and the coin
    // take effect inside the tap itself, while the end of the hang waits for game time.
    EXPECT_TRUE(Work(ball).AcurateSize);
    EXPECT_TRUE(Body(ball).IsKinematic());
    EXPECT_TRUE(coin_->ActiveSelf());
    // The coin appears one unit above the ball, at the same depth.
    EXPECT_EQ(coin_->transform().Position(), (Vec3{1, -2, 100}));

    // Stops one frame short of the full second, so the pair of checks around the next frame pins
    // the release to that frame and not merely to some time before it.
    RunSeconds(0.98);
    EXPECT_TRUE(Body(ball).IsKinematic());
    EXPECT_TRUE(coin_->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(Body(ball).IsKinematic());
    EXPECT_FALSE(coin_->ActiveSelf());
    EXPECT_FLOAT_EQ(ball.transform().localScale.x, 0.5f);
    EXPECT_FLOAT_EQ(ball.transform().localScale.y, 0.5f);

    // At catchable size now, and for good: a second tap is ignored.
    Work(ball).OnMouseDown();
    // The single paid tap accounts for both values: 100 - 50 coins, and a price of 50 + 20.
    EXPECT_EQ(Save().Coins, 50);
    EXPECT_EQ(Save().SizeCoins, 70);
}

// One tap that must be refused. Each row breaks one condition for a resize (enough coins, an empty
// hook, a ball still too small) and meets the other two, so a failing row names the check that
// went missing.
struct IgnoredTap {
    std::string name;
    int coins;
    float scale;
    bool ballOnHook;
};

// GoogleTest uses this to print a case by its name in a failure message instead of dumping its
// bytes; the other case types below do the same.
std::ostream& operator<<(std::ostream& os, const IgnoredTap& c) {
    return os << c.name;
}

class BallWorkIgnoredTap : public BallWorkTest, public ::testing::WithParamInterface<IgnoredTap> {};

TEST_P(BallWorkIgnoredTap, ChangesNothing) {
    const IgnoredTap& c = GetParam();
    Save().Coins = c.coins;
    GameObject& ball = Ball({1, -3, 100}, c.scale);
    Manager().BallCatch = c.ballOnHook;
    // Read before the tap because the right value depends on the case: true for the ball made at
    // 0.5, false for the two at 0.3.
    const bool catchable = Work(ball).AcurateSize;

    Work(ball).OnMouseDown();
    // Longer than the one-second hang, so a resize that had started after all would have finished
    // and shown in the scale.
    RunSeconds(1.2);

    EXPECT_EQ(Save().Coins, c.coins);
    EXPECT_EQ(Save().SizeCoins, 50);
    // Not even an unchanged save may be written by a refused tap.
    EXPECT_FALSE(SaveFileExists());
    EXPECT_EQ(Work(ball).AcurateSize, catchable);
    EXPECT_FALSE(Body(ball).IsKinematic());
    EXPECT_FALSE(coin_->ActiveSelf());
    EXPECT_FLOAT_EQ(ball.transform().localScale.x, c.scale);
}

INSTANTIATE_TEST_SUITE_P(Taps, BallWorkIgnoredTap,
                         ::testing::Values(IgnoredTap{"OneCoinBelowThePrice", 49, 0.3f, false},
                                           IgnoredTap{"WhileABallSitsOnTheHook", 500, 0.3f, true},
                                           IgnoredTap{"BallAlreadyCatchable", 500, 0.5f, false}),
                         ByName{});

// The two rows sit on either side of the size limit: 0.5 itself is caught, 0.49 is not.
struct HookTouch {
    std::string name;
    float scale;
    bool caught;
};

std::ostream& operator<<(std::ostream& os, const HookTouch& c) {
    return os << c.name;
}

class BallWorkHookTouch : public BallWorkTest, public ::testing::WithParamInterface<HookTouch> {};

TEST_P(BallWorkHookTouch, OnlyACatchableBallIsCaught) {
    const HookTouch& c = GetParam();
    GameObject& hook = Sphere("hookRound", "hook", {0, 0, 100});
    GameObject& ball = Ball({1, -3, 100}, c.scale);
    Touch(ball, hook);

    EXPECT_EQ(Manager().BallCatch, c.caught);
    EXPECT_EQ(Manager().BallCounter, c.caught ? 1 : 0);
    // A catch switches the hook's own collider off, and that is what keeps it from taking another
    // ball; a ball that is too small must leave it on.
    EXPECT_EQ(SphereOn(hook), !c.caught);
    EXPECT_EQ(Body(ball).IsKinematic(), c.caught);
    EXPECT_EQ(catchSound_->IsPlaying(), c.caught);
    EXPECT_EQ(sidebar_->transform().localScale.z, c.caught ? 1.0f : 0.0f);
    if (c.caught) {
        // Checked with ASSERT because the local position below means the seat's offset only once
        // the ball hangs under the hook.
        ASSERT_EQ(ball.transform().Parent(), &hook.transform());
        EXPECT_EQ(ball.transform().localPosition, seat_->transform().localPosition);
    } else {
        EXPECT_EQ(ball.transform().Parent(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BallWorkHookTouch,
                         ::testing::Values(HookTouch{"HalfScaleIsCaughtAtOnce", 0.5f, true},
                                           HookTouch{"SmallerBouncesOff", 0.49f, false}),
                         ByName{});

TEST_F(BallWorkTest, ASmallBallIsCaughtOnceResized) {
    GameObject& hook = Sphere("hookRound", "hook", {0, 0, 100});
    GameObject& ball = Ball({1, -3, 100}, 0.3f);
    Touch(ball, hook);
    EXPECT_EQ(Manager().BallCounter, 0);

    // Takes the ball off the hook before the resize, so that the later Touch begins a new contact
    // rather than continuing the first. The default 100 coins cover the price of 50.
    ball.transform().localPosition = {1, -3, 100};
    Work(ball).OnMouseDown();
    RunSeconds(1.0);
    Touch(ball, hook);
    EXPECT_EQ(Manager().BallCounter, 1);
    EXPECT_EQ(ball.transform().Parent(), &hook.transform());
}

TEST_F(BallWorkTest, ACaughtBallPaysOnlyWhenReleasedHalfASecondLater) {
    GameObject& hook = Sphere("hookRound", "hook", {0, 0, 100});
    GameObject& ball = Ball({1, -3, 100});
    Touch(ball, hook);
    // The catch has already set this to 1; clearing it by hand lets the check after the release
    // prove that the release sets it again.
    sidebar_->transform().localScale.z = 0;

    // One frame short of half a second: the ball is still held, and neither the live coins nor the
    // file has changed.
    RunSeconds(0.48);
    EXPECT_EQ(Save().Coins, 100);
    EXPECT_TRUE(Manager().BallCatch);
    EXPECT_FALSE(SaveFileExists());

    Frames(1);
    EXPECT_EQ(Save().Coins, 110);
    EXPECT_EQ(Stored().Coins, 110);
    EXPECT_EQ(coinsText_->text, "110");
    EXPECT_FALSE(Manager().BallCatch);
    EXPECT_EQ(ball.transform().Parent(), nullptr);
    EXPECT_TRUE(AtAMarker(ball));
    EXPECT_FALSE(Body(ball).IsKinematic());
    EXPECT_TRUE(Body(ball).FreezeRotation());
    EXPECT_EQ(sidebar_->transform().localScale.z, 1.0f);
    // The hook stays switched off until the hook control is pressed again.
    EXPECT_FALSE(SphereOn(hook));
}

TEST_F(BallWorkTest, ACatchAtTheTopOfTheCoinsSaturatesInsteadOfOverflowing) {
    // Four below the largest 32-bit int. The reward of 10 would go 6 past it, so the sum must stop
    // at 2147483647 instead of turning negative, both in the live save and in the stored one.
    Save().Coins = 2147483647 - 4;
    GameObject& hook = Sphere("hookRound", "hook", {0, 0, 100});
    GameObject& ball = Ball({1, -3, 100});
    Touch(ball, hook);
    RunSeconds(0.5);
    EXPECT_EQ(Save().Coins, 2147483647);
    EXPECT_EQ(Stored().Coins, 2147483647);
}

TEST_F(BallWorkTest, TheHookCatchesOneBallPerPress) {
    GameObject& hook = Sphere("hookRound", "hook", {0, 0, 100});
    GameObject& first = Ball({-1, -3, 100});
    GameObject& second = Ball({1, -3, 100});
    // Both touch the hook in the same physics step.
    first.transform().localPosition = {-0.3f, 0, 100};
    second.transform().localPosition = {0.3f, 0, 100};
    Frames(1);

    EXPECT_EQ(Manager().BallCounter, 1);
    const bool firstSeated = first.transform().Parent() == &hook.transform();
    const bool secondSeated = second.transform().Parent() == &hook.transform();
    // Which ball wins depends on the order in which the contacts are reported, so the test only
    // asks that exactly one is seated, then works out the loose one from that.
    EXPECT_NE(firstSeated, secondSeated);
    EXPECT_FALSE(SphereOn(hook));
    GameObject& loose = firstSeated ? second : first;
    loose.transform().localPosition = {-2, -3, 100};

    // A third ball meets the switched-off hook: nothing; after the next press it is caught.
    GameObject& third = Ball({2, -3, 100});
    Touch(third, hook);
    EXPECT_EQ(Manager().BallCounter, 1);
    third.transform().localPosition = {2, -3, 100};
    // Runs a frame with the ball away from the hook, so the next Touch starts from apart.
    Frames(1);
    testsupport::MustHave<engine::SphereCollider>(hook, "hook's SphereCollider")
        .SetEnabled(true);  // the hook control pressed again
    Touch(third, hook);
    // Only a few frames have passed since the first catch, fewer than its half second, so the
    // first ball is still held. Switching the collider back on is enough for a second catch.
    EXPECT_EQ(Manager().BallCounter, 2);
    EXPECT_EQ(third.transform().Parent(), &hook.transform());
}

// Two balls miss in turn to show that the colour index belongs to the shared manager, not to a
// ball. Colour and new place come with the touch, while the wall stays open for 0.2 seconds: still
// off after 0.18, on again one frame later.
TEST_F(BallWorkTest, ConsecutiveMissesTakeConsecutiveColoursAndTheCounterWrapsAfterSix) {
    GameObject& wall = Box("wall", "wall", {0, 0, 100});
    GameObject& a = Ball({-2, -3, 100});
    GameObject& b = Ball({2, -3, 100});
    std::vector<std::string> colours;
    std::vector<int> counters;
    for (int miss = 0; miss < 7; ++miss) {
        GameObject& ball = miss % 2 == 0 ? a : b;
        Touch(ball, wall);
        colours.push_back(Colour(ball));
        EXPECT_TRUE(AtAMarker(ball));
        EXPECT_FALSE(BoxOn(wall)) << "miss " << miss;
        RunSeconds(0.18);
        EXPECT_FALSE(BoxOn(wall)) << "miss " << miss;
        Frames(1);
        EXPECT_TRUE(BoxOn(wall)) << "miss " << miss;
        counters.push_back(Manager().BallMaterial);
    }
    EXPECT_EQ(colours, (std::vector<std::string>{"c0", "c1", "c2", "c3", "c4", "c5", "c0"}));
    // Read once the wall has closed. The sixth miss takes colour 5 and raises the counter to 6,
    // and by the time the wall is back it is 0 again. BallMissed counts on without wrapping.
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
    EXPECT_EQ(Manager().BallMissed, 7);
}

// The colour is the counter's remainder by the number of materials: 6 of 6 gives c0, 7 of 6 gives
// c1, and 5 of 4 gives c1.
struct ColourWrap {
    std::string name;
    int materials;
    int counter;
    std::string colour;
};

std::ostream& operator<<(std::ostream& os, const ColourWrap& c) {
    return os << c.name;
}

class BallWorkColourWrap : public BallWorkTest, public ::testing::WithParamInterface<ColourWrap> {};

TEST_P(BallWorkColourWrap, AnIndexPastTheLastMaterialWraps) {
    const ColourWrap& c = GetParam();
    materials_.resize(static_cast<std::size_t>(c.materials));
    GameObject& wall = Box("wall", "wall", {0, 0, 100});
    GameObject& ball = Ball({1, -3, 100});
    // Set after Ball(), whose start steps would put it back to 0.
    Manager().BallMaterial = c.counter;
    Touch(ball, wall);
    EXPECT_EQ(Colour(ball), c.colour);
    // Only the index into the materials wraps at the touch. The counter itself goes up by one, for
    // example from 7 to 8.
    EXPECT_EQ(Manager().BallMaterial, c.counter + 1);
}

INSTANTIATE_TEST_SUITE_P(Counters, BallWorkColourWrap,
                         ::testing::Values(ColourWrap{"LastOfSix", 6, 5, "c5"},
                                           // Two misses within one wall wait at 5 carry it past 6.
                                           ColourWrap{"OnePastSix", 6, 6, "c0"},
                                           ColourWrap{"TwoPastSix", 6, 7, "c1"},
                                           ColourWrap{"FewerMaterials", 4, 5, "c1"}),
                         ByName{});

TEST_F(BallWorkTest, TwoMissesInOneStepAtTheLastColourBothGetAColour) {
    GameObject& left = Box("wallL", "wall", {-2, 0, 100});
    GameObject& right = Box("wallR", "wall", {2, 0, 100});
    GameObject& a = Ball({-1, -3, 100});
    GameObject& b = Ball({1, -3, 100});
    Manager().BallMaterial = 5;
    a.transform().localPosition = left.transform().localPosition;
    b.transform().localPosition = right.transform().localPosition;
    // A single frame for both moves, so the two misses fall into one step, before either wall's
    // wait can wrap the counter.
    Frames(1);

    std::vector<std::string> colours{Colour(a), Colour(b)};
    // Either ball may be handled first, so the colours are compared as a sorted pair: the first
    // miss takes 5, the second takes 6, which wraps to c0.
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(colours, (std::vector<std::string>{"c0", "c5"}));
    RunSeconds(0.2);
    EXPECT_TRUE(BoxOn(left));
    EXPECT_TRUE(BoxOn(right));
    // The counter stepped over 6 and no longer wraps, but the colours still cycle.
    EXPECT_EQ(Manager().BallMaterial, 7);
    Touch(a, left);
    // The counter stands at 7, and 7 wraps by six to index 1.
    EXPECT_EQ(Colour(a), "c1");
}

TEST_F(BallWorkTest, AFallOntoTwoWallsInOneStepIsOneMiss) {
    // The bottom wall and the deep wall below it, both reached in the same step.
    GameObject& bottom = Box("BottomWall", "wall", {0, -3, 100}, {4, 1});
    Box("LowerWall", "wall", {0, -3.2f, 100}, {4, 1});
    // Starts high up, because the usual start height of -3 is where these walls are.
    GameObject& a = Ball({-1, 3, 100});
    Touch(a, bottom);
    EXPECT_EQ(Manager().BallMissed, 1);
    // The next fall counts again.
    RunSeconds(0.3);
    Touch(a, bottom);
    EXPECT_EQ(Manager().BallMissed, 2);
}

// Two ways a ball can vanish while the wall it hit is still open. The closing must not depend on
// the ball, or the wall would stay open for the balls after it.
struct BallGone {
    std::string name;
    bool destroy;
};

std::ostream& operator<<(std::ostream& os, const BallGone& c) {
    return os << c.name;
}

class BallWorkBallGone : public BallWorkTest, public ::testing::WithParamInterface<BallGone> {};

TEST_P(BallWorkBallGone, TheWallItOpenedClosesOnTime) {
    GameObject& wall = Box("wall", "wall", {0, 0, 100});
    GameObject& ball = Ball({-1, -3, 100});
    Touch(ball, wall);
    ASSERT_FALSE(BoxOn(wall));

    RunSeconds(0.1);
    if (GetParam().destroy) {
        // The reference must not be used after this, since the object is gone once the frame ends.
        World().Destroy(ball);
    } else {
        ball.SetActive(false);  // as the gun takes a ball
    }
    // 0.1 + 0.08 = 0.18 seconds after the touch the wall is still open; the last 0.02 complete its
    // 0.2.
    RunSeconds(0.08);
    EXPECT_FALSE(BoxOn(wall));
    RunSeconds(0.02);
    EXPECT_TRUE(BoxOn(wall));

    // The next ball that reaches the wall is counted, not lost through it.
    GameObject& next = Ball({1, -3, 100});
    Touch(next, wall);
    EXPECT_EQ(Manager().BallMissed, 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, BallWorkBallGone,
                         ::testing::Values(BallGone{"Hidden", false}, BallGone{"Destroyed", true}), ByName{});

// What a wall miss does to the size. A ball tagged smallball that was never resized drops to 0.3;
// a resized one stays at 0.5, and a main ball of the same 0.4 is left alone.
struct SmallMiss {
    std::string name;
    std::string tag;
    float scale;
    bool resized;
    float after;
};

std::ostream& operator<<(std::ostream& os, const SmallMiss& c) {
    return os << c.name;
}

class BallWorkSmallMiss : public BallWorkTest, public ::testing::WithParamInterface<SmallMiss> {};

TEST_P(BallWorkSmallMiss, ScaleAfterTheWallWait) {
    const SmallMiss& c = GetParam();
    Save().Coins = 500;
    GameObject& wall = Box("wall", "wall", {0, 0, 100});
    GameObject& ball = Ball({1, -3, 100}, c.scale, c.tag);
    if (c.resized) {
        Work(ball).OnMouseDown();
        RunSeconds(1.0);
    }
    // Taken after the optional resize, so it is 0.5 for the resized case and 0.4 for the others.
    // The touch itself must not change it; a new size shows only after the wall's wait.
    const float before = ball.transform().localScale.x;
    Touch(ball, wall);
    EXPECT_FLOAT_EQ(ball.transform().localScale.x, before);
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(ball.transform().localScale.x, c.after);
    EXPECT_FLOAT_EQ(ball.transform().localScale.y, c.after);
}

INSTANTIATE_TEST_SUITE_P(Balls, BallWorkSmallMiss,
                         ::testing::Values(SmallMiss{"SmallBallBeforeResize", "smallball", 0.4f, false, 0.3f},
                                           SmallMiss{"SmallBallAfterResize", "smallball", 0.4f, true, 0.5f},
                                           SmallMiss{"MainBallKeepsItsSize", "ball", 0.4f, false, 0.4f}),
                         ByName{});

// Unlike the hook, which pays on release, the net pays its 10 coins and stores them in the same
// frame as the touch.
TEST_F(BallWorkTest, ANetEntryPaysAtOnceAndHoldsTheBall) {
    GameObject& net = Box("net", "net", {0, 0, 100});
    GameObject& ball = Ball({1, -3, 100});
    Touch(ball, net);

    EXPECT_EQ(Manager().BallCounter, 1);
    EXPECT_EQ(Save().Coins, 110);
    EXPECT_EQ(Stored().Coins, 110);
    EXPECT_EQ(coinsText_->text, "110");
    EXPECT_EQ(ball.transform().Parent(), &net.transform());
    EXPECT_TRUE(Body(ball).IsKinematic());
    ASSERT_EQ(controller_->NetBalls.size(), 1u);
    EXPECT_EQ(controller_->NetBalls[0].Get(), &ball);
}

TEST_F(BallWorkTest, TheNetHandBackReturnsEveryNetBall) {
    GameObject& net = Box("net", "net", {0, 0, 100}, {3, 1});
    GameObject& a = Ball({-1, -3, 100});
    GameObject& b = Ball({1, -3, 100});
    Touch(a, net);
    // Beside the first ball, which sits in the middle of the widened net. No wait comes before
    // this touch, so the net goes on taking balls after its first.
    b.transform().localPosition = {0.8f, 0, 100};
    Frames(1);
    ASSERT_EQ(controller_->NetBalls.size(), 2u);

    // The flag is a request: the next frame clears it and starts a wait of a tenth of a second,
    // and the balls stay in the list until that ends.
    Manager().net = true;
    Frames(1);
    EXPECT_FALSE(Manager().net);
    RunSeconds(0.08);
    EXPECT_EQ(controller_->NetBalls.size(), 2u);
    Frames(1);

    EXPECT_TRUE(controller_->NetBalls.empty());
    for (GameObject* ball : {&a, &b}) {
        EXPECT_EQ(ball->transform().Parent(), nullptr);
        EXPECT_TRUE(AtAMarker(*ball));
        EXPECT_FALSE(Body(*ball).IsKinematic());
    }
    EXPECT_EQ(Manager().BallCounter, 2);
    // 100 + 2 * 10 from the two entries; handing the balls back neither pays nor counts them
    // again.
    EXPECT_EQ(Save().Coins, 120);
}

// The expected direction is the ball's right axis after a turn about z: (1, 0) at 0 degrees, (0,
// 1) at 90.
struct Push {
    std::string name;
    float degrees;
    engine::Vec2 direction;
};

std::ostream& operator<<(std::ostream& os, const Push& c) {
    return os << c.name;
}

class BallWorkPush : public BallWorkTest, public ::testing::WithParamInterface<Push> {};

TEST_P(BallWorkPush, ThePushBarShovesAlongTheBallsRightAxis) {
    const Push& c = GetParam();
    GameObject& bar = Box("pushbar", "pushbar", {0, 0, 100});
    GameObject& ball = Ball({1, -3, 100});
    ball.transform().localEulerAngles.z = c.degrees;
    Touch(ball, bar);
    // The touch is also recognised by this exact log text, so changing the message breaks the
    // test.
    EXPECT_TRUE(Engine().Logger().Contains("azab"));

    // Away from the bar, the next step applies the force: dv = F dt / m.
    ball.transform().localPosition = {1, -3, 100};
    Frames(1);
    const engine::Vec2 v = Body(ball).velocity();
    // Built from the ball's own mass and the engine's step, so the check follows if either is
    // retuned.
    const float expected = BallWork::kPushForce * engine::Clock::FixedDeltaTime() / Body(ball).Mass();
    EXPECT_NEAR(v.x, c.direction.x * expected, 0.05f);
    EXPECT_NEAR(v.y, c.direction.y * expected, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Placements, BallWorkPush,
                         ::testing::Values(Push{"Upright", 0, {1, 0}}, Push{"TurnedLeft", 90, {0, 1}}),
                         ByName{});

}  // namespace
