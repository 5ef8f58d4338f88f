// The hook repair and the extinguisher shower, bought through their controls.

#include <string>

#include "engine/particles/ParticleEmitter.h"
#include "engine/ui/Image.h"
#include "game/field/Hook_Health.h"
#include "tests/play/PlaySceneFixture.h"

namespace playtest {
namespace {

using game::SaveData;
using testsupport::Must;
using testsupport::MustHave;

// Buys the hook repair and the extinguisher shower by pressing their buttons in a running level,
// then compares what the scene shows with what the save file holds. Each test seeds a save through
// Boot, which writes the file before the scene loads it, and then starts the level. Save() gives
// the live record and SavedRecord() the stored one, so checking both catches a purchase that was
// charged but not written. Refused purchases must leave coins and price as they were.
class RepairTest : public PlaySceneTest {
protected:
    // A level in play with a hook damaged by two hits.
    void PlayDamaged(int coins) {
        // The edit runs before the file is written, so the scene wakes with the hook already
        // damaged.
        Boot(1, 1, [coins](SaveData& save) {
            save.Coins = coins;
            save.Health = 0.6f;
            save.Hookhealth = 1;
            save.Size = 0.6f;
        });
        // Purchases are refused on the start panel and during the count-in, so the level has to be
        // in play first.
        StartLevel();
    }
    // Looked up on each call, so it follows the new hook after a test boots a second session.
    game::Hook_Health& Hook() { return Must(game::Hook_Health::instance, "Hook_Health"); }
    engine::Image& HookImage() { return MustHave<engine::Image>(Controller()->HookRound, "hook image"); }
    // Local x tells whether the button is on offer: 424 when slid in for a damaged hook, 916 when
    // slid away.
    float RepairButtonX() { return Hook().HookRepairBtn->transform().localPosition.x; }
};

TEST_F(RepairTest, ARepairMendsTheHookAndTheFileKeepsItMended) {
    PlayDamaged(120);
    game::Game_Controllers& gc = *Controller();
    ASSERT_FLOAT_EQ(RepairButtonX(), 424);
    ASSERT_EQ(HookImage().sprite, "hook_damage1");

    Press("HookRepairBtn");
    // The first repair costs 50, so 120 coins leave 70, and the next price rises to 100.
    EXPECT_EQ(Save().Coins, 70);
    EXPECT_EQ(Save().HookRepairCoins, 100);
    EXPECT_EQ(TextOf(gc.HookRepairText), "100");
    EXPECT_FLOAT_EQ(Hook().Health, 1);
    EXPECT_EQ(HookImage().sprite, "hook");
    EXPECT_EQ(Hook().Crack->transform().localScale, (engine::Vec3{0, 0, 0}));
    EXPECT_TRUE(MustHave<engine::ParticleEmitter>(Hook().RepairParticle, "repair particles").IsPlaying());
    EXPECT_TRUE(gc.HookWarning->ActiveSelf());
    const engine::Text& banner = MustHave<engine::Text>(gc.HookWarning, "hook warning text");
    EXPECT_EQ(banner.text, "HOOK REPAIRED");
    // Good news in the good-news tone, not in the hazard warning's ink and ribbon.
    EXPECT_EQ(banner.color, gc.HookRepairedTone.ink);
    EXPECT_EQ(banner.look.decoration, gc.HookRepairedTone.ribbon);
    // Without these two checks the test would still pass if both tones were set to the same look.
    EXPECT_NE(banner.color, gc.HookWarningTone.ink);
    EXPECT_NE(banner.look.decoration.color, gc.HookWarningTone.ribbon.color);
    const SaveData stored = SavedRecord();
    EXPECT_EQ(stored.Coins, 70);
    EXPECT_EQ(stored.HookRepairCoins, 100);
    EXPECT_FLOAT_EQ(stored.Size, 0);
    // The paid repair is in the file: reopening must not bring the damage back.
    EXPECT_FLOAT_EQ(stored.Health, 1);
    EXPECT_EQ(stored.Hookhealth, 0);

    RunSeconds(2.1);
    EXPECT_FALSE(gc.HookWarning->ActiveSelf());
    EXPECT_FLOAT_EQ(RepairButtonX(), 916);
    EXPECT_FLOAT_EQ(Hook().Healthbar->FillAmount(), 1);

    const SaveData reopened = SavedRecord();
    // Ends the first session, so gc must not be used from here on; the later checks ask
    // Controller() again.
    session_.reset();
    // The edit replaces the whole record, so the level and all other fields come from the reopened
    // file.
    Boot(1, 1, [&reopened](SaveData& save) { save = reopened; });
    Frame();
    EXPECT_EQ(HookImage().sprite, "hook");
    EXPECT_FLOAT_EQ(Hook().Health, 1);
    EXPECT_FLOAT_EQ(RepairButtonX(), 916);
    EXPECT_EQ(TextOf(Controller()->HookRepairText), "100");
}

TEST_F(RepairTest, ARepairOneCoinShortShowsTheWarningAndChangesNothing) {
    // One below the price of 50.
    PlayDamaged(49);
    Press("HookRepairBtn");
    EXPECT_TRUE(Controller()->Warning->ActiveSelf());
    EXPECT_EQ(Save().Coins, 49);
    EXPECT_EQ(SavedRecord().HookRepairCoins, 50);
    EXPECT_FLOAT_EQ(Hook().Health, 0.6f);
    EXPECT_EQ(HookImage().sprite, "hook_damage1");
    RunSeconds(2.1);
    EXPECT_FALSE(Controller()->Warning->ActiveSelf());
}

TEST_F(RepairTest, WithNoLiveHookARepairChargesNothing) {
    // 500 coins cover the price, so a refusal here can only come from the missing hook.
    PlayDamaged(500);
    Engine().Objects().Destroy(*Controller()->HookRound);
    Frame();
    // Called directly, so the refusal is tested in the handler itself and does not depend on the
    // button's state.
    Controller()->HookRepair();
    EXPECT_EQ(Save().Coins, 500);
    EXPECT_EQ(SavedRecord().Coins, 500);
    EXPECT_EQ(SavedRecord().HookRepairCoins, 50);
}

struct ShowerCase {
    const char* name;
    int coins;
    bool bought;
};

// A class of its own because a parameterised fixture cannot serve the plain TEST_F cases above.
class ShowerTest : public RepairTest, public ::testing::WithParamInterface<ShowerCase> {};

TEST_P(ShowerTest, AShowerIsPaidPlayedAndPricedOrRefusedWithTheCoinNotice) {
    const ShowerCase c = GetParam();
    Boot(1, 1, [&c](SaveData& save) {
        save.Coins = c.coins;
        // Differs from a new save's price, so the label check below proves that the price was read
        // from the file.
        save.FireBallCoins = 100;
    });
    // Priced from the file at the scene start, not only after a purchase.
    EXPECT_EQ(TextOf(Controller()->ExtinguisherCoins), "100");
    StartLevel();
    Press("ExtinguisherButton");
    auto& shower = MustHave<engine::ParticleEmitter>(Controller()->ShowerParticle, "shower particles");
    EXPECT_EQ(shower.IsPlaying(), c.bought);
    // With 100 coins the purchase leaves 0 and the price goes to 150; with 99 both stay as they
    // were.
    EXPECT_EQ(Save().Coins, c.bought ? c.coins - 100 : c.coins);
    EXPECT_EQ(SavedRecord().FireBallCoins, c.bought ? 150 : 100);
    EXPECT_EQ(TextOf(Controller()->ExtinguisherCoins), c.bought ? "150" : "100");
    // A refused press says why.
    EXPECT_EQ(Controller()->Warning->ActiveSelf(), !c.bought);
}

// The two cases sit on either side of the price of 100, so a comparison that wrongly excludes
// equality fails "Enough".
INSTANTIATE_TEST_SUITE_P(Coins, ShowerTest,
                         ::testing::Values(ShowerCase{"Enough", 100, true},
                                           ShowerCase{"OneShort", 99, false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace playtest
