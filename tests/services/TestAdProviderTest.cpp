/*
 * Drives a test ad provider whose time moves only when a test advances it, and checks what its ads
 * report, show and record. A test subscribes to an ad's events, loads or shows the ad, advances
 * time and then waits for the provider to go idle, because handlers run on the provider's own
 * thread and results read earlier could be incomplete. EventLog gathers the events as text in
 * order of arrival, so one comparison checks which events fired, how often and in what order. The
 * subscriptions a test holds must stay alive for as long as it wants to hear events.
 */
#include "engine/ads/TestAdProvider.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThreadDispatcher.h"
#include "tests/support/ParamName.h"

namespace engine {
namespace {

// Collects event names from whatever thread reports them.
class EventLog {
public:
    // One lock covers both pushes, so the entries at the same index in the two vectors describe
    // the same event.
    void Add(const std::string& event) {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(event);
        threads_.push_back(std::this_thread::get_id());
    }
    // Returns a copy made under the lock, so a test can compare it while the provider's thread
    // goes on adding.
    std::vector<std::string> Events() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return threads_;
    }

private:
    // Mutable because the const readers have to lock it too.
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
    std::vector<std::thread::id> threads_;
};

// A stream prints numbers without trailing zeros, so 10 gives "rewarded 10 reward" and 2.5 of
// energy gives "rewarded 2.5 energy". The expected texts in the tests depend on that format.
std::string RewardText(const AdReward& reward) {
    std::ostringstream text;
    text << "rewarded " << reward.amount << " " << reward.type;
    return text.str();
}

// The handlers keep a reference to the log, so the log must outlive the subscriptions. The tests
// get this by declaring the log first, since locals are destroyed in reverse order.
void RecordCommon(AdEvents& events, EventLog& log, std::vector<AdSubscription>& into) {
    into.push_back(events.loaded.Subscribe([&log] { log.Add("loaded"); }));
    into.push_back(
        events.failedToLoad.Subscribe([&log](const std::string& m) { log.Add("failedToLoad " + m); }));
    into.push_back(events.opening.Subscribe([&log] { log.Add("opening"); }));
    into.push_back(events.closed.Subscribe([&log] { log.Add("closed"); }));
    into.push_back(events.leftApplication.Subscribe([&log] { log.Add("leftApplication"); }));
}

std::vector<AdSubscription> Record(AdEvents& events, EventLog& log) {
    std::vector<AdSubscription> subscriptions;
    RecordCommon(events, log, subscriptions);
    return subscriptions;
}

// The static type of the events picks the overload. AnyAd hands out plain AdEvents even for a
// rewarded video, so the load tests take the shorter overload and never record started or
// rewarded.
std::vector<AdSubscription> Record(RewardedVideoEvents& events, EventLog& log) {
    std::vector<AdSubscription> subscriptions;
    RecordCommon(events, log, subscriptions);
    subscriptions.push_back(events.started.Subscribe([&log] { log.Add("started"); }));
    subscriptions.push_back(events.rewarded.Subscribe([&log](const AdReward& r) { log.Add(RewardText(r)); }));
    return subscriptions;
}

using Events = std::vector<std::string>;

constexpr const char* kUnit = "unit-under-test";

// GoogleTest builds a new fixture for each test, so request counts, loaded ads and the provider's
// time start afresh. The tests using provider_ count on its default options: a load takes 0.5 s
// and the reward countdown 5 s.
class TestAdProviderTest : public testing::Test {
protected:
    // One host frame: real time passes, then the provider's thread catches up.
    void Frame(double seconds) {
        // Time has to move before the wait. The other way round, the events this step makes due
        // could still be undelivered when the test looks.
        provider_.Advance(seconds);
        provider_.WaitUntilIdle();
    }

