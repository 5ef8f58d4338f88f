/*
 * Simulates an ad network on a clock that moves when the caller advances it. Loads, shows and taps
 * change shared state under one mutex and queue steps with a due time; due steps run in time
 * order, on a worker thread or inside WaitUntilIdle, and report through the ad's events with the
 * mutex released. The provider and its ad handles share ownership of that state. For repeatable
 * results, advance the clock and then wait until idle before reading overlays or applying taps.
 */
#include "engine/ads/TestAdProvider.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <queue>
#include <utility>

namespace engine {

namespace detail {

namespace {

// None covers an ad not yet loaded as well as one whose load failed, that was shown, or that was
// destroyed.
enum class LoadState { None, Loading, Loaded };

// What the provider reports about an ad, in the order a real network does.
enum class Step { LoadDone, Opening, Started, Rewarded, Closed, LeftApplication };

// Equal to 1e15 microseconds: exact as a double and far below the 64-bit limit, so the rounding in
// ToMicros cannot overflow.
constexpr std::int64_t kMaxAdvanceMicros = std::int64_t{1'000'000'000} * 1'000'000;  // 1e9 s in one go

// 2.5 becomes 2'500'000. Zero and negative values give 0, and infinity is cut to the limit.
std::int64_t ToMicros(double seconds) {
    if (!(seconds > 0)) return 0;  // also catches not-a-number
    const double micros = std::min(seconds * 1e6, static_cast<double>(kMaxAdvanceMicros));
    return static_cast<std::int64_t>(std::llround(micros));
}

// The result indexes requestCounts, so the kinds must keep to the values 0 to 2.
int KindIndex(AdKind kind) {
    return static_cast<int>(kind);
}

}  // namespace

// One ad, held by its handle and also by queued steps, the banner list and the current showing. It
// can therefore outlive its handle, and the destroyed flag is what silences it.
struct TestAd {
    TestAd(AdKind k, std::uint64_t i) : kind(k), id(i) {}

    const AdKind kind;
    const std::uint64_t id;

    // Guarded by TestAdState::mutex.
    std::string adUnitId;
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::Top;
    LoadState loadState = LoadState::None;
    std::uint64_t loadGeneration = 0;  // a newer load or a destroy makes a pending result stale
    bool hidden = false;
    bool destroyed = false;

    // Thread-safe by itself. Banners and interstitials use the common part only.
    RewardedVideoEvents events;
};

struct Scheduled {
    std::int64_t dueMicros = 0;
    std::uint64_t order = 0;  // keeps steps due at the same moment in the order they were made
    std::shared_ptr<TestAd> ad;
    Step step = Step::LoadDone;
    std::uint64_t generation = 0;  // LoadDone: the load it finishes; Rewarded: the showing it pays
    std::optional<std::string> failure;
};

// priority_queue keeps its greatest element on top, so the comparison is reversed to bring up the
// earliest step. With equal due times the lower order number wins: order 5 runs before order 6.
struct LaterFirst {
    bool operator()(const Scheduled& a, const Scheduled& b) const {
        return a.dueMicros != b.dueMicros ? a.dueMicros > b.dueMicros : a.order > b.order;
    }
};

struct Showing {
    std::shared_ptr<TestAd> ad;
    std::uint64_t showId = 0;
    std::int64_t rewardAtMicros = 0;  // rewarded video only
};

struct TestAdState {
    explicit TestAdState(TestAdOptions o)
        : options(std::move(o)),
          loadDelayMicros(ToMicros(options.loadDelaySeconds)),
          countdownMicros(ToMicros(options.rewardCountdownSeconds)) {}

    // Must stay declared before the two delays: members are initialised in declaration order, and
    // both delays are computed from options.
    const TestAdOptions options;
    const std::int64_t loadDelayMicros;
    const std::int64_t countdownMicros;

    mutable std::mutex mutex;
    std::condition_variable wake;  // the worker: new steps, time moved, or stop
    std::condition_variable idle;  // WaitUntilIdle
    std::priority_queue<Scheduled, std::vector<Scheduled>, LaterFirst> queue;
    std::uint64_t nextOrder = 0;
    std::uint64_t nextAdId = 1;
    std::uint64_t nextShowId = 1;
    std::int64_t nowMicros = 0;
    bool stopping = false;
    // True while a step's report runs without the lock. The step has already left the queue by
    // then, so an empty queue alone does not mean idle.
    bool emitting = false;
    // Set by the worker as it starts; until then it equals no running thread's id.
    std::thread::id workerId;

