/*
 * Loads and shows the banner, the interstitial and the rewarded video, and grants one energy for a
 * watched video. Start sets up the SDK, makes this behaviour the shared Instance and requests one
 * ad of each kind; the static IfAny calls go through that Instance. SDK events can arrive on
 * another thread, so the handlers change no game state directly: they queue log lines and work on
 * the engine's dispatcher. Queued work gets the behaviour as a pointer that is null once it is
 * gone. A closed interstitial and a granted reward each lead to the next request.
 */
#include "game/frontend/AdManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/data/FloatChars.h"
#include "game/state/Energy.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"

namespace game {

engine::Ref<AdManager> AdManager::Instance;

namespace {

constexpr std::string_view kGrantSequence = "ThisWillBeExecutedOnTheMainThread";

void GrantOneEnergy() {
    energy::Grant(1);
}

}  // namespace

// Copies only the base part. Subscriptions capture the this pointer of the behaviour that made
// them, so a clone starts with no ads or handlers and gets its own in Start.
AdManager::AdManager(const AdManager& other) : Cloneable(other) {}

AdManager::~AdManager() {
    DropEverything();
}

void AdManager::OnDetached() {
    DropEverything();
}

// Runs on detaching and again on destruction; the second pass finds empty lists and null ads and
// does nothing. The rewarded video is only unsubscribed, since it belongs to the SDK and other
// behaviours may be using it.
void AdManager::DropEverything() {
    // Handlers first: Reset waits for a call in progress on the SDK's thread, and afterwards
    // nothing touches this object or its ads any more.
    rewardedSubscriptions_.clear();
    bannerSubscriptions_.clear();
    interstitialSubscriptions_.clear();
    if (bannerView) bannerView->Destroy();
    bannerView.reset();
    if (interstitial) interstitial->Destroy();
    interstitial.reset();
}

engine::AdService& AdManager::Ads() const {
    return GetEngine().Service<engine::AdService>();
}

void AdManager::Start() {
    engine::Engine& engine = GetEngine();
    // Cached for the handlers, which run off the main thread. These must be set before any
    // subscription, because OnMainThread and LogOnMainThread use dispatcher_ without a null check.
    dispatcher_ = &engine.Dispatcher();
    log_ = &engine.Logger();
    self_ = this;

    // The rewarded video is one object shared by every advertising behaviour: only the newest
    // one listens to it, or a reward would be granted once per live behaviour.
    if (AdManager* previous = Instance.Get(); previous != nullptr && previous != this) {
        previous->rewardedSubscriptions_.clear();
    }
    Instance = this;

    engine::AdSdk& sdk = Ads().Sdk();
    sdk.SetiOSAppPauseOnBackground(true);
    sdk.Initialize(Ads().Settings().appId);

    rewardBasedVideo = &sdk.RewardedVideo();
    // Subscribed before the first request below, so no event of that load is missed.
    SubscribeRewardBasedVideo();

    RequestBanner();
    RequestInterstitial();
    RequestRewardBasedVideo();
}

void AdManager::SubscribeRewardBasedVideo() {
    // Dropping the old handlers first keeps a repeated call from leaving two reward handlers,
    // which would grant the energy twice.
    rewardedSubscriptions_.clear();
    engine::RewardedVideoEvents& events = rewardBasedVideo->Events();
    rewardedSubscriptions_.push_back(events.loaded.Subscribe([this] { HandleRewardBasedVideoLoaded(); }));
    rewardedSubscriptions_.push_back(events.failedToLoad.Subscribe(
        [this](const std::string& message) { HandleRewardBasedVideoFailedToLoad(message); }));
    rewardedSubscriptions_.push_back(events.opening.Subscribe([this] { HandleRewardBasedVideoOpened(); }));
    rewardedSubscriptions_.push_back(events.started.Subscribe([this] { HandleRewardBasedVideoStarted(); }));
    rewardedSubscriptions_.push_back(events.rewarded.Subscribe(
        [this](const engine::AdReward& reward) { HandleRewardBasedVideoRewarded(reward); }));
    rewardedSubscriptions_.push_back(events.closed.Subscribe([this] { HandleRewardBasedVideoClosed(); }));
    rewardedSubscriptions_.push_back(
        events.leftApplication.Subscribe([this] { HandleRewardBasedVideoLeftApplication(); }));
}

void AdManager::RequestBanner() {
    // The old banner's handlers go before the banner itself, so destroying it cannot call back
    // into this object.
    bannerSubscriptions_.clear();
    if (bannerView) bannerView->Destroy();
    bannerView = Ads().Sdk().CreateBanner(Ads().Settings().bannerId, engine::AdSize::SmartBanner,
                                          engine::AdPosition::Top);
    engine::AdEvents& events = bannerView->Events();
    bannerSubscriptions_.push_back(events.loaded.Subscribe([this] { HandleAdLoaded(); }));
    bannerSubscriptions_.push_back(
        events.failedToLoad.Subscribe([this](const std::string& message) { HandleAdFailedToLoad(message); }));
    bannerSubscriptions_.push_back(events.opening.Subscribe([this] { HandleAdOpened(); }));
    bannerSubscriptions_.push_back(events.closed.Subscribe([this] { HandleAdClosed(); }));
    bannerSubscriptions_.push_back(events.leftApplication.Subscribe([this] { HandleAdLeftApplication(); }));
    // Loading starts only once every handler is in place, so an early result is still heard.
    bannerView->LoadAd(CreateAdRequest());
}

// Builds a new ad object for every load, at Start and after each close, in the same order as the
// banner: unsubscribe, destroy, create, subscribe, load.
void AdManager::RequestInterstitial() {
    interstitialSubscriptions_.clear();
    if (interstitial) interstitial->Destroy();
    interstitial = Ads().Sdk().CreateInterstitial(Ads().Settings().interstitialId);
    engine::AdEvents& events = interstitial->Events();
    interstitialSubscriptions_.push_back(events.loaded.Subscribe([this] { HandleInterstitialLoaded(); }));
    interstitialSubscriptions_.push_back(events.failedToLoad.Subscribe(
        [this](const std::string& message) { HandleInterstitialFailedToLoad(message); }));
    interstitialSubscriptions_.push_back(events.opening.Subscribe([this] { HandleInterstitialOpened(); }));
    interstitialSubscriptions_.push_back(events.closed.Subscribe([this] { HandleInterstitialClosed(); }));
    interstitialSubscriptions_.push_back(
        events.leftApplication.Subscribe([this] { HandleInterstitialLeftApplication(); }));
    interstitial->LoadAd(CreateAdRequest());
}

// The shared video keeps its handlers from one load to the next, so unlike the other two requests
// this one neither recreates the ad nor subscribes again.
void AdManager::RequestRewardBasedVideo() {
    Ads().Sdk().RewardedVideo().LoadAd(CreateAdRequest(), Ads().Settings().rewardedId);
}

// The banner, the interstitial and the rewarded video all use this request, so a change here
// affects all three.
engine::AdRequest AdManager::CreateAdRequest() {
    return engine::AdRequest()
        .AddTestDevice(engine::AdRequest::kTestDeviceSimulator)
        .AddTestDevice(kTestDeviceId)
        .AddKeyword("game")
        .SetGender(engine::AdGender::Male)
        .SetBirthday(1985, 1, 1)
        .TagForChildDirectedTreatment(false)
        .AddExtra("color_bg", "9B30FF");
}

// An ad that is not loaded is skipped with a log line, so callers such as the game-over steps
// carry on without it.
void AdManager::ShowInterstitial() {
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
    } else {
        Logger().Info("Interstitial is not ready yet");
    }
}

