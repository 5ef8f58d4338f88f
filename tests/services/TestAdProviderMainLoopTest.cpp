// Without a thread of its own (a browser page) the test network must report the same events at
// the same frames as with one, on the caller's thread.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/TestAdProvider.h"

namespace engine {
namespace {

struct FrameEvent {
    int frame = 0;
    std::string name;
    std::thread::id thread;
};

// A scripted session: an interstitial and a rewarded video loaded, shown and closed, and a
// handler that loads the next video from inside the reward event.
std::vector<FrameEvent> PlayScript(bool ownThread) {
    TestAdOptions options;
    options.ownThread = ownThread;
    TestAdProvider provider(options);
    std::vector<FrameEvent> events;
    int frame = 0;
    auto add = [&](const std::string& name) { events.push_back({frame, name, std::this_thread::get_id()}); };

    std::unique_ptr<InterstitialAd> interstitial = provider.CreateInterstitial("unit");
    std::vector<AdSubscription> subs;
    subs.push_back(interstitial->Events().loaded.Subscribe([&] { add("interstitial loaded"); }));
    subs.push_back(interstitial->Events().closed.Subscribe([&] { add("interstitial closed"); }));
    RewardedVideoAd& video = provider.RewardedVideo();
    subs.push_back(video.Events().loaded.Subscribe([&] { add("video loaded"); }));
    subs.push_back(video.Events().started.Subscribe([&] { add("video started"); }));
    subs.push_back(video.Events().rewarded.Subscribe([&](const AdReward&) {
        add("rewarded");
        video.LoadAd(AdRequest(), "unit");
        provider.WaitUntilIdle();  // from a handler: returns at once in both modes
    }));

    interstitial->LoadAd(AdRequest());
    video.LoadAd(AdRequest(), "unit");
    for (frame = 0; frame < 900; ++frame) {
        if (frame == 60) interstitial->Show();
        if (frame == 120) provider.TapClose();
        if (frame == 180) video.Show();
        if (frame == 600) provider.TapClose();
        provider.AdvanceMicroseconds(16'667);
        provider.WaitUntilIdle();
    }
    return events;
}

TEST(TestAdProviderMainLoop, ReportsTheSameEventsAtTheSameFramesAsWithItsOwnThread) {
    const std::vector<FrameEvent> threaded = PlayScript(true);
    const std::vector<FrameEvent> inline_ = PlayScript(false);
    ASSERT_EQ(threaded.size(), inline_.size());
    ASSERT_GE(inline_.size(), 6u);
    for (std::size_t i = 0; i < inline_.size(); ++i) {
        EXPECT_EQ(inline_[i].frame, threaded[i].frame) << inline_[i].name;
        EXPECT_EQ(inline_[i].name, threaded[i].name);
        EXPECT_EQ(inline_[i].thread, std::this_thread::get_id()) << inline_[i].name;
        EXPECT_NE(threaded[i].thread, std::this_thread::get_id()) << threaded[i].name;
    }
    EXPECT_EQ(inline_.back().name, "video loaded");  // the one loaded from the reward handler
}

}  // namespace
}  // namespace engine
