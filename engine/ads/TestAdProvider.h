#pragma once

// The built-in ad network: serves test ads without a network, so the game's advertising flows
// run on the desktop, in headless runs and in tests. It behaves like a real SDK where the game
// can tell: loads take a while and can fail, events arrive on the provider's own thread, a
// full-screen ad covers the game until its close control is tapped, and a rewarded video pays
// its reward only after a countdown.
//
// Time: the provider has no clock of its own. The host calls Advance once per frame with the
// real (unscaled) time that passed, so a paused game still finishes its ads and tests need no
// sleeps. Work that is due is then carried out by the provider's thread; WaitUntilIdle blocks
// until it is done, which keeps headless runs repeatable. Where the platform has no threads
// (a browser page), WaitUntilIdle carries out the due work itself, once a frame, in the same
// order, so the game sees the same events at the same frames.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/platform/Threads.h"

namespace engine {

namespace detail {
struct TestAdState;
}

struct TestAdOptions {
    double loadDelaySeconds = 0.5;
    double rewardCountdownSeconds = 5.0;
    AdReward reward{"reward", 10.0};  // the engine's options give the game's (EngineOptions)
    std::string label = "Test Ad";
    // Events come from the provider's own thread; false: from WaitUntilIdle on the caller's.
    bool ownThread = platform::kThreadsAvailable;
};

enum class AdKind { Banner, Interstitial, RewardedVideo };

// The full-screen ad now covering the game, for the host to draw.
struct AdOverlay {
    AdKind kind = AdKind::Interstitial;
    std::string label;
    bool closeVisible = false;        // the close control is drawn and can be tapped
    double secondsUntilReward = 0.0;  // rewarded video: the countdown, 0 once the reward is earned
};

struct BannerOverlay {
    std::uint64_t id = 0;
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::Top;
    std::string label;
};

// Where a banner stands on a screen area (x, y, width, height in any unit): 50 dp high, 320 dp
// wide or the area's whole width, centred, at its top or bottom (a phone is 360 dp wide).
struct BannerBox {
    float x = 0, y = 0, width = 0, height = 0;
};
BannerBox PlaceBanner(const BannerOverlay& banner, float x, float y, float width, float height);

struct RecordedAdRequest {
    AdKind kind = AdKind::Banner;
    std::string adUnitId;
    AdRequest request;
};

class TestAdProvider final : public AdSdk {
public:
    static constexpr const char* kNoFillMessage = "No fill";
    static constexpr const char* kInvalidAdUnitMessage = "Invalid ad unit ID";

    explicit TestAdProvider(TestAdOptions options = {});
    // Stops and joins the provider's thread; events not yet reported are dropped. Call it from
    // the main thread, never from an event handler.
    ~TestAdProvider() override;
    TestAdProvider(const TestAdProvider&) = delete;
    TestAdProvider& operator=(const TestAdProvider&) = delete;

    // AdSdk
    void SetiOSAppPauseOnBackground(bool pause) override;
    void Initialize(const std::string& appId) override;
    std::unique_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdSize size,
                                           AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    RewardedVideoAd& RewardedVideo() override;

    // Host: time, drawing and taps.
    void Advance(double seconds);  // negative or not-a-number amounts are ignored
    void AdvanceMicroseconds(std::int64_t microseconds);
    // Returns once every event that is due has been reported and its handlers have returned.
    // Returns at once when called from a handler.
    void WaitUntilIdle();
    std::optional<AdOverlay> Overlay() const;
    std::vector<BannerOverlay> VisibleBanners() const;
    // Closes the full-screen ad if its close control is visible; false otherwise.
    bool TapClose();
    // A tap on the full-screen ad itself: the player follows the ad out of the game.
    bool TapAd();
    // A tap on a visible banner: it opens, the player leaves the game and comes back.
    bool TapBanner(std::uint64_t id);

    // Test controls and records.
    // While failing, every load requested fails after the usual delay with the message.
    void SetFailLoads(bool fail, std::string message = kNoFillMessage);
    std::optional<RecordedAdRequest> LastRequest() const;
    int RequestCount(AdKind kind) const;
    std::optional<std::string> InitializedAppId() const;
    bool PauseOnBackground() const;

private:
    std::shared_ptr<detail::TestAdState> state_;  // shared with the ad handles
    std::thread worker_;
    std::unique_ptr<RewardedVideoAd> rewardedVideo_;
};

}  // namespace engine
