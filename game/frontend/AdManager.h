#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Sequence.h"

namespace engine {
class AdService;
class Log;
class MainThreadDispatcher;
}  // namespace engine

namespace game {

// The game's only link to the advertising SDK. When its object starts it initialises the SDK
// and loads a banner, an interstitial and a rewarded video; from then on it keeps one of each
// loaded. A watched rewarded video gives exactly one energy, granted on the main thread and
// saved at once. Everything else the SDK reports is only logged.
//
// Threads: the SDK calls the Handle... methods on its own thread. They only queue their work
// (log lines included: the engine log has no lock) for the main thread, which runs it at the
// start of the next frame. Subscriptions belong to this behaviour and end when its object is
// destroyed, so a reward is never counted by an advertising behaviour of an earlier scene.
class AdManager : public engine::Cloneable<AdManager, engine::Behaviour> {
public:
    // The most recently started advertising behaviour. Other behaviours do not dereference it:
    // they go through ShowInterstitialIfAny / ShowRewardBasedVideoIfAny, which warn instead of
    // crashing when no advertising behaviour has started or its object is gone.
    static engine::Ref<AdManager> Instance;

    static constexpr const char* kTestDeviceId = "0123456789ABCDEF0123456789ABCDEF";
    // What a watched rewarded video pays (the session gives it to the engine's ad network).
    static constexpr const char* kRewardType = "coins";
    static constexpr double kRewardAmount = 10.0;

    std::unique_ptr<engine::BannerAd> bannerView;
    std::unique_ptr<engine::InterstitialAd> interstitial;
    engine::RewardedVideoAd* rewardBasedVideo = nullptr;  // the SDK's shared object, owned by the SDK

    AdManager() = default;
    AdManager(const AdManager& other);  // a copy makes its own ads when it starts
    ~AdManager() override;

    void Start() override;
    void OnDetached() override;

    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    static engine::AdRequest CreateAdRequest();
    void ShowInterstitial();
    void ShowRewardBasedVideo();

    // The calls the other behaviours make: through Instance when it is live, otherwise a
    // warning on log and nothing else.
    static void ShowInterstitialIfAny(engine::Log& log);
    static void ShowRewardBasedVideoIfAny(engine::Log& log);

    // Banner events.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    // Interstitial events.
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    // Rewarded-video events.
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const engine::AdReward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    // The energy grant of a watched rewarded video: one energy whatever the network pays.
    engine::Sequence ThisWillBeExecutedOnTheMainThread();

protected:
    engine::Sequence CreateSequence(std::string_view name) override;

private:
    engine::AdService& Ads() const;
    // Queues work for the main thread; self is null there if this object has gone meanwhile.
    void OnMainThread(std::function<void(AdManager* self)> work) const;
    void LogOnMainThread(std::string line) const;
    void SubscribeRewardBasedVideo();
    void DropEverything();

    // Set at Start, on the main thread, before the first subscription; read-only afterwards,
    // so the SDK's thread may read them.
    engine::MainThreadDispatcher* dispatcher_ = nullptr;
    engine::Log* log_ = nullptr;
    engine::Ref<AdManager> self_;

    std::vector<engine::AdSubscription> bannerSubscriptions_;
    std::vector<engine::AdSubscription> interstitialSubscriptions_;
    std::vector<engine::AdSubscription> rewardedSubscriptions_;
};

// A double as the ad network's reward amounts are shown in the log: the shortest text that
// reads back to the same value, in plain decimal for ordinary magnitudes (10 -> "10",
// 2.5 -> "2.5") and with an exponent otherwise (1E+15, 1E-05).
std::string FormatDouble(double value);

}  // namespace game