    std::optional<Showing> showing;
    std::vector<std::shared_ptr<TestAd>> banners;

    bool failLoads = false;
    std::string failMessage = TestAdProvider::kNoFillMessage;
    std::optional<RecordedAdRequest> lastRequest;
    int requestCounts[3] = {0, 0, 0};
    std::optional<std::string> appId;
    bool pauseOnBackground = false;

    // Everything named ...Locked expects the mutex to be held.

    void ScheduleLocked(const std::shared_ptr<TestAd>& ad, Step step, std::int64_t delayMicros,
                        std::uint64_t generation = 0, std::optional<std::string> failure = std::nullopt) {
        if (stopping) return;
        // At clock 1'000'000 a delay of 500'000 makes the step due at 1'500'000. A delay of 0 is
        // due at once, but still goes through the queue, so no handler runs inside the call that
        // scheduled it.
        queue.push(Scheduled{nowMicros + delayMicros, nextOrder++, ad, step, generation, std::move(failure)});
        wake.notify_one();
    }

    bool HasDueLocked() const { return !queue.empty() && queue.top().dueMicros <= nowMicros; }

    std::shared_ptr<TestAd> MakeAdLocked(AdKind kind) { return std::make_shared<TestAd>(kind, nextAdId++); }

    void LoadLocked(const std::shared_ptr<TestAd>& ad, const AdRequest& request,
                    const std::string& adUnitId) {
        if (ad->destroyed) return;
        ++requestCounts[KindIndex(ad->kind)];
        lastRequest = RecordedAdRequest{ad->kind, adUnitId, request};
        ad->adUnitId = adUnitId;
        // Loading again drops an ad that was already loaded: IsLoaded stays false until the new
        // result arrives.
        ad->loadState = LoadState::Loading;
        const std::uint64_t generation = ++ad->loadGeneration;
        std::optional<std::string> failure;
        // The outcome is fixed when the load is requested and reported after the usual delay. An
        // empty unit id takes precedence over the forced failure.
        if (adUnitId.empty()) {
            failure = TestAdProvider::kInvalidAdUnitMessage;
        } else if (failLoads) {
            failure = failMessage;
        }
        ScheduleLocked(ad, Step::LoadDone, loadDelayMicros, generation, std::move(failure));
    }

    void ShowLocked(const std::shared_ptr<TestAd>& ad) {
        // One full-screen ad at a time; a second one stays loaded for later.
        if (ad->destroyed || ad->loadState != LoadState::Loaded || showing) return;
        // The ad is used up as soon as it is shown, so its next load can start while it is still
        // on screen.
        ad->loadState = LoadState::None;
        const std::uint64_t showId = nextShowId++;
        // The same sum dates the Rewarded step below, so the close control appears at the clock
        // time the reward falls due: shown at 2'000'000 with a countdown of 5'000'000, both come
        // at 7'000'000.
        showing = Showing{ad, showId, nowMicros + countdownMicros};
        ScheduleLocked(ad, Step::Opening, 0);
        if (ad->kind == AdKind::RewardedVideo) {
            ScheduleLocked(ad, Step::Started, 0);
            ScheduleLocked(ad, Step::Rewarded, countdownMicros, showId);
        }
    }

    // May be called repeatedly, as an explicit Destroy is followed by the one in the handle's
    // destructor. Queued steps stay in the queue and are dropped by ApplyLocked. Pass a pointer
    // held outside showing and banners, since both are changed here while ad is still in use.
    void DestroyLocked(const std::shared_ptr<TestAd>& ad) {
        if (ad->destroyed) return;
        ad->destroyed = true;
        ad->loadState = LoadState::None;
        ++ad->loadGeneration;
        if (showing && showing->ad == ad) showing.reset();
        std::erase(banners, ad);
    }

    // An interstitial can be closed at once, a rewarded video when its countdown has run out.
    bool CloseVisibleLocked() const {
        return showing &&
               (showing->ad->kind != AdKind::RewardedVideo || nowMicros >= showing->rewardAtMicros);
    }

