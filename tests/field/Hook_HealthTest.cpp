/*
 * Runs a Hook_Health component on a built scene and checks what stone and saw hits, stored records
 * and a lost attempt do to it. Build makes the hook, its controls and the objects the game-over
 * steps reach, then runs one frame. After that, Touch delivers single contacts, and the tests read
 * the live health, bar, crack and sprite next to the save record and the save file. Tests that
 * need a stored hook or energy write the record before Build. Time advances in 0.02 s frames, so
 * the stop after a loss can be placed to the exact frame.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/Hook_Health.h"
#include "tests/field/FieldFixture.h"
#include "tests/support/ParamName.h"

using engine::GameObject;
using engine::Vec3;
using game::Hook_Health;

namespace {

using testsupport::ByName;

// Differs from the record sizes used below (0.2, 0.4, 0.6, 0.8), so a crack that was left alone
// can be told from one restored from the record.
constexpr float kSceneCrack = 0.1f;

class HookHealthTest : public fieldtest::FieldTest {
protected:
    // The hook head and what the game-over steps reach, woken together as a scene would be;
    // the save record must hold the stored hook state before this runs.
    void Build() {
        // Components added from here on wake at EndBuild, which lets the references assigned after
        // AddComponent be in place by then.
        World().BeginBuild();
        hookObject_ = &Sphere("hookRound", "hook", {0, 0, 100});
        hookImage_ = &hookObject_->AddComponent<engine::Image>();
        // A placeholder that the start replaces for a stage it knows; it stays visible only for an
        // unknown stage.
        hookImage_->sprite = "scene-hook";
        bar_ = &World().Create("healthbar").AddComponent<engine::Image>();
        crack_ = &World().Create("crack");
        crack_->transform().localScale = {kSceneCrack, kSceneCrack, kSceneCrack};
        repair_ = UiObject("repair", 916);
        retry_ = UiObject("retry", 1000);
        menu_ = UiObject("menu", -1000);
        special_ = &World().Create("special");

        gun_ = &World().Create("gun");
        gun_->transform().localPosition = {-1.76f, 0, 100};
        panel_ = &World().Create("gameOverPanel");
        panelText_ = &World().Create("gameOverText", panel_).AddComponent<engine::Text>();
        // Starts hidden, so a visible panel proves that the game-over steps ran.
        panel_->SetActive(false);
        ball_ = &World().Create("ball");
        smallBall_ = &World().Create("smallball");
        specialBall_ = &World().Create("specialBall");
        controller_->Gun = gun_;
        controller_->GameOverPanel = panel_;
        controller_->ball = ball_;
        controller_->SmallBall = smallBall_;
        controller_->SpecialBall = specialBall_;
        // The same ball is listed twice: the game-over steps must empty the list, yet the ball
        // object itself has to survive.
        controller_->InstantiatedBalls = {ball_, ball_};
        for (int i = 0; i < 3; ++i) {
            GameObject& stone = World().Create("stone" + std::to_string(i));
            // The pooled stones have no tag and no collider, so they cannot hit the hook; contacts
            // come from Touch alone.
            stone.transform().localPosition = {2, 3.0f + static_cast<float>(i), 100};
            controller_->StonesPool.push_back(&stone);
            // Handles are kept because the game-over steps destroy the stones, and a handle can
            // still be asked whether its object is alive.
            stones_.push_back(stone.Handle());
        }

        health_ = &hookObject_->AddComponent<Hook_Health>();
        health_->Healthbar = bar_;
        health_->hook = "hook";
        health_->hookDamage = {"damage1", "damage2", "damage3", "broken"};
        health_->Crack = crack_;
        health_->HookRepairBtn = repair_;
        health_->retry = retry_;
        health_->Menubtn = menu_;
        health_->specialball = special_;
        World().EndBuild();
        // Runs the start, which applies the stored record, before a test looks at anything.
        Frames(1);
    }

    // A control of the canvas: its slides run in real time, as the scene's do.
    GameObject* UiObject(const std::string& name, float x) {
        GameObject& o = World().Create(name);
        o.AddComponent<engine::Image>();
        o.transform().localPosition = {x, 0, 0};
        return &o;
    }

    // Something with this tag falls onto the hook head: one frame, one contact; then it goes.
    void Touch(const std::string& tag) {
        GameObject& thing = World().Create(tag);
        thing.tag = tag;
        // The spheres overlap from the outset: their centres are 0.3 apart and their radii add up
        // to 0.5 + 0.2 = 0.7. One fixed step is therefore enough for the contact, even with
        // gravity at zero.
        thing.transform().localPosition = {0, 0.3f, 100};
        thing.AddComponent<engine::RigidBody>();
        thing.AddComponent<engine::SphereCollider>(0.2f);
        Frames(1);
        // Removed so that later frames bring no further contact from it and the next Touch counts
        // as a new hit.
        World().Destroy(thing);
    }

    float Crack() const { return crack_->transform().localScale.x; }
    float X(const GameObject* o) const { return o->transform().localPosition.x; }

    GameObject* hookObject_ = nullptr;
    engine::Image* hookImage_ = nullptr;
    engine::Image* bar_ = nullptr;
    GameObject* crack_ = nullptr;
    GameObject* repair_ = nullptr;
    GameObject* retry_ = nullptr;
    GameObject* menu_ = nullptr;
    GameObject* special_ = nullptr;
    GameObject* gun_ = nullptr;
    GameObject* panel_ = nullptr;
    engine::Text* panelText_ = nullptr;
    GameObject* ball_ = nullptr;
    GameObject* smallBall_ = nullptr;
    GameObject* specialBall_ = nullptr;
    std::vector<engine::ObjectRef> stones_;
    Hook_Health* health_ = nullptr;
};

// Each hit takes 0.18 from the bar and 0.2 from the health, so after five hits the health is 0
// while the bar still shows 1 - 5 * 0.18 = 0.10. The crack grows by 0.2 a hit up to 1.0.
TEST_F(HookHealthTest, FiveStoneHitsFromFullHealthBreakTheHook) {
    Build();
    EXPECT_EQ(Hook_Health::instance.Get(), health_);
    const std::vector<float> bars{0.82f, 0.64f, 0.46f, 0.28f, 0.10f};
    const std::vector<float> healths{0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
    const std::vector<float> cracks{0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (std::size_t hit = 0; hit < 5; ++hit) {
        Touch("stone");
        EXPECT_NEAR(bar_->FillAmount(), bars[hit], 1e-5f) << "hit " << hit + 1;
        EXPECT_NEAR(health_->Health, healths[hit], 1e-5f) << "hit " << hit + 1;
        EXPECT_NEAR(Crack(), cracks[hit], 1e-5f) << "hit " << hit + 1;
        EXPECT_FALSE(Manager().Hit);
        // Compared exactly, because the record must hold the very same float as the live health.
        // The checks against decimals need a tolerance, since repeated float steps need not land
        // on them.
        EXPECT_EQ(Save().Health, health_->Health);
        EXPECT_EQ(Save().Hookhealth, 1);
        // The fifth hit is left out: it breaks the hook, which changes the sprite, the energy and
        // the panel.
        if (hit < 4) {
            EXPECT_EQ(hookImage_->sprite, "damage1");
            EXPECT_EQ(Save().Energy, 5);
            EXPECT_FALSE(panel_->ActiveSelf());
        }
    }
    // The stored size runs one step ahead of the crack on screen: the fifth hit shows 1.0 and
    // leaves 1.2 in the record.
    EXPECT_NEAR(Save().Size, 1.2f, 1e-5f);
    EXPECT_EQ(hookImage_->sprite, "broken");
    EXPECT_TRUE(Engine().Logger().Contains("Hook Health zero"));
    EXPECT_TRUE(Engine().Logger().Contains("game over"));
    // One energy for the break and one for the game over, both at once and saved: leaving
    // before the game stops must not make the loss free.
    EXPECT_EQ(Save().Energy, 3);
    EXPECT_EQ(Stored().Energy, 3);
    EXPECT_NEAR(Stored().Health, 0.0f, 1e-5f);

    // These 24 frames end at 0.48 s with the game still running; the 25th, at 0.5 s, stops it.
    // Neither stretch may charge energy again.
    RunSeconds(0.48);
    EXPECT_EQ(Engine().Time().timeScale, 1.0f);
    Frames(1);
    EXPECT_EQ(Save().Energy, 3);
    EXPECT_EQ(Stored().Energy, 3);
    EXPECT_EQ(Engine().Time().timeScale, 0.0f);
}

TEST_F(HookHealthTest, TheFirstHitSlidesTheRepairControlIn) {
    Build();
    Touch("sawball");
    EXPECT_EQ(hookImage_->sprite, "damage1");
    // Half a second, or 25 frames, brings the control from 916 to its resting place at 424.
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(X(repair_), 424.0f);
}

TEST_F(HookHealthTest, TheBarFollowsTheHealthAfterARepairButAHitComesFirst) {
    Build();
    Touch("stone");
    Touch("stone");
    ASSERT_NEAR(bar_->FillAmount(), 0.64f, 1e-5f);

    // Repaired in the same frame as a hit: the hit lowers the bar, the refill follows a frame later.
    health_->Health = 1;
    // The health is back at 1 while the bar still shows 0.64. The hit takes the bar to 0.64 - 0.18
    // = 0.46 and the health to 1 - 0.2 = 0.8. The flag outlives that frame, and the next one sets
    // the bar to 0.8 and clears it.
    Manager().repaired = true;
    Touch("stone");
    EXPECT_NEAR(bar_->FillAmount(), 0.46f, 1e-5f);
    EXPECT_TRUE(Manager().repaired);
    Frames(1);
    EXPECT_FALSE(Manager().repaired);
    EXPECT_NEAR(bar_->FillAmount(), 0.8f, 1e-5f);  // the live health after that hit
}

class HookHealthHarmless : public HookHealthTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(HookHealthHarmless, ATouchChangesNothing) {
    Build();
    // A copy of the whole record, so a change to any field that its comparison covers fails the
    // test, not just one to the hook's own fields.
    const game::SaveData before = Save();
    Touch(GetParam());
    Frames(1);
    EXPECT_EQ(health_->Health, 1.0f);
    EXPECT_EQ(bar_->FillAmount(), 1.0f);
    EXPECT_EQ(Crack(), kSceneCrack);
    EXPECT_EQ(hookImage_->sprite, "hook");
    EXPECT_EQ(Save(), before);
    // Neither the start nor a harmless contact may write a save.
    EXPECT_FALSE(SaveFileExists());
    EXPECT_FALSE(Manager().Hit);
}

INSTANTIATE_TEST_SUITE_P(Tags, HookHealthHarmless,
                         ::testing::Values("ball", "smallball", "fireball", "special", "wall"),
                         testsupport::ByValue{});

// The health, stage and size go into the record before Build; the remaining fields are what the
// hook must show afterwards.
struct StoredHook {
    std::string name;
    float health;
    int stage;
    float size;
    // Equals the stored health only when that is below 0.9; otherwise the health set in the scene,
    // 1.0, stays.
    float liveHealth;
    std::string sprite;
    // True for stage 1 alone; in the other stages the control stays at 916.
    bool repairSlidesIn;
    float crack;
    std::vector<std::string> lines;
};

// Lets GoogleTest print a failing case by its name instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const StoredHook& c) {
    return os << c.name;
}

class HookHealthSceneStart : public HookHealthTest, public ::testing::WithParamInterface<StoredHook> {};

TEST_P(HookHealthSceneStart, RestoresTheStoredHook) {
    const StoredHook& c = GetParam();
    Save().Health = c.health;
    Save().Hookhealth = c.stage;
    Save().Size = c.size;
    Build();

    EXPECT_FLOAT_EQ(health_->Health, c.liveHealth);
    EXPECT_FLOAT_EQ(bar_->FillAmount(), c.liveHealth);
    EXPECT_EQ(hookImage_->sprite, c.sprite);
    EXPECT_FLOAT_EQ(Crack(), c.crack);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(X(repair_), c.repairSlidesIn ? 424.0f : 916.0f);
    for (const std::string& line : c.lines) EXPECT_TRUE(Engine().Logger().Contains(line)) << line;
    // Checked both ways: the line must be absent when the limit is not met. A stored 0.9 is not
    // below 0.9, so that case expects no such line.
    EXPECT_EQ(Engine().Logger().Contains("Health < 0.9 "), c.health < 0.9f);
    EXPECT_EQ(Engine().Logger().Contains("Health > 0.3"), c.size >= 0.3f);
}

// Health, stage and size are restored independently. A size of 0.2 is under the 0.3 limit and
// leaves the crack at the scene's 0.1, while 0.4 is applied. Health 0.9 with stage 1 keeps the
// live health at 1.0 but still shows the damage1 sprite and slides the repair control in. Stage 7
// matches no case, so the scene's sprite remains.
INSTANTIATE_TEST_SUITE_P(
    Records, HookHealthSceneStart,
    ::testing::Values(
        StoredHook{"DamagedWithACrack",
                   0.6f,
                   1,
                   0.4f,
                   0.6f,
                   "damage1",
                   true,
                   0.4f,
                   {"Hook Health in start1", "Health < 0.9 ", "Health == 1 ", "Health > 0.3"}},
        StoredHook{"DamagedWithASmallCrack",
                   0.6f,
                   1,
                   0.2f,
                   0.6f,
                   "damage1",
                   true,
                   kSceneCrack,
                   {"Hook Health in start1", "Health == 1 "}},
        StoredHook{"Intact",
                   1.0f,
                   0,
                   0.2f,
                   1.0f,
                   "hook",
                   false,
                   kSceneCrack,
                   {"Hook Health in start0", "Health == 0 "}},
        StoredHook{
            "AtNinetyPercentKeepsTheScenesHealth", 0.9f, 1, 0.2f, 1.0f, "damage1", true, kSceneCrack, {}},
        StoredHook{"StageTwo", 0.4f, 2, 0.6f, 0.4f, "damage2", false, 0.6f, {"Health == 2"}},
        StoredHook{"StageThree", 0.2f, 3, 0.8f, 0.2f, "damage3", false, 0.8f, {"Health == 3"}},
        StoredHook{"UnknownStage",
                   1.0f,
                   7,
                   0.2f,
                   1.0f,
                   "scene-hook",
                   false,
                   kSceneCrack,
                   {"Hook Health in start7"}}),
    ByName{});

TEST_F(HookHealthTest, ASecondHookDoesNotTakeOverTheSingleton) {
    Build();
    GameObject& other = World().Create("otherHook");
    other.AddComponent<Hook_Health>();
    // Gives the second hook its first frame too, so neither its waking nor its start may replace
    // the instance.
    Frames(1);
    EXPECT_EQ(Hook_Health::instance.Get(), health_);
}

// One way of losing an attempt: the energy before it, and the energy and retry control expected
// after it.
struct Ending {
    std::string name;
    bool hookBreaks;
    int energy;
    bool retryOffered;
    // May be negative: a break costs two, so starting with 1 leaves -1.
    int energyAfter;
};

std::ostream& operator<<(std::ostream& os, const Ending& c) {
    return os << c.name;
}

class HookHealthGameOver : public HookHealthTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(HookHealthGameOver, ShowsThePanelSpendsEnergyAndStopsTheGame) {
    const Ending& c = GetParam();
    Save().Energy = c.energy;
    if (c.hookBreaks) {
        // One stone is enough to break this hook: 0.2 - 0.2 = 0.
        Save().Health = 0.2f;
        Save().Hookhealth = 1;
    }
    Build();
    if (c.hookBreaks) {
        Touch("stone");
    } else {
        // As the level loop does after too many misses: the attempt's owner charges the loss
        // and runs the game-over steps.
        game::Game_Controllers::LoseAttempt(game::Game_Controllers::Loss::ByMisses, Engine().Logger());
    }

    EXPECT_TRUE(Engine().Logger().Contains("game over"));
    EXPECT_TRUE(panel_->ActiveSelf());
    EXPECT_EQ(panelText_->text, "YOU MISSED THE BALL");
    EXPECT_FALSE(gun_->ActiveSelf());
    // This object is moved at once, whereas the controller's balls are checked at their places
    // only after the game has stopped.
    EXPECT_EQ(special_->transform().localPosition, (Vec3{1.44f, 6.36f, 100}));
    EXPECT_TRUE(loseSound_->IsPlaying());
    EXPECT_TRUE(controller_->InstantiatedBalls.empty());
    EXPECT_TRUE(controller_->StonesPool.empty());
    EXPECT_NE(ball_, nullptr);
    // The stones are checked one frame after the loss, by which time their destruction has taken
    // effect.
    Frames(1);
    for (const engine::ObjectRef& stone : stones_) EXPECT_FALSE(stone.Alive());
    EXPECT_TRUE(ball_->Handle().Alive());

    // With the frame above this makes 24, so the single frame further down is the 25th and stops
    // the game at 0.5 s.
    RunSeconds(0.46);  // 0.48 s after the game-over steps
    EXPECT_EQ(Engine().Time().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(gun_->transform().localPosition.x, -859.0f);
    EXPECT_FLOAT_EQ(gun_->transform().localPosition.y, -2.2f);
    // Spent at once, before the wait.
    EXPECT_EQ(Save().Energy, c.energyAfter);
    EXPECT_EQ(Stored().Energy, c.energyAfter);
    Frames(1);
    EXPECT_EQ(Engine().Time().timeScale, 0.0f);
    EXPECT_EQ(Save().Energy, c.energyAfter);
    EXPECT_EQ(Stored().Energy, c.energyAfter);
    EXPECT_EQ(ball_->transform().localPosition, (Vec3{1.25f, 5.33f, 100}));
    EXPECT_EQ(smallBall_->transform().localPosition, (Vec3{1.5f, 5.53f, 100}));
    EXPECT_EQ(specialBall_->transform().localPosition, (Vec3{1.44f, 6.36f, 100}));

    // The controls slide in real time while the game stands still.
    for (int i = 0; i < 5; ++i) Frames(1);
    EXPECT_FLOAT_EQ(X(menu_), -5.0f);
    // Without energy left the retry control never leaves its starting place at 1000.
    EXPECT_FLOAT_EQ(X(retry_), c.retryOffered ? 5.0f : 1000.0f);
}

// Misses cost one energy and a break costs two. From 1, misses leave 0 and a break leaves -1, so
// neither offers a retry; from 2, misses leave 1, and from 5, a break leaves 3, and both offer it.
INSTANTIATE_TEST_SUITE_P(Ways, HookHealthGameOver,
                         // Retry is offered only when a game is left after this loss's charges.
                         ::testing::Values(Ending{"ByMissesWithOneEnergy", false, 1, false, 0},
                                           Ending{"ByMissesWithTwoEnergy", false, 2, true, 1},
                                           Ending{"ByABreakWithOneEnergy", true, 1, false, -1},
                                           Ending{"ByABreakWithEnergyLeft", true, 5, true, 3}),
                         ByName{});

TEST_F(HookHealthTest, AHitAfterTheBreakBeforeTheGameStopsChangesNothing) {
    Save().Health = 0.2f;
    Save().Hookhealth = 1;
    Build();
    Touch("stone");
    EXPECT_EQ(Save().Energy, 3);
    EXPECT_TRUE(Manager().Over);
    // Every counted hit enlarges the stored size, so an unchanged size shows that the late hit was
    // ignored.
    const float size = Save().Size;
    RunSeconds(0.2);
    // The lost attempt takes no second game over: no third energy, no more damage.
    Touch("sawball");
    EXPECT_EQ(Save().Energy, 3);
    EXPECT_EQ(Save().Size, size);
    // Ten frames, the touch and these fifteen make 26 after the break, just past the stop at 25. A
    // second game over would have charged its energy by now.
    RunSeconds(0.3);
    EXPECT_EQ(Save().Energy, 3);
    EXPECT_EQ(Stored().Energy, 3);
    EXPECT_EQ(Engine().Time().timeScale, 0.0f);
}

}  // namespace