void AdManager::ShowRewardBasedVideo() {
    if (rewardBasedVideo != nullptr && rewardBasedVideo->IsLoaded()) {
        rewardBasedVideo->Show();
    } else {
        Logger().Info("Reward based video ad is not ready yet");
        // Asks for a video now, so a load that failed earlier gets another try and a later call
        // may find one ready.
        RequestRewardBasedVideo();
    }
}

// The caller passes its own log because there may be no live AdManager to take one from.
void AdManager::ShowInterstitialIfAny(engine::Log& log) {
    if (AdManager* ads = Instance.Get()) {
        ads->ShowInterstitial();
        return;
    }
    log.Warning("No advertising behaviour has started: the interstitial is not shown");
}

void AdManager::ShowRewardBasedVideoIfAny(engine::Log& log) {
    if (AdManager* ads = Instance.Get()) {
        ads->ShowRewardBasedVideo();
        return;
    }
    log.Warning("No advertising behaviour has started: the rewarded video is not shown");
}

// Captures self_ rather than this, since the behaviour may be destroyed before the dispatcher runs
// the work. The work then receives null and has to test for it.
void AdManager::OnMainThread(std::function<void(AdManager* self)> work) const {
    dispatcher_->Enqueue([self = self_, work = std::move(work)] { work(self.Get()); });
}

