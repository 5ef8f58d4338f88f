/*
 * Drives the ad provider from the frame loop. Taps wait in a queue until the frame begins, go to
 * the observers, and are then applied to the provider; after that its clock moves by the frame's
 * real time and due events are waited for. The provider is built on first use from the options
 * held at that moment, so Configure has to come before it.
 */
#include "engine/ads/AdService.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/input/InputService.h"

namespace engine {

AdService::AdService(Engine& engine)
    : engine_(engine), settings_(LoadAdSettings(engine.Data(), engine.Logger(), engine.Options().appName)) {
    options_.reward = {engine.Options().adRewardType, engine.Options().adRewardAmount};
}

AdService::~AdService() = default;

void AdService::OnFrameBegin() {
    std::vector<AdTap> taps;
    // Emptying the queue first means that a tap queued by an observer or handler during the loop
    // waits for the next frame instead of changing the vector being walked.
    taps.swap(taps_);
    for (const AdTap& tap : taps) {
        if (tapObserver_) tapObserver_(tap);
        if (runTapObserver_) runTapObserver_(tap);
        TestAdProvider& provider = Provider();
        switch (tap.kind) {
            case AdTapKind::Close:
                provider.TapClose();
                break;
            case AdTapKind::Open:
                provider.TapAd();
                break;
            case AdTapKind::Banner:
                provider.TapBanner(tap.bannerId);
                break;
        }
    }
    if (!provider_) return;
    provider_->AdvanceMicroseconds(engine_.Time().FrameRealMicros());
    provider_->WaitUntilIdle();
    // A full-screen ad takes all input until it is closed, in every host alike.
    if (auto* input = engine_.FindService<InputService>())
        input->SetCovered(provider_->Overlay().has_value());
}

void AdService::QueueTap(AdTap tap) {
    if (!watching_) taps_.push_back(tap);
}

void AdService::OnLateFrame() {
    if (provider_) provider_->WaitUntilIdle();
}

bool AdService::Configure(TestAdOptions options) {
    if (provider_) {
        engine_.Logger().Warning("Ad provider options ignored: the ad provider is already in use");
        return false;
    }
    options_ = std::move(options);
    return true;
}

bool AdService::TapClose() {
    if (!provider_) return false;
    const auto overlay = provider_->Overlay();
    if (!overlay || !overlay->closeVisible) return false;
    // The provider checks again when the tap is applied, so a second close queued in the same
    // frame does nothing if no closable ad is showing by then.
    QueueTap({AdTapKind::Close});
    return true;
}

AdSdk& AdService::Sdk() {
    return Provider();
}

TestAdProvider* AdService::TestProvider() {
    return &Provider();
}

TestAdProvider& AdService::Provider() {
    if (!provider_) provider_ = std::make_unique<TestAdProvider>(options_);
    return *provider_;
}

}  // namespace engine
