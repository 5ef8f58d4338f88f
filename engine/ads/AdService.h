#pragma once

#include <functional>
#include <memory>

#include "engine/ads/AdSdk.h"
#include "engine/ads/AdSettings.h"
#include "engine/ads/TestAdProvider.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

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
    int Order() const override { return -100; }
    void OnInput() override;
    // Reports what the frame's own calls made due at once (a shown ad opening), so that its
    // queued work runs at the start of the next frame, never a frame later by chance.
    void OnLateFrame() override;

    // Options of the built-in provider (load delay, countdown, reward). Only before the SDK's
    // first use: later it is refused with a warning, because ads and handlers already hang on it.
    bool Configure(TestAdOptions options);

    // The player taps the full-screen ad's close control; false when none can be tapped now.
    // Hosts and the bot close ads through here, so that a recorder hears of it.
    bool TapClose();
    void SetCloseObserver(std::function<void()> observer) { closeObserver_ = std::move(observer); }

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
    std::function<void()> closeObserver_;
};

}  // namespace engine
