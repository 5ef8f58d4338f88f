// The bot's keyboard: some of its front-end presses and some of its gun shots go through the
// key path a window uses, so long runs cover it, and they still do what the taps would.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/bot/AutoPlayer.h"
#include "app/host/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "scenes/GameSession.h"
#include "tests/support/TempFolder.h"

namespace host {
namespace {

class AutoPlayerKeysTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = testsupport::FreshTestFolder("hookfall-bot-keys-"); }
    void TearDown() override {
        bot_.reset();
        session_.reset();
        std::filesystem::remove_all(folder_);
    }
    void Boot(const std::string& scene, int level, int coins, std::uint64_t seed) {
        session_ =
            std::make_unique<scenes::GameSession>(scenes::GameSession::Options{folder_.string(), seed});
        game::SaveData::Instance.Level = level;
        game::SaveData::Instance.Coins = coins;
        game::SaveLoad::SaveProgress();
        ASSERT_TRUE(session_->Boot(scene));
        bot_ = std::make_unique<AutoPlayer>(seed);
    }
    template <class Each>
    void RunSeconds(double seconds, Each each) {
        for (int i = 0; i < static_cast<int>(seconds * kHeadlessFramesPerSecond); ++i) {
            each();
            bot_->BeforeFrame(session_->Engine());
            session_->Engine().RunFrame(FrameDeltaMicros(frame_++));
        }
    }
    void RunSeconds(double seconds) {
        RunSeconds(seconds, [] {});
    }

    std::filesystem::path folder_;
    std::unique_ptr<scenes::GameSession> session_;
    std::unique_ptr<AutoPlayer> bot_;
    std::int64_t frame_ = 0;
};

TEST_F(AutoPlayerKeysTest, InTheShopSomePressesGoByKeysAndTheVisitStillEndsInPlay) {
    Boot("PlayerSelection", 1, 2000, 5);
    RunSeconds(15);
    EXPECT_GE(bot_->FrontEndStats().keyPresses, 1);
    EXPECT_EQ(bot_->FrontEndStats().buys, 1);
    EXPECT_EQ(session_->Engine().Scenes().CurrentName(), "GamePlay");
}

TEST_F(AutoPlayerKeysTest, InGunModeSomeShotsAreAimedByKeysAndCatch) {
    Boot("GamePlay", 6, 100, 3);
    RunSeconds(3);  // the start panel, the count-in
    bot_->SetShopping(false);
    game::GameManager::Instance().UseGun = true;
    game::Game_Controllers::instance->Gun->SetActive(true);
    const int coins = game::SaveData::Instance.Coins;
    RunSeconds(20, [] {
        // Hands off the hook: only the gun may catch.
        if (auto* gc = game::Game_Controllers::instance.Get())
            if (auto* head = gc->HookRound.Get())
                if (auto* sphere = head->GetComponent<engine::SphereCollider>()) sphere->SetEnabled(false);
    });
    EXPECT_GT(bot_->Hazards().GunKeyShots(), 0);
    EXPECT_GT(bot_->Hazards().GunTaps(), 0);
    EXPECT_GE(game::SaveData::Instance.Coins - coins, 30);
}

TEST_F(AutoPlayerKeysTest, TheTutorialsGunStepIsPlayedByKeysToo) {
    Boot(std::to_string(scenes::kTutorialSceneIndex), 1, 100, 2);
    // About 40 s of steps and the look at the end; the shot may take a few tries.
    for (int i = 0; i < 120 * kHeadlessFramesPerSecond; ++i) {
        if (session_->Engine().Scenes().CurrentIndex() == scenes::kPlaySceneIndex) break;
        bot_->BeforeFrame(session_->Engine());
        session_->Engine().RunFrame(FrameDeltaMicros(frame_++));
    }
    EXPECT_EQ(session_->Engine().Scenes().CurrentIndex(), scenes::kPlaySceneIndex);
    EXPECT_GE(bot_->GetTutorialStats().gunKeyShots, 1);
}

}  // namespace
}  // namespace host
