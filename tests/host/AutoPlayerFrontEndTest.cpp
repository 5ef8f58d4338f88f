// The bot outside the field: from the splash through the menu; with no energy it watches a
// rewarded video or buys a pack instead of waiting; it closes full-screen ads once their close
// control shows, so each shown interstitial is closed and the next one loaded; and it passes
// through the shop, cancels the menu's dialogues and turns the sound off and on now and then.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/bot/AutoPlayer.h"
#include "app/host/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/services/PreferenceService.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "scenes/GameSession.h"
#include "tests/support/TempFolder.h"

namespace host {
namespace {

class AutoPlayerFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = testsupport::FreshTestFolder("hookfall-bot-frontend-"); }
    void TearDown() override {
        bot_.reset();
        session_.reset();
        std::filesystem::remove_all(folder_);
    }
    void Boot(int energy, int coins, std::uint64_t seed) {
        session_ =
            std::make_unique<scenes::GameSession>(scenes::GameSession::Options{folder_.string(), seed});
        game::SaveData::Instance.Energy = energy;
        game::SaveData::Instance.Coins = coins;
        game::SaveLoad::SaveProgress();
        ASSERT_TRUE(session_->Boot());
        bot_ = std::make_unique<AutoPlayer>(seed);
    }
    void RunSeconds(double seconds) {
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(seconds * kHeadlessFramesPerSecond); ++i) {
            bot_->BeforeFrame(session_->Engine());
            session_->Engine().RunFrame(FrameDeltaMicros(frame_++));
        }
    }
    int LogCount(const std::string& part) {
        int n = 0;
        for (const auto& line : session_->Engine().Logger().Lines())
            if (line.text.find(part) != std::string::npos) ++n;
        return n;
    }

    std::filesystem::path folder_;
    std::unique_ptr<scenes::GameSession> session_;
    std::unique_ptr<AutoPlayer> bot_;
    std::int64_t frame_ = 0;
};

struct NoEnergyCase {
    const char* name;
    int coins;
};

class AutoPlayerNoEnergyTest : public AutoPlayerFrontEndTest,
                               public ::testing::WithParamInterface<NoEnergyCase> {};

TEST_P(AutoPlayerNoEnergyTest, GetsEnergyBackInsteadOfWaitingAndPlays) {
    // An even seed: the new game's tutorial offer is answered PLAY, so the energy goes to a level.
    Boot(0, GetParam().coins, 4);
    RunSeconds(30);
    const FrontEndPlayer::Stats& stats = bot_->FrontEndStats();
    EXPECT_GE(stats.videos + stats.packs, 1);
    if (GetParam().coins == 0) {
        EXPECT_EQ(stats.packs, 0);
        EXPECT_GE(LogCount("HandleRewardBasedVideoRewarded event received"), 1);
        EXPECT_GE(stats.adsClosed, 1);  // the video's close control, once the reward was earned
    }
    EXPECT_GE(bot_->GetStats().plays, 1);
    EXPECT_GE(bot_->GetStats().starts, 1);
}

INSTANTIATE_TEST_SUITE_P(Coins, AutoPlayerNoEnergyTest,
                         ::testing::Values(NoEnergyCase{"NoCoins", 0}, NoEnergyCase{"SomeCoins", 200}),
                         [](const ::testing::TestParamInfo<NoEnergyCase>& param) {
                             return param.param.name;
                         });

TEST_F(AutoPlayerFrontEndTest, ClosesEveryInterstitialSoTheNextOneLoadsAndVisitsTheShop) {
    Boot(5, 100, 11);
    RunSeconds(900);
    const FrontEndPlayer::Stats& stats = bot_->FrontEndStats();
    EXPECT_GE(LogCount("HandleInterstitialClosed event received"), 2);
    EXPECT_EQ(LogCount("Interstitial is not ready yet"), 0);
    EXPECT_GE(stats.adsClosed, 2);
    EXPECT_GT(game::SaveData::Instance.Level, 3);
    EXPECT_GE(stats.shopVisits + stats.dialoguesCancelled, 1);
    // The speaker control, off and on again: the game ends as loud as it began.
    EXPECT_GE(stats.soundPresses, 2);
    EXPECT_EQ(LogCount("Sound muted"), LogCount("Sound on"));
    EXPECT_GE(LogCount("Sound muted"), 1);
    EXPECT_EQ(session_->Engine().Service<engine::PreferenceService>().Store().GetInt("SoundOff", -1), 0);
}

TEST_F(AutoPlayerFrontEndTest, InTheShopBuysWhatItCanAffordAndPlaysWithIt) {
    Boot(5, 2000, 5);
    ASSERT_TRUE(session_->Boot("PlayerSelection"));
    RunSeconds(15);
    EXPECT_EQ(bot_->FrontEndStats().buys, 1);
    // The first hook it could afford, kept unlocked; its price paid once (catches since add to it).
    EXPECT_EQ(session_->Engine().Service<engine::PreferenceService>().Store().GetInt("Unlocked.SteelHook", 0),
              1);
    EXPECT_LT(game::SaveData::Instance.Coins, 2000 - 500 + 200);
    EXPECT_EQ(session_->Engine().Scenes().CurrentName(), "GamePlay");
}

}  // namespace
}  // namespace host