// Captures just the log and the text, so the line is written even if the behaviour is gone by
// then.
void AdManager::LogOnMainThread(std::string line) const {
    // The dispatcher runs only inside the engine's frame, so its log is there.
    engine::Log* log = log_;
    dispatcher_->Enqueue([log, line = std::move(line)] { log->Info(line); });
}

// Banner events are only logged; a closed banner is not requested again, unlike a closed
// interstitial.
void AdManager::HandleAdLoaded() {
    LogOnMainThread("HandleAdLoaded event received");
}

void AdManager::HandleAdFailedToLoad(const std::string& message) {
    // The logged name differs from the method's, which matters when searching a log for this
    // event.
    LogOnMainThread("HandleFailedToReceiveAd event received with message: " + message);
}

void AdManager::HandleAdOpened() {
    LogOnMainThread("HandleAdOpened event received");
}

void AdManager::HandleAdClosed() {
    LogOnMainThread("HandleAdClosed event received");
}

void AdManager::HandleAdLeftApplication() {
    LogOnMainThread("HandleAdLeftApplication event received");
}

void AdManager::HandleInterstitialLoaded() {
    LogOnMainThread("HandleInterstitialLoaded event received");
}

void AdManager::HandleInterstitialFailedToLoad(const std::string& message) {
    LogOnMainThread("HandleInterstitialFailedToLoad event received with message: " + message);
}

void AdManager::HandleInterstitialOpened() {
    LogOnMainThread("HandleInterstitialOpened event received");
}

void AdManager::HandleInterstitialClosed() {
    LogOnMainThread("HandleInterstitialClosed event received");
    // Replaces the interstitial (and the subscription this call runs in): main thread only.
    OnMainThread([](AdManager* self) {
        if (self != nullptr) self->RequestInterstitial();
    });
}

void AdManager::HandleInterstitialLeftApplication() {
    LogOnMainThread("HandleInterstitialLeftApplication event received");
}

void AdManager::HandleRewardBasedVideoLoaded() {
    LogOnMainThread("HandleRewardBasedVideoLoaded event received");
}

void AdManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    LogOnMainThread("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdManager::HandleRewardBasedVideoOpened() {
    LogOnMainThread("HandleRewardBasedVideoOpened event received");
}

void AdManager::HandleRewardBasedVideoStarted() {
    LogOnMainThread("HandleRewardBasedVideoStarted event received");
}