    bool BannerVisibleLocked(const TestAd& ad) const {
        return !ad.destroyed && !ad.hidden && ad.loadState == LoadState::Loaded;
    }

    // Applies a step's change of state and returns the report to make outside the lock.
    std::function<void()> ApplyLocked(const Scheduled& item) {
        const std::shared_ptr<TestAd>& ad = item.ad;
        if (ad->destroyed) return {};
        switch (item.step) {
            case Step::LoadDone:
                // Two quick loads get generations 1 and 2; the step carrying 1 no longer matches
                // and is dropped, so one result is reported.
                if (item.generation != ad->loadGeneration || ad->loadState != LoadState::Loading) return {};
                if (item.failure) {
                    ad->loadState = LoadState::None;
                    // The report owns the ad and a copy of the message, because it runs after the
                    // lock is released.
                    return [ad, message = *item.failure] { ad->events.failedToLoad.Emit(message); };
                }
                ad->loadState = LoadState::Loaded;
                return [ad] { ad->events.loaded.Emit(); };
            case Step::Opening:
                return [ad] { ad->events.opening.Emit(); };
            case Step::Started:
                return [ad] { ad->events.started.Emit(); };
            case Step::Rewarded:
                // The reward belongs to one showing. If that showing was closed or its ad replaced
                // on screen before this step ran, nothing is paid, so due steps must be run before
                // a close tap is applied.
                if (!showing || showing->showId != item.generation) return {};
                return [ad, reward = options.reward] { ad->events.rewarded.Emit(reward); };
            case Step::Closed:
                return [ad] { ad->events.closed.Emit(); };
            case Step::LeftApplication:
                return [ad] { ad->events.leftApplication.Emit(); };
        }
        return {};
    }

    // Takes the next due step, carries it out and reports it. Expects the lock held and a due
    // step; holds the lock again on return.
    void RunOneLocked(std::unique_lock<std::mutex>& lock) {
        // Copied because top() gives a const reference that pop() would leave dangling.
        Scheduled item = queue.top();
        queue.pop();
        std::function<void()> report = ApplyLocked(item);
        // Set before unlocking, or WaitUntilIdle could find the queue empty and return while a
        // handler is still running.
        emitting = true;
        lock.unlock();
        // Handlers run without the lock: they may call back into the provider.
        if (report) report();
        // These may be the last references to the ad. Releasing them before locking again keeps
        // its destruction, with the handlers it holds, outside the mutex.
        report = nullptr;
        item.ad.reset();
        lock.lock();
        emitting = false;
    }

    void Run() {
        std::unique_lock<std::mutex> lock(mutex);
        workerId = std::this_thread::get_id();
        for (;;) {
            wake.wait(lock, [this] { return stopping || HasDueLocked(); });
            // Steps still queued at this point are not reported.
            if (stopping) break;
            RunOneLocked(lock);
            // A handler may have scheduled more due work, so waiters are woken when nothing due is
            // left, not after each step.
            if (!HasDueLocked()) idle.notify_all();
        }
        idle.notify_all();
    }

    // Without a thread of its own: the due steps run on the caller's thread, in the same order.
    void RunDueHere() {
        std::unique_lock<std::mutex> lock(mutex);
        // The loop further up the stack picks up whatever the handler made due; running it here
        // would nest one report inside another.
        if (emitting) return;  // called from a handler
        while (!stopping && HasDueLocked()) RunOneLocked(lock);
    }
};

}  // namespace detail

namespace {

using detail::TestAd;
using detail::TestAdState;

// What a banner and an interstitial of the test network share: load, state and destroy.
template <class Interface>
class TestAdHandle : public Interface {
public:
    TestAdHandle(std::shared_ptr<TestAdState> state, std::shared_ptr<TestAd> ad)
        : state_(std::move(state)), ad_(std::move(ad)) {}

    void LoadAd(const AdRequest& request) override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // The ad's own unit id goes in by reference, so LoadLocked assigns the string to itself,
        // which std::string permits.
        state_->LoadLocked(ad_, request, ad_->adUnitId);
    }
    bool IsLoaded() const override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return ad_->loadState == detail::LoadState::Loaded;
    }
    void Destroy() override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->DestroyLocked(ad_);
    }
    AdEvents& Events() override { return ad_->events; }

protected:
    std::shared_ptr<TestAdState> state_;
    std::shared_ptr<TestAd> ad_;
};