    TestAdProvider provider_;
};

TEST_F(TestAdProviderTest, EventsComeFromTheProviderThreadAndReachTheMainThreadThroughTheDispatcher) {
    MainThreadDispatcher dispatcher;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id handlerThread;
    std::thread::id queuedWorkThread;
    int grants = 0;  // game state: touched on the main thread only

    RewardedVideoAd& video = provider_.RewardedVideo();
    // This handler runs on the provider's thread, so it only notes that thread and queues the
    // grant. Raising grants right here would touch game state off the main thread.
    AdSubscription rewarded = video.Events().rewarded.Subscribe([&](const AdReward&) {
        handlerThread = std::this_thread::get_id();
        dispatcher.Enqueue([&] {
            queuedWorkThread = std::this_thread::get_id();
            ++grants;
        });
    });
    video.LoadAd(AdRequest(), kUnit);
    Frame(0.5);
    video.Show();
    // The default countdown is 5 s, so this step lands exactly on the reward.
    Frame(5.0);

    // A default id belongs to no thread, so this shows that the handler ran. Without it the next
    // check would pass on an id that was never set.
    EXPECT_NE(handlerThread, std::thread::id());
    EXPECT_NE(handlerThread, mainThread);
    EXPECT_EQ(grants, 0);  // nothing happens to game state until the next frame starts
    // RunPending runs the queued work on the calling thread and returns how many items it ran;
    // here that is the single grant.
    EXPECT_EQ(dispatcher.RunPending(), 1u);
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(queuedWorkThread, mainThread);
}

struct LoadCase {
    const char* name;
    AdKind kind;
    // Read only by the delay test. The failing-load test uses default options, so there
    // SlowInterstitial behaves like the plain Interstitial case.
    double delaySeconds;
};

class TestAdProviderLoad : public testing::TestWithParam<LoadCase> {};

// Loads any kind of ad through its own interface; returns whether it reports being loaded.
class AnyAd {
public:
    // At most one of the two handles gets set. For a rewarded video both stay null, because that
    // ad belongs to the provider and is reached through provider_.
    AnyAd(TestAdProvider& provider, AdKind kind) : kind_(kind), provider_(provider) {
        if (kind == AdKind::Banner)
            banner_ = provider.CreateBanner(kUnit, AdSize::SmartBanner, AdPosition::Top);
        if (kind == AdKind::Interstitial) interstitial_ = provider.CreateInterstitial(kUnit);
    }
    // Two null handles mean the rewarded video, so it is the fallback here and in IsLoaded.
    AdEvents& Events() {
        if (banner_) return banner_->Events();
        if (interstitial_) return interstitial_->Events();
        return provider_.RewardedVideo().Events();
    }
    // A banner or interstitial was given its ad unit when created, while the video takes it with
    // each load. The kind is tested outright because no handle stands for the video.
    void Load(const AdRequest& request) {
        if (banner_) banner_->LoadAd(request);
        if (interstitial_) interstitial_->LoadAd(request);
        if (kind_ == AdKind::RewardedVideo) provider_.RewardedVideo().LoadAd(request, kUnit);
    }
    bool IsLoaded() const {
        if (banner_) return banner_->IsLoaded();
        if (interstitial_) return interstitial_->IsLoaded();
        return provider_.RewardedVideo().IsLoaded();
    }

private:
    AdKind kind_;
    // Only a reference, so the provider must be declared before the AnyAd that uses it.
    TestAdProvider& provider_;
    std::unique_ptr<BannerAd> banner_;
    std::unique_ptr<InterstitialAd> interstitial_;
};

// Pins the moment of loading to the microsecond: nothing one microsecond before the delay ends,
// loaded exactly when it does. For 2.25 s the steps are 2249999 and then 1.
TEST_P(TestAdProviderLoad, LoadsAfterTheConfiguredDelay) {
    TestAdOptions options;
    options.loadDelaySeconds = GetParam().delaySeconds;
    TestAdProvider provider(options);
    EventLog log;
    AnyAd ad(provider, GetParam().kind);
    const std::vector<AdSubscription> subscriptions = Record(ad.Events(), log);

    ad.Load(AdRequest());
    // Both 0.5 and 2.25 are exact in binary, so the product is a whole number and the cast cuts
    // nothing off.
    const auto delayMicros = static_cast<std::int64_t>(GetParam().delaySeconds * 1e6);
    provider.AdvanceMicroseconds(delayMicros - 1);
    provider.WaitUntilIdle();
    EXPECT_FALSE(ad.IsLoaded());
    EXPECT_EQ(log.Events(), Events{});

    provider.AdvanceMicroseconds(1);
    provider.WaitUntilIdle();
    EXPECT_TRUE(ad.IsLoaded());
    EXPECT_EQ(log.Events(), Events{"loaded"});
    EXPECT_EQ(provider.RequestCount(GetParam().kind), 1);
}

TEST_P(TestAdProviderLoad, FailingModeReportsTheMessageAndLoadsNothing) {
    const TestAdOptions defaults;
    TestAdProvider provider(defaults);
    provider.SetFailLoads(true, "Internal error");
    EventLog log;
    AnyAd ad(provider, GetParam().kind);
    const std::vector<AdSubscription> subscriptions = Record(ad.Events(), log);

    ad.Load(AdRequest());
    provider.Advance(0.5);
    provider.WaitUntilIdle();
    EXPECT_FALSE(ad.IsLoaded());
    // The whole log is compared, so a failed load that also reported "loaded" would be caught.
    EXPECT_EQ(log.Events(), Events{"failedToLoad Internal error"});

    // The network recovers; the next load succeeds.
    provider.SetFailLoads(false);
    // The same handle loads again with its subscriptions still in place, so one failure must not
    // spoil the ad for later loads.
    ad.Load(AdRequest());
    provider.Advance(0.5);
    provider.WaitUntilIdle();
    EXPECT_TRUE(ad.IsLoaded());
    // The outer parentheses are needed: the preprocessor does not group by braces, and the comma
    // would split the macro's arguments.
    EXPECT_EQ(log.Events(), (Events{"failedToLoad Internal error", "loaded"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, TestAdProviderLoad,
                         testing::Values(LoadCase{"Banner", AdKind::Banner, 0.5},
                                         LoadCase{"Interstitial", AdKind::Interstitial, 0.5},
                                         LoadCase{"RewardedVideo", AdKind::RewardedVideo, 0.5},
                                         LoadCase{"SlowInterstitial", AdKind::Interstitial, 2.25}),
                         testsupport::ByName{});

TEST_F(TestAdProviderTest, AnEmptyAdUnitFailsToLoad) {
    EventLog log;
    // Creation still yields a handle that can be subscribed to; the refusal arrives later, as an
    // event, once a load is asked for.
    std::unique_ptr<InterstitialAd> interstitial = provider_.CreateInterstitial("");
    const std::vector<AdSubscription> subscriptions = Record(interstitial->Events(), log);
    interstitial->LoadAd(AdRequest());
    Frame(0.5);
    EXPECT_FALSE(interstitial->IsLoaded());
    EXPECT_EQ(log.Events(), Events{std::string("failedToLoad ") + TestAdProvider::kInvalidAdUnitMessage});
}

TEST_F(TestAdProviderTest, RewardedVideoCountsDownThenRewardsThenCloses) {
    EventLog log;
    RewardedVideoAd& video = provider_.RewardedVideo();
    const std::vector<AdSubscription> subscriptions = Record(video.Events(), log);

    video.Show();  // nothing loaded yet: nothing happens
    // No time passes, but the wait lets events that are already due arrive before the checks.
    Frame(0.0);
    EXPECT_FALSE(provider_.Overlay().has_value());

    video.LoadAd(AdRequest(), kUnit);
    Frame(0.5);
    video.Show();
    Frame(0.0);
    EXPECT_FALSE(video.IsLoaded());  // a shown video is used up
    std::optional<AdOverlay> overlay = provider_.Overlay();
    // ASSERT ends the test here, because reading through an empty optional is undefined behaviour.
    ASSERT_TRUE(overlay.has_value());
    EXPECT_EQ(overlay->kind, AdKind::RewardedVideo);
    EXPECT_EQ(overlay->label, "Test Ad");
    EXPECT_FALSE(overlay->closeVisible);
    EXPECT_DOUBLE_EQ(overlay->secondsUntilReward, 5.0);
    // Opening and started both arrive with no time passing after Show, and in that order.
    EXPECT_EQ(log.Events(), (Events{"loaded", "opening", "started"}));

    EXPECT_FALSE(provider_.TapClose());  // no way out before the reward
    // The 5 s countdown is crossed in three steps: 2.5 s, then 2.499999 s, then the last
    // microsecond. The reward may appear only after the third.
    Frame(2.5);
    EXPECT_DOUBLE_EQ(provider_.Overlay()->secondsUntilReward, 2.5);
    EXPECT_FALSE(provider_.Overlay()->closeVisible);
    provider_.AdvanceMicroseconds(2'499'999);
    provider_.WaitUntilIdle();
    // Still just loaded, opening and started, one microsecond before the reward.
    EXPECT_EQ(log.Events().size(), 3u);

    provider_.AdvanceMicroseconds(1);
    provider_.WaitUntilIdle();
    // The earlier overlay is a copy from the start of the showing, so it has to be fetched again
    // to see the close control.
    overlay = provider_.Overlay();
    ASSERT_TRUE(overlay.has_value());
    EXPECT_TRUE(overlay->closeVisible);
    EXPECT_EQ(overlay->secondsUntilReward, 0.0);
    EXPECT_EQ(log.Events(), (Events{"loaded", "opening", "started", "rewarded 10 reward"}));

    EXPECT_TRUE(provider_.TapClose());
    provider_.WaitUntilIdle();
    EXPECT_FALSE(provider_.Overlay().has_value());
    EXPECT_EQ(log.Events(), (Events{"loaded", "opening", "started", "rewarded 10 reward", "closed"}));
    // A tap with no ad on screen reports false, so a second tap cannot close anything twice.
    EXPECT_FALSE(provider_.TapClose());
}

TEST_F(TestAdProviderTest, RewardAndCountdownFollowTheOptions) {
    TestAdOptions options;
    options.rewardCountdownSeconds = 1.0;
    options.reward = AdReward{"energy", 2.5};
    options.label = "Sample";
    TestAdProvider provider(options);
    EventLog log;
    const std::vector<AdSubscription> subscriptions = Record(provider.RewardedVideo().Events(), log);
    provider.RewardedVideo().LoadAd(AdRequest(), kUnit);
    provider.Advance(0.5);
    provider.WaitUntilIdle();
    provider.RewardedVideo().Show();
    // Read straight after Show with no wait: the overlay is up when Show returns, and only the
    // events come later on the provider's thread.
    EXPECT_EQ(provider.Overlay()->label, "Sample");
    provider.Advance(1.0);
    provider.WaitUntilIdle();
    EXPECT_EQ(log.Events().back(), "rewarded 2.5 energy");
}

TEST_F(TestAdProviderTest, InterstitialShowsOnceWithItsCloseControlAndCanBeFollowedOutOfTheGame) {
    EventLog log;
    std::unique_ptr<InterstitialAd> interstitial = provider_.CreateInterstitial(kUnit);
    const std::vector<AdSubscription> subscriptions = Record(interstitial->Events(), log);
    interstitial->LoadAd(AdRequest());
    Frame(0.5);

    interstitial->Show();
    interstitial->Show();  // already used up: no second showing
    Frame(0.0);
    const std::optional<AdOverlay> overlay = provider_.Overlay();
    ASSERT_TRUE(overlay.has_value());
    EXPECT_EQ(overlay->kind, AdKind::Interstitial);
    // Unlike the rewarded video, an interstitial can be closed from the start.
    EXPECT_TRUE(overlay->closeVisible);
    EXPECT_FALSE(interstitial->IsLoaded());

    // Tapping the ad reports leftApplication but leaves it on screen, which is why the close tap
    // after it still succeeds.
    EXPECT_TRUE(provider_.TapAd());
    EXPECT_TRUE(provider_.TapClose());
    provider_.WaitUntilIdle();
    EXPECT_FALSE(provider_.TapAd());
    EXPECT_EQ(log.Events(), (Events{"loaded", "opening", "leftApplication", "closed"}));
}

TEST_F(TestAdProviderTest, OnlyOneFullScreenAdShowsAtATime) {
    std::unique_ptr<InterstitialAd> interstitial = provider_.CreateInterstitial(kUnit);
    interstitial->LoadAd(AdRequest());
    provider_.RewardedVideo().LoadAd(AdRequest(), kUnit);
    Frame(0.5);

    interstitial->Show();
    // Refused because the interstitial holds the screen. The refusal must not use up the loaded
    // video.
    provider_.RewardedVideo().Show();
    EXPECT_EQ(provider_.Overlay()->kind, AdKind::Interstitial);
    EXPECT_TRUE(provider_.RewardedVideo().IsLoaded());  // kept for later

    // The screen is free as soon as this returns, so the video can be shown without waiting for
    // the closed event.
    provider_.TapClose();
    provider_.RewardedVideo().Show();
    EXPECT_EQ(provider_.Overlay()->kind, AdKind::RewardedVideo);
}

TEST_F(TestAdProviderTest, BannerShowsWhenLoadedHidesAndReportsATap) {
    EventLog log;
    std::unique_ptr<BannerAd> banner = provider_.CreateBanner(kUnit, AdSize::SmartBanner, AdPosition::Top);
    const std::vector<AdSubscription> subscriptions = Record(banner->Events(), log);
    banner->LoadAd(AdRequest());
    // Asking for a load shows nothing yet; the banner appears by itself once the load is done,
    // without a call to Show.
    EXPECT_TRUE(provider_.VisibleBanners().empty());
    Frame(0.5);

    std::vector<BannerOverlay> banners = provider_.VisibleBanners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].size, AdSize::SmartBanner);
    EXPECT_EQ(banners[0].position, AdPosition::Top);
    EXPECT_EQ(banners[0].label, "Test Ad");

    banner->Hide();
    EXPECT_TRUE(provider_.VisibleBanners().empty());
    // The id comes from the list copied before hiding. It stays the banner's id, so it is refused
    // while the banner is hidden and works again after Show.
    EXPECT_FALSE(provider_.TapBanner(banners[0].id));
    banner->Show();
    EXPECT_TRUE(provider_.TapBanner(banners[0].id));
    provider_.WaitUntilIdle();
    // One tap on a banner yields opening, leftApplication and closed together, with no close tap
    // needed.
    EXPECT_EQ(log.Events(), (Events{"loaded", "opening", "leftApplication", "closed"}));

    banner->Destroy();
    EXPECT_TRUE(provider_.VisibleBanners().empty());
    EXPECT_FALSE(banner->IsLoaded());
}

TEST_F(TestAdProviderTest, DestroyedAdsAndSupersededLoadsReportNothing) {
    EventLog log;
    std::unique_ptr<InterstitialAd> destroyed = provider_.CreateInterstitial(kUnit);
    std::unique_ptr<InterstitialAd> reloaded = provider_.CreateInterstitial(kUnit);
    const std::vector<AdSubscription> a = Record(destroyed->Events(), log);
    const std::vector<AdSubscription> b = Record(reloaded->Events(), log);

    // Both loads start at 0 s and would be due at 0.5 s. At 0.25 s one ad is destroyed and the
    // other asked again, which moves its due time to 0.75 s, so the log is empty at 0.5 s and
    // holds one entry at 0.75 s.
    destroyed->LoadAd(AdRequest());
    reloaded->LoadAd(AdRequest());
    Frame(0.25);
    destroyed->Destroy();
    reloaded->LoadAd(AdRequest());  // starts the wait again
    Frame(0.25);
    EXPECT_EQ(log.Events(), Events{});
    Frame(0.25);
    EXPECT_EQ(log.Events(), Events{"loaded"});
    EXPECT_TRUE(reloaded->IsLoaded());
    EXPECT_FALSE(destroyed->IsLoaded());
    // A destroyed ad ignores later loads as well: a full second on, the log has not grown.
    destroyed->LoadAd(AdRequest());
    Frame(1.0);
    EXPECT_EQ(log.Events(), Events{"loaded"});
}

TEST_F(TestAdProviderTest, RecordsTheLastRequestAndTheAppIdentifier) {
    const AdRequest request = AdRequest()
                                  .AddTestDevice(AdRequest::kTestDeviceSimulator)
                                  .AddTestDevice("0123456789ABCDEF0123456789ABCDEF")
                                  .AddKeyword("game")
                                  .SetGender(AdGender::Male)
                                  .SetBirthday(1985, 1, 1)
                                  .TagForChildDirectedTreatment(false)
                                  .AddExtra("color_bg", "9B30FF");
    EXPECT_FALSE(provider_.LastRequest().has_value());
    provider_.SetiOSAppPauseOnBackground(true);
    provider_.Initialize("app-under-test");
    std::unique_ptr<BannerAd> banner =
        provider_.CreateBanner("banner-unit", AdSize::SmartBanner, AdPosition::Top);
    // A different request goes first, so the test also shows that the last one replaces it while
    // the counts are kept per kind.
    banner->LoadAd(AdRequest().AddKeyword("other"));
    provider_.RewardedVideo().LoadAd(request, "rewarded-unit");

    // Read without advancing time: a request is recorded when LoadAd is called, not when the load
    // finishes.
    const std::optional<RecordedAdRequest> last = provider_.LastRequest();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->kind, AdKind::RewardedVideo);
    EXPECT_EQ(last->adUnitId, "rewarded-unit");
    EXPECT_EQ(last->request, request);
    EXPECT_EQ(last->request.testDevices,
              (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
    EXPECT_EQ(last->request.gender, AdGender::Male);
    // Pins the enum's number as well as its name, so reordering the values would fail here.
    EXPECT_EQ(static_cast<int>(*last->request.gender), 1);
    EXPECT_EQ(last->request.birthday, (AdDate{1985, 1, 1}));
    EXPECT_EQ(last->request.tagForChildDirectedTreatment, false);
    EXPECT_EQ(last->request.extras.at("color_bg"), "9B30FF");
    EXPECT_EQ(provider_.RequestCount(AdKind::Banner), 1);
    EXPECT_EQ(provider_.RequestCount(AdKind::RewardedVideo), 1);
    EXPECT_EQ(provider_.RequestCount(AdKind::Interstitial), 0);
    EXPECT_EQ(provider_.InitializedAppId(), "app-under-test");
    EXPECT_TRUE(provider_.PauseOnBackground());
}

// The game's own pattern: a closed interstitial is destroyed and replaced, and a reward asks for
// the next video, both from inside the handlers on the provider's thread.
TEST_F(TestAdProviderTest, HandlersMayCallBackIntoTheProvider) {
    EventLog log;
    // Made up front because request() begins by destroying the current ad and needs one to call
    // that on.
    std::unique_ptr<InterstitialAd> interstitial = provider_.CreateInterstitial(kUnit);
    std::vector<AdSubscription> interstitialEvents;
    // The closed handler calls this function again through a reference, so each closed ad sets up
    // its successor. It is a local of the test, so its body and captures outlive the subscriptions
    // it clears.
    std::function<void()> request = [&] {
        interstitial->Destroy();
        interstitialEvents.clear();  // unsubscribes the running handler from inside itself
        interstitial = provider_.CreateInterstitial(kUnit);
        interstitialEvents.push_back(
            interstitial->Events().loaded.Subscribe([&log] { log.Add("next loaded"); }));
        interstitialEvents.push_back(interstitial->Events().closed.Subscribe([&] { request(); }));
        interstitial->LoadAd(AdRequest());
    };
    request();
    AdSubscription reward = provider_.RewardedVideo().Events().rewarded.Subscribe([&](const AdReward&) {
        log.Add("rewarded");
        provider_.RewardedVideo().LoadAd(AdRequest(), kUnit);
    });
    provider_.RewardedVideo().LoadAd(AdRequest(), kUnit);
    Frame(0.5);

    interstitial->Show();
    provider_.TapClose();
    // Lets the closed handler run and ask for the next ad before time moves. In a single 0.5 s
    // frame the time could pass before that load had begun, leaving it unfinished.
    Frame(0.0);
    Frame(0.5);
    EXPECT_TRUE(interstitial->IsLoaded());

    provider_.RewardedVideo().Show();
    // The reward falls due at the end of this frame and its handler asks for another video then,
    // so that load needs a further 0.5 s.
    Frame(5.0);
    EXPECT_FALSE(provider_.RewardedVideo().IsLoaded());  // the next one is on its way
    provider_.TapClose();
    Frame(0.5);
    EXPECT_TRUE(provider_.RewardedVideo().IsLoaded());
    EXPECT_EQ(log.Events(), (Events{"next loaded", "next loaded", "rewarded"}));
    // Two of each kind: the first request and the one made from inside a handler.
    EXPECT_EQ(provider_.RequestCount(AdKind::Interstitial), 2);
    EXPECT_EQ(provider_.RequestCount(AdKind::RewardedVideo), 2);
}

TEST(TestAdProviderLifetime, StopsCleanlyWithWorkPendingAndHandlesLeftOver) {
    // Declared outside the block so that it outlives the provider created inside.
    std::unique_ptr<InterstitialAd> leftOver;
    EventLog log;
    std::vector<AdSubscription> subscriptions;
    {
        const TestAdOptions defaults;
        TestAdProvider provider(defaults);
        leftOver = provider.CreateInterstitial(kUnit);
        subscriptions = Record(leftOver->Events(), log);
        leftOver->LoadAd(AdRequest());
        provider.RewardedVideo().LoadAd(AdRequest(), kUnit);
        provider.Advance(0.5);  // due now, perhaps not yet reported when the provider goes
    }
    // A handle that outlives its provider is inert, never dangling.
    leftOver->LoadAd(AdRequest());
    leftOver->Show();
    // Either count is right, depending on whether the provider's thread reported the load before
    // it stopped. More than one would mean that the calls made afterwards still had an effect; the
    // video has no subscriber and adds nothing.
    EXPECT_LE(log.Events().size(), 1u);
    // The handle goes before its subscriptions do, so those must cope with being dropped after the
    // ad they listened to.
    leftOver.reset();
}

}  // namespace
}  // namespace engine
