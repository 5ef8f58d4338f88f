#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/ads/AdSettings.h"
#include "engine/ads/TestAdProvider.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

// A player's tap on an ad as the host draws it.
enum class AdTapKind {
    Close,   // the full-screen ad's close control (or the back key over it)
    Open,    // the full-screen ad itself: the player follows it out of the game
    Banner,  // a banner (bannerId)
};
struct AdTap {
    AdTapKind kind = AdTapKind::Close;
    std::uint64_t bannerId = 0;
    bool operator==(const AdTap&) const = default;
};

// Owns the advertising SDK for the whole run (ads outlive scenes) and the ad network's
// identifiers. The SDK is the built-in test provider, made on first use; its clock is the
// frame's real time, so ads finish while the game is paused and headless runs repeat exactly.
class AdService : public EngineSystem {
public:
    explicit AdService(Engine& engine);
    // The provider goes last, on the main thread, after every behaviour that subscribed to it.
    ~AdService() override;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // First in the input phase: events that fell due this frame are reported (and their
    // handlers have queued their work) before any behaviour looks at the ads.
    // Taps queued since the last frame are applied first, so what they cause reaches the game
    // at the same point of a frame in a live run and in its replay.
    void OnFrameBegin() override;
    // Reports what the frame's own calls made due at once (a shown ad opening), so that its
    // queued work runs at the start of the next frame, never a frame later by chance.
    void OnLateFrame() override;

    // Options of the built-in provider (load delay, countdown, reward). Only before the SDK's
    // first use: later it is refused with a warning, because ads and handlers already hang on it.
    bool Configure(TestAdOptions options);

    // The player taps the full-screen ad's close control; false when none can be tapped now.
    // Queued like a host's tap, so it lands at the same point of a frame and a recording hears
    // of it.
    bool TapClose();
    // Host: a tap on an ad, applied at the start of the next frame's input phase (never at once:
    // the SDK's thread would then report it at a moment that depends on thread timing).
    void QueueTap(AdTap tap);
    // Sees every tap as it is applied, in the frame that applies it (recordings). One at a
    // time; an empty function stops observing.
    void SetTapObserver(std::function<void(const AdTap&)> observer) { tapObserver_ = std::move(observer); }
    // A watched run: the watcher's taps on the ads are not the run's and go nowhere; the run's
    // own come in through QueueReplayedTap.
    void SetWatching(bool watching) { watching_ = watching; }
    void QueueReplayedTap(AdTap tap) { taps_.push_back(tap); }
    // A second observer beside the recorder's (a session's run of the attempt); empty stops it.
    void SetRunTapObserver(std::function<void(const AdTap&)> observer) {
        runTapObserver_ = std::move(observer);
    }

    AdSdk& Sdk();
    // The built-in provider behind Sdk() (its taps, overlays and test records).
    TestAdProvider* TestProvider();
    const AdSettings& Settings() const { return settings_; }

private:
    TestAdProvider& Provider();

    Engine& engine_;
    AdSettings settings_;
    TestAdOptions options_;
    std::unique_ptr<TestAdProvider> provider_;
    std::vector<AdTap> taps_;
    std::function<void(const AdTap&)> tapObserver_;
    std::function<void(const AdTap&)> runTapObserver_;
    bool watching_ = false;
};

}  // namespace engine