// Queues three things in order: the request for the next video, the log line and the grant. The
// reward's amount and type go only into the log; the player gets one energy whatever they say.
void AdManager::HandleRewardBasedVideoRewarded(const engine::AdReward& reward) {
    OnMainThread([](AdManager* self) {
        if (self != nullptr) self->RequestRewardBasedVideo();
    });
    // The text is built here, during the call, so the queued work holds no reference to the SDK's
    // reward object.
    LogOnMainThread("HandleRewardBasedVideoRewarded event received for " + FormatDouble(reward.amount) + " " +
                    reward.type);
    OnMainThread([](AdManager* self) {
        // An inactive or dying owner might never run the sequence to its grant, so those cases pay
        // directly in the branch below.
        if (self != nullptr && self->Owner().ActiveInHierarchy() && !self->Owner().PendingDestroy()) {
            self->StartSequence(self->ThisWillBeExecutedOnTheMainThread(), kGrantSequence);
        } else {
            // The player watched the video: the reward stays theirs even if its scene is gone.
            GrantOneEnergy();
        }
    });
}

void AdManager::HandleRewardBasedVideoClosed() {
    LogOnMainThread("HandleRewardBasedVideoClosed event received");
}

void AdManager::HandleRewardBasedVideoLeftApplication() {
    LogOnMainThread("HandleRewardBasedVideoLeftApplication event received");
}

engine::Sequence AdManager::ThisWillBeExecutedOnTheMainThread() {
    // Granted before the wait, so the energy does not depend on the owner lasting another frame.
    // The co_await that follows is what makes this function a coroutine.
    GrantOneEnergy();
    co_await engine::NextFrame();
}

// Lets the grant sequence be created from the same name that the reward handler gives it.
engine::Sequence AdManager::CreateSequence(std::string_view name) {
    if (name == kGrantSequence) return ThisWillBeExecutedOnTheMainThread();
    return {};
}

// Writes the shortest digits that read back as the same value, in plain decimal for moderate sizes
// and in E notation otherwise: 1 gives 1, 1.5 gives 1.5 and 1e20 gives 1E+20.
std::string FormatDouble(double value) {
    // These values have no digits or exponent to split, so they must be answered before the
    // parsing below.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    // The shortest round-trip digits and the power of ten of the first one.
    char text[64];
    const auto written = engine::DoubleToCharsScientific(text, text + sizeof text, value);
    std::string_view scientific(text, static_cast<std::size_t>(written.ptr - text));
    std::string out;
    if (scientific.front() == '-') {
        out += '-';
        scientific.remove_prefix(1);
    }
    const std::size_t e = scientific.find('e');
    // Collects the digits without the point: 123.45 arrives as 1.2345e+02 and becomes 12345 with
    // exponent 2.
    std::string digits;
    for (char c : scientific.substr(0, e)) {
        if (c != '.') digits += c;
    }
    // atoi needs a terminated string, which a view into the buffer is not, hence the copy. It
    // accepts the sign and leading zero, so +02 reads as 2.
    const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
    const int count = static_cast<int>(digits.size());

    // E notation starts at exponent 15, or later when the number has more digits than that: 1e14
    // is written out and 1e15 becomes 1E+15, but 1234567890123456, with 16 digits and exponent 15,
    // stays plain. On the small side 0.0001 stays plain and 0.00001 becomes 1E-05.
    if (exponent >= std::max(count, 15) || exponent < -4) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = std::abs(exponent);
        // Pads the exponent to at least two digits: 5 becomes 05, while 100 stays as it is.
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (exponent >= 0) {
        // Counts the digits before the point. For 1500 the digits are 15 and whole is 4, so two
        // zeros are added; for 123.45 whole is 3 and the point goes after 123.
        const int whole = exponent + 1;
        if (count <= whole) {
            out += digits;
            out.append(static_cast<std::size_t>(whole - count), '0');
        } else {
            out.append(digits, 0, static_cast<std::size_t>(whole));
            out += '.';
            out.append(digits, static_cast<std::size_t>(whole));
        }
    } else {
        out += "0.";
        // Zeros between the point and the first digit: 0.0025 has exponent -3, so two zeros come
        // before 25.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

}  // namespace game
