#pragma once

// The mobile advertising SDK as the game sees it: banner, interstitial and rewarded-video ads
// loaded with an AdRequest, and the events they report.
//
// Threads: every call may be made from any thread, including from inside an event handler.
// The SDK reports events on a thread of its own, never the main thread; a handler that
// touches game state (or the engine log) must hand its work to the MainThreadDispatcher.

#include <memory>
#include <string>

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdRequest.h"

namespace engine {

enum class AdSize {
    Banner,       // 320 x 50
    SmartBanner,  // the full width of the screen
};

// The SDK's position codes.
enum class AdPosition { Top = 0, Bottom = 1 };

struct AdReward {
    std::string type;
    double amount = 0;
};

// Events every ad reports.
struct AdEvents {
    AdEvent<> loaded;
    AdEvent<const std::string&> failedToLoad;  // the network's message
    AdEvent<> opening;
    AdEvent<> closed;
    AdEvent<> leftApplication;
};

struct RewardedVideoEvents : AdEvents {
    AdEvent<> started;
    AdEvent<const AdReward&> rewarded;
};

// Destroying a handle destroys the ad. A destroyed ad reports no more events.
class BannerAd {
public:
    virtual ~BannerAd() = default;
    // The banner shows itself once loaded, unless Hide was called.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual AdEvents& Events() = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows a loaded ad, which is then used up (IsLoaded turns false); otherwise does nothing.
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual AdEvents& Events() = 0;
};

// The SDK's single shared rewarded-video object, owned by the SDK.
class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual RewardedVideoEvents& Events() = 0;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::unique_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdSize size,
                                                   AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual RewardedVideoAd& RewardedVideo() = 0;
};

}  // namespace engine