class TestBannerAd final : public TestAdHandle<BannerAd> {
public:
    using TestAdHandle::TestAdHandle;
    // Releasing the handle is not enough to end the ad, since queued steps and the banner list
    // also hold it.
    ~TestBannerAd() override { Destroy(); }

    void Show() override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // Only lifts the hiding: a banner still has to be loaded to be visible. The flag is kept
        // across loads, so a banner hidden before loading stays hidden afterwards.
        ad_->hidden = false;
    }
    void Hide() override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        ad_->hidden = true;
    }
};

class TestInterstitialAd final : public TestAdHandle<InterstitialAd> {
public:
    using TestAdHandle::TestAdHandle;
    ~TestInterstitialAd() override { Destroy(); }

    void Show() override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->ShowLocked(ad_);
    }
};

// Unlike the other handles it takes its unit id with each load and has no destroy, so one ad
// object serves all rewarded videos of the provider.
class TestRewardedVideoAd final : public RewardedVideoAd {
public:
    TestRewardedVideoAd(std::shared_ptr<TestAdState> state, std::shared_ptr<TestAd> ad)
        : state_(std::move(state)), ad_(std::move(ad)) {}

    void LoadAd(const AdRequest& request, const std::string& adUnitId) override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->LoadLocked(ad_, request, adUnitId);
    }
    bool IsLoaded() const override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return ad_->loadState == detail::LoadState::Loaded;
    }
    void Show() override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->ShowLocked(ad_);
    }
    RewardedVideoEvents& Events() override { return ad_->events; }

private:
    std::shared_ptr<TestAdState> state_;
    std::shared_ptr<TestAd> ad_;
};

}  // namespace

TestAdProvider::TestAdProvider(TestAdOptions options)
    : state_(std::make_shared<TestAdState>(std::move(options))) {
    std::shared_ptr<TestAd> rewarded;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        rewarded = state_->MakeAdLocked(AdKind::RewardedVideo);
    }
    rewardedVideo_ = std::make_unique<TestRewardedVideoAd>(state_, std::move(rewarded));
    // Started last, when the state and the rewarded ad are ready. The thread holds its own
    // reference to the state.
    if (state_->options.ownThread) worker_ = std::thread([state = state_] { state->Run(); });
}

// The flag is set under the mutex, so the worker cannot miss it between testing its condition and
// going to sleep. Must not run on the worker itself, for example from a handler, because a thread
// cannot join itself.
TestAdProvider::~TestAdProvider() {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    state_->idle.notify_all();
    if (worker_.joinable()) worker_.join();
}

void TestAdProvider::SetiOSAppPauseOnBackground(bool pause) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->pauseOnBackground = pause;
}

void TestAdProvider::Initialize(const std::string& appId) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->appId = appId;
}

std::unique_ptr<BannerAd> TestAdProvider::CreateBanner(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) {
    std::shared_ptr<TestAd> ad;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        ad = state_->MakeAdLocked(AdKind::Banner);
        ad->adUnitId = adUnitId;
        ad->size = size;
        ad->position = position;
        state_->banners.push_back(ad);
    }
    return std::make_unique<TestBannerAd>(state_, std::move(ad));
}

std::unique_ptr<InterstitialAd> TestAdProvider::CreateInterstitial(const std::string& adUnitId) {
    std::shared_ptr<TestAd> ad;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        ad = state_->MakeAdLocked(AdKind::Interstitial);
        ad->adUnitId = adUnitId;
    }
    return std::make_unique<TestInterstitialAd>(state_, std::move(ad));
}

RewardedVideoAd& TestAdProvider::RewardedVideo() {
    return *rewardedVideo_;
}

void TestAdProvider::Advance(double seconds) {
    AdvanceMicroseconds(detail::ToMicros(seconds));
}

void TestAdProvider::AdvanceMicroseconds(std::int64_t microseconds) {
    if (microseconds <= 0) return;
    bool due = false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // The clock jumps before any step runs. With a load delay of 1 s, advancing 10 s finishes
        // a pending load, but a reload made by its handler counts from the new time and is due at
        // 11 s, not 2 s.
        state_->nowMicros += std::min(microseconds, detail::kMaxAdvanceMicros);
        due = state_->HasDueLocked();
    }
    // The worker sleeps until a step is due: waking it every frame for nothing costs two thread
    // switches a frame.
    if (due) state_->wake.notify_one();
}

