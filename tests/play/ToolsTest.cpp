// The power-up tools and the tool pause, bought through their controls in a level in play.

#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"
#include "tests/play/PlaySceneFixture.h"

namespace playtest {
namespace {

using game::Game_Controllers;
using game::SaveData;
using testsupport::Must;
using testsupport::MustHave;

// Describes one tool by pointers to members, so that a single test body can read and change the
// right fields with `Save().*c.price` or `gc.*c.label`. The two steps are what one purchase adds
// to the price and to the counter. A null `duration` marks a tool that runs until the player
// switches back, so each use of it must be guarded.
struct ToolCase {
    const char* name;
    const char* button;
    int SaveData::*price;
    int priceStep;
    int SaveData::*counter;
    int counterStep;
    float SaveData::*duration;  // null: no timed end
    engine::Ref<engine::Text> Game_Controllers::*label;
};

// GoogleTest finds this by argument lookup and prints a failing parameter by its name instead of
// as raw bytes.
std::ostream& operator<<(std::ostream& os, const ToolCase& c) {
    return os << c.name;
}

// The steps are not uniform: the net's counter rises by 2 a purchase and the gun's price by 200.
// The tests below take their expected numbers from these rows, so a changed step in the game needs
// a change here and nowhere else in the purchase tests.
const ToolCase kTools[] = {
    {"Freeze", "FreezeButton", &SaveData::FreezeCoins, 100, &SaveData::FreezeCount, 1, &SaveData::FreezeTime,
     &Game_Controllers::FreezeText},
    {"Deacceleration", "DeaccelerateButton", &SaveData::DeaccelerationCoins, 100,
     &SaveData::DeaccelerationCount, 1, &SaveData::DeaccelerationTime, &Game_Controllers::DeaccelerationText},
    {"Net", "NetButton", &SaveData::NetCollectorCoins, 100, &SaveData::NetCollectorCount, 2,
     &SaveData::NetCollectorTime, &Game_Controllers::NetCollectorText},
    {"Gun", "GunButton", &SaveData::GunCoins, 200, &SaveData::GunCount, 1, nullptr,
     &Game_Controllers::GunText},
};

// Shared ground for the tool tests: it starts a level with a chosen purse, reads the state of
// scene objects and waits out a running tool. The lookups go through `MustHave`, naming the part
// they need.
class ToolsTest : public PlaySceneTest {
protected:
    // Enough misses allowed that a tool's whole run passes without a game over.
    static constexpr int kPatientLevel = 10;

