/*
 * Runs the ad service inside a real Engine on a throwaway data folder and measures ad loading in
 * whole frames. The fixture builds the engine, requests a rewarded video and steps fixed-length
 * frames until it is loaded, so a load delay shows up as an exact frame count. Options must be
 * configured before the provider is first used, and settings files written before the engine is
 * built.
 */
#include "engine/ads/AdService.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

// A sixtieth of a second rounded up, so 30 frames make 500010 microseconds and just pass half a
// second; 16666 would give 499980 and need one frame more.
constexpr std::int64_t kFrameUs = 16667;

class AdServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testsupport::FreshTestFolder("adservice-");
        engine_ = std::make_unique<Engine>(EngineOptions{folder_.string(), 1});
    }
    void TearDown() override {
        // The engine goes first, so nothing still uses the folder when it is deleted.
        engine_.reset();
        std::filesystem::remove_all(folder_);
    }

    AdService& Ads() { return engine_->Service<AdService>(); }
    // Frames until the shared video has loaded; -1 if it has not after two seconds.
    int FramesUntilVideoLoaded() {
        Ads().Sdk().RewardedVideo().LoadAd(AdRequest(), "unit");
        for (int frame = 1; frame <= 120; ++frame) {
            engine_->RunFrame(kFrameUs);
            if (Ads().Sdk().RewardedVideo().IsLoaded()) return frame;
        }
        return -1;
    }

    std::filesystem::path folder_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(AdServiceTest, ProviderKeepsTheFramesRealTime) {
    EXPECT_EQ(FramesUntilVideoLoaded(), 30);  // the default half second of loading
}

TEST_F(AdServiceTest, AdsGoOnWhileTheGameIsPaused) {
    engine_->Time().timeScale = 0.0f;
    EXPECT_EQ(FramesUntilVideoLoaded(), 30);
}

TEST_F(AdServiceTest, OptionsChosenBeforeFirstUseApply) {
    TestAdOptions options;
    options.loadDelaySeconds = 0.1;
    EXPECT_TRUE(Ads().Configure(options));
    // Six frames make 100002 microseconds, the first total past 0.1 seconds; five make 83335.
    EXPECT_EQ(FramesUntilVideoLoaded(), 6);
}

TEST_F(AdServiceTest, OptionsAfterFirstUseAreRefusedWithAWarning) {
    Ads().Sdk();
    TestAdOptions options;
    options.loadDelaySeconds = 0.1;
    EXPECT_FALSE(Ads().Configure(options));
    EXPECT_TRUE(engine_->Logger().Contains("Ad provider options ignored: the ad provider is already in use"));
    EXPECT_EQ(FramesUntilVideoLoaded(), 30);
}

TEST_F(AdServiceTest, SettingsComeFromTheDataFolder) {
    // The engine from SetUp is dropped so that a new one starts with the file already in place.
    engine_.reset();
    { std::ofstream(folder_ / AdSettings::kFileName) << R"({"appId": "app-from-file"})"; }
    engine_ = std::make_unique<Engine>(EngineOptions{folder_.string(), 1});
    EXPECT_EQ(Ads().Settings().appId, "app-from-file");
    EXPECT_EQ(Ads().Settings().bannerId, AdSettings::TestIdentifiers().bannerId);
}

}  // namespace
}  // namespace engine