void TestAdProvider::WaitUntilIdle() {
    if (!state_->options.ownThread) {
        state_->RunDueHere();
        return;
    }
    std::unique_lock<std::mutex> lock(state_->mutex);
    // A handler on the worker would otherwise wait for its own report to end and block for good.
    if (std::this_thread::get_id() == state_->workerId) return;
    state_->idle.wait(lock,
                      [this] { return state_->stopping || (!state_->emitting && !state_->HasDueLocked()); });
}

std::optional<AdOverlay> TestAdProvider::Overlay() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!state_->showing) return std::nullopt;
    AdOverlay overlay;
    overlay.kind = state_->showing->ad->kind;
    overlay.label = state_->options.label;
    overlay.closeVisible = state_->CloseVisibleLocked();
    if (overlay.kind == AdKind::RewardedVideo) {
        // With the reward at 7'000'000 and the clock at 4'500'000 this leaves 2.5 s; past the due
        // time it stays at 0.
        const std::int64_t left =
            std::max<std::int64_t>(0, state_->showing->rewardAtMicros - state_->nowMicros);
        overlay.secondsUntilReward = static_cast<double>(left) / 1e6;
    }
    return overlay;
}

// Treats the given width as 360 units. An area of 720 x 1280 at the origin has 2 pixels per unit:
// a standard bottom banner is 640 x 100 at x 40, y 1180, and a smart one spans all 720.
BannerBox PlaceBanner(const BannerOverlay& banner, float x, float y, float width, float height) {
    const float dp = width / 360.0f;
    BannerBox box;
    box.height = 50 * dp;
    box.width = banner.size == AdSize::SmartBanner ? width : 320 * dp;
    box.x = x + (width - box.width) * 0.5f;
    box.y = banner.position == AdPosition::Top ? y : y + height - box.height;
    return box;
}

std::vector<BannerOverlay> TestAdProvider::VisibleBanners() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    std::vector<BannerOverlay> visible;
    for (const std::shared_ptr<TestAd>& banner : state_->banners) {
        if (!state_->BannerVisibleLocked(*banner)) continue;
        visible.push_back(BannerOverlay{banner->id, banner->size, banner->position, state_->options.label});
    }
    return visible;
}

bool TestAdProvider::TapClose() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!state_->CloseVisibleLocked()) return false;
    // The pointer is copied first, since resetting showing destroys the one it holds. The screen
    // is free from here on, so a closed handler can already show another loaded ad.
    const std::shared_ptr<TestAd> ad = state_->showing->ad;
    state_->showing.reset();
    state_->ScheduleLocked(ad, detail::Step::Closed, 0);
    return true;
}

bool TestAdProvider::TapAd() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!state_->showing) return false;
    // The ad stays on screen; leaving the application does not close it.
    state_->ScheduleLocked(state_->showing->ad, detail::Step::LeftApplication, 0);
    return true;
}

bool TestAdProvider::TapBanner(std::uint64_t id) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    for (const std::shared_ptr<TestAd>& banner : state_->banners) {
        if (banner->id != id || !state_->BannerVisibleLocked(*banner)) continue;
        // Equal due times and rising order numbers make these report as opening, leaving, closed.
        // The full-screen showing is not involved.
        state_->ScheduleLocked(banner, detail::Step::Opening, 0);
        state_->ScheduleLocked(banner, detail::Step::LeftApplication, 0);
        state_->ScheduleLocked(banner, detail::Step::Closed, 0);
        return true;
    }
    return false;
}

void TestAdProvider::SetFailLoads(bool fail, std::string message) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Affects loads requested from now on; a pending load keeps the outcome it was given.
    state_->failLoads = fail;
    state_->failMessage = std::move(message);
}

std::optional<RecordedAdRequest> TestAdProvider::LastRequest() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->lastRequest;
}

int TestAdProvider::RequestCount(AdKind kind) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Counts requests, including those that fail or are overtaken by a newer load; loads on a
    // destroyed ad are left out.
    return state_->requestCounts[detail::KindIndex(kind)];
}

std::optional<std::string> TestAdProvider::InitializedAppId() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->appId;
}

bool TestAdProvider::PauseOnBackground() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->pauseOnBackground;
}

}  // namespace engine