    // A level in play with these coins.
    void PlayWith(int coins, int level = 1) {
        // The coins go into the record at boot, so the level already starts with them and the
        // price labels and purchase checks see the same amount from the first frame.
        Boot(level, 1, [coins](SaveData& save) { save.Coins = coins; });
        StartLevel();
    }
    static engine::Text& TextOn(const engine::ObjectRef& object) {
        return MustHave<engine::Text>(object, "text");
    }
    // The frozen look is recognised by a Halo animation in the renderer's look, so a change of the
    // effect's kind in the game must be followed here.
    static bool Frosted(const engine::ObjectRef& object) {
        return MustHave<engine::Renderer>(object, "renderer").look.Find(engine::AnimationKind::Halo) !=
               nullptr;
    }
    bool Playing(const engine::ObjectRef& object) {
        return MustHave<engine::ParticleEmitter>(object, "particle emitter").IsPlaying();
    }
    // Until the running tool has ended (the gun through the hook switch).
    void EndTool(const ToolCase& c) {
        // The duration is read from the live record before the wait begins, so a later purchase
        // waits for its longer run: 5 s saved gives 6.1 s, 10 s saved gives 11.1 s. The margin of
        // 1.1 s leaves time for the tool's closing steps. With a null duration, waiting would not
        // end the tool, so the hook switch is pressed.
        if (c.duration)
            RunSeconds(Save().*c.duration + 1.1);
        else
            Press("UseHookBtn");
    }
};

// Runs each purchase test once per row of `kTools`: what holds for one tool must hold for the
// four.
class ToolPurchaseTest : public ToolsTest, public ::testing::WithParamInterface<ToolCase> {};

// The exact price is the boundary of the purchase check: a strict comparison in the game would
// refuse it. The price comes from a default-constructed record, so the test follows a change of
// the starting prices. Live record, label and stored record are then compared separately, since
// each could lag behind the others.
TEST_P(ToolPurchaseTest, CoinsEqualToThePriceBuyTheToolAndLeaveNone) {
    const ToolCase& c = GetParam();
    const int price = SaveData().*c.price;
    PlayWith(price);
    Game_Controllers& gc = *Controller();

    Press(c.button);
    EXPECT_EQ(Save().Coins, 0);
    EXPECT_EQ(Save().*c.price, price + c.priceStep);
    EXPECT_EQ(Save().*c.counter, c.counterStep);
    EXPECT_EQ(TextOf(gc.*c.label), std::to_string(price + c.priceStep));
    EXPECT_TRUE(Playing(gc.Particle));
    EXPECT_FALSE(gc.Warning->ActiveSelf());
    // Saved at once.
    const SaveData stored = SavedRecord();
    EXPECT_EQ(stored.Coins, 0);
    EXPECT_EQ(stored.*c.price, price + c.priceStep);
    EXPECT_EQ(stored.*c.counter, c.counterStep);
    // The banner of a timed tool counts the purchases before this one; the gun hides it again.
    EXPECT_EQ(gc.UpgradePurchase->ActiveSelf(), c.duration != nullptr);
    // The number is the counter's value before this purchase, hence 0 here even for the net, whose
    // counter already stands at 2. The text is compared letter for letter, spelling included.
    EXPECT_EQ(TextOn(gc.UpgradePurchase).text, "PURCHASE SUCCESSFULL LEVEL 0");
}

// The other side of the boundary: one coin too few must leave price, counter and coins as they
// were, both live and saved. Gun mode is checked for each tool, though it could be raised by
// mistake only where the gun is bought.
TEST_P(ToolPurchaseTest, OneCoinShortShowsTheWarningAndChangesNothing) {
    const ToolCase& c = GetParam();
    const int price = SaveData().*c.price;
    PlayWith(price - 1);
    Game_Controllers& gc = *Controller();
    // The warning is shrunk to nothing first, so the later check for scale 1 proves that the
    // refusal itself brings it to full size and does not pass on a scale left from the scene.
    gc.Warning->transform().localScale = {0, 0, 0};

    Press(c.button);
    EXPECT_TRUE(gc.Warning->ActiveSelf());
    EXPECT_EQ(TextOn(gc.Warning).text, "NOT ENOUGH COINS");
    EXPECT_EQ(gc.Warning->transform().localScale, (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(Save().Coins, price - 1);
    EXPECT_EQ(Save().*c.price, price);
    EXPECT_EQ(Save().*c.counter, 0);
    EXPECT_EQ(SavedRecord().Coins, price - 1);
    EXPECT_FALSE(gc.UpgradePurchase->ActiveSelf());
    EXPECT_FALSE(game::GameManager::Instance().UseGun);

    // Brackets the warning's two seconds: still shown after 1.9 s, gone after 2.1 s.
    RunSeconds(1.9);
    EXPECT_TRUE(gc.Warning->ActiveSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(gc.Warning->ActiveSelf());
}

// Two full runs in a row show that the steps add up. For the net, with a price of 100, the
// purchases cost 100 and 200, the saved price ends at 300 and the counter at 4. The level is the
// patient one because balls go on being missed during both runs, and a game over would block the
// second purchase.
TEST_P(ToolPurchaseTest, PricesCountersAndDurationsGrowAndSurviveAReload) {
    const ToolCase& c = GetParam();
    const SaveData fresh;
    PlayWith(5000, kPatientLevel);
    Press(c.button);
    EndTool(c);
    // Taken after the first run, since balls caught meanwhile can pay coins. The difference to the
    // next reading is then the second price alone.
    const int before = Save().Coins;
    Press(c.button);
    EXPECT_EQ(Save().Coins, before - fresh.*c.price - c.priceStep);
    EXPECT_EQ(TextOn(Controller()->UpgradePurchase).text,
              "PURCHASE SUCCESSFULL LEVEL " + std::to_string(c.counterStep));
    EndTool(c);

    const SaveData stored = SavedRecord();
    EXPECT_EQ(stored.*c.price, fresh.*c.price + 2 * c.priceStep);
    EXPECT_EQ(stored.*c.counter, 2 * c.counterStep);
    if (c.duration) {
        // Each finished run lengthens the next by 5 s, so two runs add 10. The freeze goes from 5
        // s to 10 s and then 15 s.
        EXPECT_FLOAT_EQ(stored.*c.duration, fresh.*c.duration + 10);
    }

    // The game reopened: the labels show the saved prices.
    session_.reset();
    // The whole record is replaced by the copy taken before the session was dropped, so the labels
    // can get the raised prices only from saved fields, not from state left in the old controller.
    Boot(kPatientLevel, 1, [&stored](SaveData& save) { save = stored; });
    EXPECT_EQ(TextOf(Controller()->*c.label), std::to_string(fresh.*c.price + 2 * c.priceStep));
    EXPECT_EQ(Save().*c.counter, 2 * c.counterStep);
}

// A loadable save with the counter and the price at the integer's maximum: the purchase keeps
// them there instead of overflowing into values the store would refuse at the next start (and
// reset the progress for).
TEST_P(ToolPurchaseTest, ACounterAndPriceAtTheirMaximumStayThereAndTheNextStartKeepsTheProgress) {
    const ToolCase& c = GetParam();
    constexpr int kMax = std::numeric_limits<int>::max();
    Boot(42, 1, [&c](SaveData& save) {
        save.Coins = kMax;
        save.*c.price = kMax;
        save.*c.counter = kMax - c.counterStep + 1;
    });
    StartLevel();
    Press(c.button);
    EXPECT_EQ(Save().Coins, 0);
    EXPECT_EQ(Save().*c.price, kMax);
    EXPECT_EQ(Save().*c.counter, kMax);
    EXPECT_EQ(game::SaveLimits::FirstFieldOutOfRange(SavedRecord()), std::nullopt);

    session_.reset();
    StartSession(1);
    Save() = SaveData();
    game::SaveLoad::LoadProgress();
    EXPECT_EQ(Save().Level, 42);
    EXPECT_EQ(Save().*c.counter, kMax);
}

// The second press comes while the tool is still running and must be ignored, not queued or
// charged. `after` is a copy of the record, so it keeps the values from before that press. The
// purchase at the end shows that the block is lifted, and that it costs the price raised once, not
// twice.
TEST_P(ToolPurchaseTest, ASecondPurchaseWhileTheToolRunsChargesNothing) {
    const ToolCase& c = GetParam();
    PlayWith(5000, kPatientLevel);
    Press(c.button);
    const SaveData after = Save();
    RunSeconds(0.5);
    Press(c.button);
    EXPECT_EQ(Save().Coins, after.Coins);
    EXPECT_EQ(Save().*c.price, after.*c.price);
    EXPECT_EQ(Save().*c.counter, after.*c.counter);
    EXPECT_EQ(SavedRecord().Coins, after.Coins);
    // Once it has ended it can be bought again.
    EndTool(c);
    const int before = Save().Coins;
    Press(c.button);
    EXPECT_EQ(Save().Coins, before - after.*c.price);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Tools, ToolPurchaseTest, ::testing::ValuesIn(kTools),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ToolsTest, TheFreezeHoldsTheBallsForItsTimeThenLetsThemFall) {
    PlayWith(1000);
    Game_Controllers& gc = *Controller();
    RunSeconds(0.5);  // the ball is on its way down
    Press("FreezeButton");
    // Back at the parking place at once, and held within half a second.
    EXPECT_NEAR(gc.ball->transform().Position().y, gc.BallParking.y, 0.1f);
    RunSeconds(0.5);
    ASSERT_TRUE(Kinematic(gc.ball));
    const engine::Vec3 heldAt = gc.ball->transform().Position();
    EXPECT_TRUE(Frosted(gc.ball));  // a held ball looks frozen
    RunSeconds(4.4);
    EXPECT_TRUE(Kinematic(gc.ball));
    EXPECT_EQ(gc.ball->transform().Position(), heldAt);
    RunSeconds(0.6);
    EXPECT_FALSE(Kinematic(gc.ball));
    EXPECT_FALSE(Frosted(gc.ball));
    EXPECT_FALSE(gc.UpgradePurchase->ActiveSelf());
    EXPECT_FLOAT_EQ(Save().FreezeTime, 10);
    EXPECT_FLOAT_EQ(SavedRecord().FreezeTime, 10);
    RunSeconds(0.3);
    EXPECT_LT(gc.ball->transform().Position().y, heldAt.y - 0.1f);
}

// Gravity is sampled at 4.9 s and 5.1 s, on both sides of the tool's 5 s. The end sets -6, while
// the ball slower in the trigger tests returns to -5, so the two values cannot be swapped for one
// another.
TEST_F(ToolsTest, TheDeaccelerationWeakensGravityForItsTimeAndLeavesItAtMinusSix) {
    PlayWith(1000);
    auto& physics = Engine().Service<engine::PhysicsWorld>();
    Press("DeaccelerateButton");
    EXPECT_FLOAT_EQ(physics.Gravity().y, -0.2f);
    EXPECT_TRUE(Controller()->SlowMotionShade->ActiveSelf());  // weak gravity shows
    RunSeconds(4.9);
    EXPECT_FLOAT_EQ(physics.Gravity().y, -0.2f);
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(physics.Gravity().y, -6.0f);
    EXPECT_FALSE(Controller()->SlowMotionShade->ActiveSelf());
    EXPECT_FLOAT_EQ(SavedRecord().DeaccelerationTime, 10);
    EXPECT_FALSE(Controller()->UpgradePurchase->ActiveSelf());
}

TEST_F(ToolsTest, TheNetSweepsInCollectsAPaidBallAndHandsItBackWhenItLeaves) {
    PlayWith(100);
    Game_Controllers& gc = *Controller();
    Press("NetButton");
    auto& box = MustHave<engine::BoxCollider>(gc.net, "net's box collider");
    EXPECT_TRUE(box.IsEnabled());
    RunSeconds(1.05);
    EXPECT_FLOAT_EQ(gc.net->transform().localPosition.y, -686);

    // The ball falls into the net: counted, paid once, held.
    for (int i = 0; i < 200 && gc.NetBalls.empty(); ++i) Frame();
    ASSERT_EQ(gc.NetBalls.size(), 1u);
    EXPECT_EQ(gc.ball->transform().Parent(), &gc.net->transform());
    EXPECT_EQ(Manager().BallCounter, 1);
    EXPECT_EQ(Save().Coins, 10);

    // The net's five seconds run out (however long the fall into it took), and it slides away.
    for (int i = 0; i < 300 && box.IsEnabled(); ++i) Frame();
    RunSeconds(1.05);
    EXPECT_FALSE(box.IsEnabled());
    EXPECT_EQ(gc.ball->transform().Parent(), nullptr);
    EXPECT_FALSE(Kinematic(gc.ball));
    EXPECT_TRUE(gc.NetBalls.empty());
    EXPECT_FLOAT_EQ(gc.net->transform().localPosition.y, -1484);
    EXPECT_FLOAT_EQ(SavedRecord().NetCollectorTime, 10);
    EXPECT_EQ(Save().Coins, 10);
}

// The gun and the two bars trade places, so the three positions are checked in both directions.
// Each slide must be complete within 0.2 s, and the switch back must also lower gun mode, or the
// hook would stay out of use.
TEST_F(ToolsTest, TheGunSlidesInAndTheHookSwitchSlidesItBack) {
    PlayWith(500);
    Game_Controllers& gc = *Controller();
    Press("GunButton");
    RunSeconds(0.2);
    EXPECT_TRUE(gc.Gun->ActiveSelf());
    EXPECT_TRUE(MustHave<engine::SphereCollider>(gc.Gun, "gun's sphere collider").IsEnabled());
    EXPECT_FLOAT_EQ(gc.Gun->transform().localPosition.x, -1.76f);
    EXPECT_FLOAT_EQ(gc.sidebar->transform().localPosition.x, 864);
    EXPECT_FLOAT_EQ(gc.pushbar->transform().localPosition.x, -1159);
    EXPECT_TRUE(Manager().UseGun);
    EXPECT_TRUE(gc.UseHookBtn->ActiveSelf());

    Press("UseHookBtn");
    RunSeconds(0.2);
    EXPECT_FALSE(Manager().UseGun);
    EXPECT_FALSE(gc.UseHookBtn->ActiveSelf());
    EXPECT_FLOAT_EQ(gc.Gun->transform().localPosition.x, -859);
    EXPECT_FLOAT_EQ(gc.sidebar->transform().localPosition.x, 505);
    EXPECT_FLOAT_EQ(gc.pushbar->transform().localPosition.x, -505);
}

// Levels 15 and 16 stand on the two sides of a boundary: after resuming, the small ball stays held
// in 15 and is let go in 16.
struct PauseCase {
    int level;
    bool smallBallFreed;
};

class ToolPauseTest : public ToolsTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(ToolPauseTest, ThePauseHoldsTheBallsAtTheTopUntilResumed) {
    const PauseCase c = GetParam();
    PlayWith(0, c.level);
    Game_Controllers& gc = *Controller();
    RunSeconds(0.5);
    Press("ToolPauseButton");
    EXPECT_TRUE(gc.paused->ActiveSelf());
    EXPECT_TRUE(gc.UnpauseBtn->ActiveSelf());
    EXPECT_TRUE(Kinematic(gc.ball));
    EXPECT_TRUE(Kinematic(gc.SmallBall));
    EXPECT_EQ(gc.ball->transform().localPosition, gc.BallParking);
    EXPECT_EQ(Engine().Time().timeScale, 1.0f);  // the field itself goes on
    RunSeconds(1);
    EXPECT_EQ(gc.ball->transform().localPosition, gc.BallParking);

    Press("UnpauseBtn");
    EXPECT_FALSE(gc.paused->ActiveSelf());
    EXPECT_FALSE(gc.UnpauseBtn->ActiveSelf());
    EXPECT_FALSE(Kinematic(gc.ball));
    EXPECT_EQ(Kinematic(gc.SmallBall), !c.smallBallFreed);
}

INSTANTIATE_TEST_SUITE_P(Levels, ToolPauseTest, ::testing::Values(PauseCase{15, false}, PauseCase{16, true}),
                         [](const auto& p) { return "Level" + std::to_string(p.param.level); });

// A ball seated on the hook stays where the hook holds it through the pause and a purchase.
TEST_F(ToolsTest, ABallOnTheHookStaysSeatedThroughThePauseAndAPurchase) {
    PlayWith(1000);
    Game_Controllers& gc = *Controller();
    Hold("HookButton");
    // Waits up to 200 frames for the ball to gain a parent, which is how a seated ball is told
    // from a free one. The assertion after the loop stops the test if no catch came, since the
    // seat would then be meaningless.
    for (int i = 0; i < 200 && !gc.ball->transform().Parent(); ++i) Frame();
    ASSERT_NE(gc.ball->transform().Parent(), nullptr);
    const engine::Vec3 seat = gc.ball->transform().localPosition;

    Press("ToolPauseButton");
    EXPECT_EQ(gc.ball->transform().localPosition, seat);
    Press("FreezeButton");
    EXPECT_EQ(gc.ball->transform().localPosition, seat);
    EXPECT_TRUE(Kinematic(gc.ball));
    Release("HookButton");
}

// A ball in the net stays there through a purchase and the end of a freeze, and is paid once.
TEST_F(ToolsTest, ABallInTheNetStaysThereThroughAFreezeAndIsPaidOnce) {
    PlayWith(1000);
    Game_Controllers& gc = *Controller();
    Press("NetButton");
    for (int i = 0; i < 200 && gc.NetBalls.empty(); ++i) Frame();
    ASSERT_EQ(gc.NetBalls.size(), 1u);
    // Kept relative to the net, which may still be sliding in and carries the ball with it; a
    // world position could change although the ball stays in place.
    const engine::Vec3 inNet = gc.ball->transform().localPosition;
    const int coins = Save().Coins;

    Press("FreezeButton");  // 200 coins: the freeze's end comes before the net's
    RunSeconds(0.8);
    EXPECT_EQ(gc.ball->transform().localPosition, inNet);
    RunSeconds(1.0);  // the freeze has ended: the ball is still in the net
    EXPECT_EQ(gc.ball->transform().Parent(), &gc.net->transform());
    EXPECT_TRUE(Kinematic(gc.ball));
    EXPECT_EQ(Manager().BallCounter, 1);
    // The freeze's price of 100 is the sole change since the ball was paid. A second payment of 10
    // would leave `coins - 90`.
    EXPECT_EQ(Save().Coins, coins - 100);
}

// Pairs a button with the controller method behind it, so the test can try both ways in.
struct BlockedCase {
    const char* name;
    const char* button;
    void (Game_Controllers::*operation)();
};

// Combines the seven operations with the four standstills, giving 28 cases such as
// `FreezeOnCountIn`.
class StandingStillTest : public ToolsTest,
                          public ::testing::WithParamInterface<std::tuple<BlockedCase, const char*>> {};

// On the start, level-complete and game-over panels and in the count-in nothing can be bought.
TEST_P(StandingStillTest, PressesOnAPanelChargeNothing) {
    const auto& [c, panel] = GetParam();
    // With 5000 coins no refusal can come from an empty purse; unchanged coins then mean that the
    // operation was blocked.
    Boot(1, 1, [](SaveData& save) {
        save.Coins = 5000;
        save.Health = 0.6f;
        save.Hookhealth = 1;
    });
    const std::string where = panel;
    if (where == "CountIn") {
        Press("StartButton");
        RunSeconds(0.5);
    } else if (where != "StartGame") {
        StartLevel();
        // The panels are reached through the counts: three balls complete level 1 and two misses
        // lose it. The 1.5 s give the closing steps time to bring up the panel, whose object name
        // is the parameter itself.
        if (where == "LevelUp")
            Manager().BallCounter = 3;
        else
            Manager().BallMissed = 2;
        RunSeconds(1.5);
        ASSERT_TRUE(Engine().Objects().Find(where) != nullptr);
    }
    // Copied after the panel is up, so what the level's end itself changes in the record is not
    // taken for a charge.
    const SaveData before = Save();
    Press(c.button);
    (Controller()->*c.operation)();  // as a key press would call it
    Frame();
    EXPECT_EQ(Save().Coins, before.Coins);
    EXPECT_EQ(SavedRecord().Coins, before.Coins);
    EXPECT_EQ(SavedRecord().HookRepairCoins, before.HookRepairCoins);
    EXPECT_FALSE(Manager().UseGun);
    EXPECT_FALSE(Controller()->paused->ActiveSelf());
}

const BlockedCase kBlocked[] = {
    {"Freeze", "FreezeButton", &Game_Controllers::FreezeBall},
    {"Deacceleration", "DeaccelerateButton", &Game_Controllers::DeaccelerateBall},
    {"Net", "NetButton", &Game_Controllers::NetCollector},
    {"Gun", "GunButton", &Game_Controllers::UseGun},
    {"Repair", "HookRepairBtn", &Game_Controllers::HookRepair},
    {"Shower", "ExtinguisherButton", &Game_Controllers::FireExtinguish},
    {"Pause", "ToolPauseButton", &Game_Controllers::PauseOnTool},
};

INSTANTIATE_TEST_SUITE_P(
    Panels, StandingStillTest,
    ::testing::Combine(::testing::ValuesIn(kBlocked),
                       ::testing::Values("StartGame", "CountIn", "LevelUp", "GameOverPanel")),
    [](const auto& p) { return std::string(std::get<0>(p.param).name) + "On" + std::get<1>(p.param); });

// Leaving lowers what belongs to the visit: gun mode, a catch in progress, the counts.
TEST_F(ToolsTest, LeavingThroughTheMenuClearsGunModeButKeepsTheLevelsCounts) {
    // The counts are set below the level's limits, 2 of 3 balls and the one allowed miss, so the
    // level does not end before the home button is pressed. Gun mode and the catch must go, while
    // the counts must outlast the change of scene.
    PlayWith(1000);
    Press("GunButton");
    ASSERT_TRUE(Manager().UseGun);
    Manager().BallCatch = true;
    Manager().BallCounter = 2;
    Manager().BallMissed = 1;
    Press("HomeButton");
    Frame();
    EXPECT_FALSE(Manager().UseGun);
    EXPECT_FALSE(Manager().BallCatch);
    // A trip through the menu must not undo a level about to be lost.
    EXPECT_EQ(Manager().BallCounter, 2);
    EXPECT_EQ(Manager().BallMissed, 1);
    EXPECT_EQ(Engine().Scenes().CurrentName(), "MainMenu");
}

// The counterpart of leaving in mid-level: once the game is over the counts are spent, and going
// to the menu sets both to 0. Otherwise the next start would begin already lost.
TEST_F(ToolsTest, TheMenuAfterAGameOverStartsTheLevelAfresh) {
    PlayWith(0);
    Manager().BallCounter = 2;
    Manager().BallMissed = 2;  // level 1 allows one miss
    Frame();
    ASSERT_TRUE(Manager().Over);
    RunSeconds(1.5);
    Press("MenuButton");
    Frame();
    EXPECT_EQ(Engine().Scenes().CurrentName(), "MainMenu");
    EXPECT_EQ(Manager().BallCounter, 0);
    EXPECT_EQ(Manager().BallMissed, 0);
}

// The level is lost with the gun in use and a catch in progress, so retry has both flags to clear.
// The controller is asked for again after the scene has been loaded anew instead of being kept in
// a reference.
TEST_F(ToolsTest, RetryClearsGunMode) {
    Boot(1, 1, [](SaveData& save) { save.Coins = 1000; });
    StartLevel();
    Press("GunButton");
    Manager().BallCatch = true;
    Manager().BallMissed = 2;
    RunSeconds(1.5);
    Press("RetryButton");
    Frame();
    EXPECT_FALSE(Manager().UseGun);
    EXPECT_FALSE(Manager().BallCatch);
    EXPECT_EQ(Engine().Scenes().CurrentName(), "GamePlay");
    EXPECT_FALSE(Controller()->UseHookBtn->ActiveSelf());
}

// The energy of a begun game over is spent even when the player leaves before the game stops.
TEST_F(ToolsTest, MenuBeforeTheGameStopsStillSpendsTheEnergy) {
    // The energy drops from 5 to 4 in the first frame of the game over and is saved there. `Menu`
    // is called directly at that point, without the wait for the panel, and the second reading
    // shows that leaving does not charge again.
    PlayWith(0);
    Manager().BallMissed = 2;
    Frame();
    ASSERT_TRUE(Manager().Over);
    EXPECT_EQ(SavedRecord().Energy, 4);
    Controller()->Menu();
    Frame();
    EXPECT_EQ(Engine().Scenes().CurrentName(), "MainMenu");
    EXPECT_EQ(SavedRecord().Energy, 4);
}

// The retry button still exists but is placed at x 1200. `Restart` is called directly because the
// method itself must turn to the menu when the energy is 0, and the energy must stay at 0 instead
// of going below.
TEST_F(ToolsTest, WithTheLastEnergySpentNoRetryIsOfferedAndRetryActsAsMenu) {
    Boot(1, 1, [](SaveData& save) { save.Energy = 1; });
    StartLevel();
    Manager().BallMissed = 2;
    RunSeconds(1.5);
    EXPECT_EQ(Save().Energy, 0);
    engine::GameObject* retry = Engine().Objects().Find("RetryButton");
    ASSERT_NE(retry, nullptr);
    EXPECT_FLOAT_EQ(retry->transform().localPosition.x, 1200);
    Controller()->Restart();
    Frame();
    EXPECT_EQ(Engine().Scenes().CurrentName(), "MainMenu");
    EXPECT_EQ(SavedRecord().Energy, 0);
}

// The heads-up row is right before the count-in and follows changes while the game stands still.
TEST_F(ToolsTest, TheHeadsUpRowIsRightFromTheFirstFrameAndFollowsALoss) {
    Boot(3, 1, [](SaveData& save) {
        save.Coins = 240;
        save.Energy = 3;
    });
    Game_Controllers& gc = *Controller();
    EXPECT_EQ(TextOf(gc.coins), "240");
    EXPECT_EQ(TextOf(gc.EnergyTxt), "3");
    EXPECT_EQ(TextOf(gc.levelup), "3");
    EXPECT_EQ(TextOf(gc.BallShowTxt), "0/5");

    StartLevel();
    // Four misses lose level 3, where two are enough in level 1. The energy shown then falls from
    // 3 to 2.
    Manager().BallMissed = 4;
    RunSeconds(1.5);
    ASSERT_EQ(Engine().Time().timeScale, 0.0f);
    EXPECT_EQ(TextOf(gc.EnergyTxt), "2");
}

TEST_F(ToolsTest, AHookHeldAsTheLevelEndsGoesBackUp) {
    PlayWith(0);
    Game_Controllers& gc = *Controller();
    // The pointer stays down until after the checks, so the hook's return and its disabled
    // collider must come from the level's end and not from a release. The release at the close
    // checks that a late one does no harm to the frame that follows.
    Input().PointerDownWorld(kHookPointer, ControlAt("HookButton"));
    Manager().BallCounter = 3;
    RunSeconds(1.0);
    ASSERT_TRUE(gc.LevelUp->ActiveSelf());
    EXPECT_EQ(gc.Hook->transform().localPosition.XY(), gc.HookOriginal->transform().localPosition.XY());
    EXPECT_FALSE(MustHave<engine::SphereCollider>(gc.HookRound, "hook's sphere collider").IsEnabled());
    Input().PointerUpWorld(kHookPointer, ControlAt("HookButton"));
    Frame();
}

// A price out of reach shows its lock and keeps its colour: red on the green tools was all it
// had, unreadable to a red-green colour-blind player.
TEST_F(ToolsTest, APriceTheCoinsDoNotCoverShowsItsLockNotAnotherColour) {
    PlayWith(100);
    Game_Controllers& gc = *Controller();
    const engine::Text& freeze = Must(gc.FreezeText, "freeze price");
    const engine::Text& gun = Must(gc.GunText, "gun price");
    EXPECT_FALSE(freeze.look.locked);
    EXPECT_TRUE(gun.look.locked);
    EXPECT_EQ(gun.color, freeze.color);
    Save().Coins = 500;
    Frame();
    EXPECT_FALSE(gun.look.locked);
    EXPECT_EQ(gun.color, freeze.color);
}

TEST_F(ToolsTest, TheLevelCompleteConfettiFallsWhileTheGameStandsStill) {
    PlayWith(0);
    Game_Controllers& gc = *Controller();
    Manager().BallCounter = 3;
    RunSeconds(0.6);
    ASSERT_EQ(Engine().Time().timeScale, 0.0f);
    auto& confetti = MustHave<engine::ParticleEmitter>(gc.Particle, "confetti emitter");
    ASSERT_FALSE(confetti.Particles().empty());
    // A copy, since a reference into the emitter's list would move along with the particle and
    // compare equal to itself. With the time scale at 0, a changed position shows that the emitter
    // does not depend on the scaled clock.
    const engine::Particle before = confetti.Particles().front();
    Frame(5);
    EXPECT_NE(confetti.Particles().front().position, before.position);
}

// A press that cannot be taken while a freeze holds the ball (the freeze itself again, a tool
// the coins do not cover, the tool pause's RESUME) leaves the paid freeze holding.
struct PressDuringFreeze {
    const char* name;
    const char* control;                  // pressed as a player would
    void (Game_Controllers::*handler)();  // and as a press already on its way
    bool pauseFirst;
};

std::ostream& operator<<(std::ostream& os, const PressDuringFreeze& c) {
    return os << c.name;
}

class FreezeHoldTest : public ToolsTest, public ::testing::WithParamInterface<PressDuringFreeze> {};

TEST_P(FreezeHoldTest, ARefusedPressDoesNotReleaseTheFrozenBall) {
    const PressDuringFreeze& c = GetParam();
    PlayWith(100);  // the freeze's price, nothing more
    Game_Controllers& gc = *Controller();
    Press("FreezeButton");
    RunSeconds(0.6);
    ASSERT_TRUE(Kinematic(gc.ball));
    ASSERT_EQ(Save().Coins, 0);
    // While its own tool runs the control shows as disabled.
    EXPECT_FALSE(MustHave<engine::Button>(gc.tools[0], "freeze button").interactable);
    if (c.pauseFirst) {
        Press("ToolPauseButton");
        ASSERT_TRUE(gc.paused->ActiveSelf());
    }
    Press(c.control);
    (gc.*c.handler)();
    Frame();
    EXPECT_TRUE(Kinematic(gc.ball));
    EXPECT_TRUE(Frosted(gc.ball));
    EXPECT_EQ(Save().Coins, 0);
    // A press refused for its price says so.
    if (std::string(c.control) != "FreezeButton" && std::string(c.control) != "UnpauseBtn") {
        EXPECT_TRUE(gc.Warning->ActiveSelf());
    }
    // The freeze still ends on time and lets go.
    RunSeconds(5.0);
    EXPECT_FALSE(Kinematic(gc.ball));
    EXPECT_FALSE(Frosted(gc.ball));
    EXPECT_TRUE(MustHave<engine::Button>(gc.tools[0], "freeze button").interactable);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, FreezeHoldTest,
    ::testing::Values(
        PressDuringFreeze{"FreezeAgain", "FreezeButton", &Game_Controllers::FreezeBall, false},
        PressDuringFreeze{"SlowWhileBroke", "DeaccelerateButton", &Game_Controllers::DeaccelerateBall, false},
        PressDuringFreeze{"NetWhileBroke", "NetButton", &Game_Controllers::NetCollector, false},
        PressDuringFreeze{"GunWhileBroke", "GunButton", &Game_Controllers::UseGun, false},
        PressDuringFreeze{"PauseThenResume", "UnpauseBtn", &Game_Controllers::UnPauseOnTool, true},
        PressDuringFreeze{"BrokeDuringThePause", "NetButton", &Game_Controllers::NetCollector, true}),
    [](const auto& p) { return std::string(p.param.name); });

// The frost is the hold's look: a ball let go by anything else than the freeze's end loses it.
TEST_F(ToolsTest, AFrozenBallLetGoLosesItsFrost) {
    PlayWith(100);
    Game_Controllers& gc = *Controller();
    Press("FreezeButton");
    RunSeconds(0.6);
    ASSERT_TRUE(Frosted(gc.ball));
    MustHave<engine::RigidBody>(gc.ball, "ball's body").SetKinematic(false);
    Frame();
    EXPECT_FALSE(Frosted(gc.ball));
}

TEST_F(ToolsTest, ARefusedPressDuringTheToolPauseKeepsThePause) {
    PlayWith(0);
    Game_Controllers& gc = *Controller();
    Press("ToolPauseButton");
    ASSERT_TRUE(gc.paused->ActiveSelf());
    Press("FreezeButton");
    EXPECT_TRUE(gc.paused->ActiveSelf());
    EXPECT_TRUE(gc.UnpauseBtn->ActiveSelf());
    EXPECT_TRUE(Kinematic(gc.ball));
    EXPECT_TRUE(gc.Warning->ActiveSelf());
}

}  // namespace
}  // namespace playtest
