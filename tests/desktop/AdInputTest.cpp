// Taps on the test ads: the close control closes a full-screen ad, nothing under it is touched.

#include <vector>

#include "app/desktop/AdLayout.h"
#include "app/host/InputRecorder.h"
#include "app/host/RecordingFormat.h"
#include "engine/ads/AdService.h"
#include "engine/physics/Collider.h"
#include "tests/desktop/DesktopFixture.h"

namespace desktoptest {
namespace {

// Mouse coordinates are whole pixels in SDL, so the casts drop any fraction: a centre at 360.5 is
// sent as 360.
SDL_Event Mouse(Uint32 type, engine::Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    return e;
}

engine::Vec2 CentreOf(const desktop::ScreenRect& r) {
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

// Starts each test in the play scene with a loaded interstitial already on screen, so a test only
// has to send its input and look at the provider's overlay.
class AdInputTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        Boot("GamePlay");
        provider_ = Engine().Service<engine::AdService>().TestProvider();
        interstitial_ = provider_->CreateInterstitial("unit-under-test");
        interstitial_->LoadAd(engine::AdRequest());
        Frames(40);  // loaded after half a second
        // The order matters: the ad is shown, a frame runs, and the draw comes last because the
        // tests take their tap positions from the drawer's ad layout.
        interstitial_->Show();
        Frames(1);
        Draw();
        ASSERT_TRUE(provider_->Overlay().has_value());
    }
    // Not owned: it comes from the engine's ad service. The ad below is owned by the fixture and
    // lives as long as the test.
    engine::TestAdProvider* provider_ = nullptr;
    std::unique_ptr<engine::InterstitialAd> interstitial_;
};

TEST_F(AdInputTest, TapOnTheCloseControlClosesTheAd) {
    const desktop::AdLayout& ads = host_->Drawer().Ads();
    ASSERT_TRUE(ads.overlay && ads.overlay->closeVisible);
    Send(Mouse(SDL_MOUSEBUTTONDOWN, CentreOf(ads.close)));
    Send(Mouse(SDL_MOUSEBUTTONUP, CentreOf(ads.close)));
    EXPECT_FALSE(provider_->Overlay().has_value());
}

TEST_F(AdInputTest, ATapOnTheCloseControlIsRecordedWithTheFrameThatAppliesIt) {
    const std::string path = (folder_ / "recorded.txt").string();
    host::InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Start(Engine(), path, 1, &error)) << error;
    const desktop::AdLayout& ads = host_->Drawer().Ads();
    // Read before the press, since the expected event must carry the number of the frame that is
    // about to run, not the one after it.
    const auto frameOfTheTap = static_cast<std::int64_t>(Engine().Time().FrameCount());
    // HandleEvent alone only hands the press over, so the overlay is still there on the next line;
    // it is gone once Send has delivered the release.
    host_->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, CentreOf(ads.close)));
    EXPECT_TRUE(provider_->Overlay().has_value());  // not at once: at the next frame
    Send(Mouse(SDL_MOUSEBUTTONUP, CentreOf(ads.close)));
    EXPECT_FALSE(provider_->Overlay().has_value());
    ASSERT_TRUE(recorder.Finish(static_cast<std::int64_t>(Engine().Time().FrameCount()), &error)) << error;
    const host::RecordingReadResult read = host::ReadRecordingFile(path);
    ASSERT_TRUE(read.recording) << read.error;
    std::vector<host::RecordedEvent> taps;  // the wall clock's readings are recorded too
    for (const host::RecordedEvent& event : read.recording->events)
        if (event.kind != host::RecordedKind::Clock) taps.push_back(event);
    // Press and release together leave one event: the tap is kept as the closing of the ad, and
    // the release adds nothing.
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0], (host::RecordedEvent{frameOfTheTap, host::RecordedKind::AdClose, 0, {}}));
}

TEST_F(AdInputTest, TheAdCoversTheControlsUnderIt) {
    SDL_Point hook = ScreenOf(Object("HookButton"));
    engine::Vec2 at{static_cast<float>(hook.x), static_cast<float>(hook.y)};
    // The button lies under the ad. The collider is checked while the mouse is still down, because
    // a held control would show its effect before the release.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, at));
    EXPECT_FALSE(testsupport::MustHave<engine::SphereCollider>(Object("HookRound"), "hook's sphere collider")
                     .IsEnabled());
    EXPECT_TRUE(provider_->Overlay().has_value());
    Send(Mouse(SDL_MOUSEBUTTONUP, at));
}

// Space has to be sent first, while the ad is still up; after Escape there would be no ad left to
// keep it from the hook.
TEST_F(AdInputTest, EscapeClosesTheAdAndSpaceDoesNotReachTheHook) {
    SDL_Event space{};
    space.type = SDL_KEYDOWN;
    space.key.keysym.sym = SDLK_SPACE;
    Send(space);
    EXPECT_FALSE(testsupport::MustHave<engine::SphereCollider>(Object("HookRound"), "hook's sphere collider")
                     .IsEnabled());
    int backs = 0;
    // Subscribed before Escape is sent, so a count of 0 means the ad used up the key.
    Engine().Service<engine::InputService>().onBack.Add([&backs] { ++backs; });
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    Send(escape);
    EXPECT_FALSE(provider_->Overlay().has_value());
    EXPECT_EQ(backs, 0);  // the game's own back key stays untouched
}

TEST(AdLayoutTest, CloseControlTakesTapsOnlyWhileShown) {
    engine::Viewport screen{0, 0, 720, 1280};
    engine::AdOverlay overlay;
    overlay.kind = engine::AdKind::RewardedVideo;
    overlay.closeVisible = false;
    desktop::AdLayout waiting = desktop::LayoutAds(overlay, {}, screen);
    // The close rectangle is laid out even while the control is hidden. A tap there gives
    // Swallowed, not None, so it neither closes the ad nor counts as a miss.
    EXPECT_EQ(desktop::HitAds(waiting, CentreOf(waiting.close)).tap, desktop::AdTap::Swallowed);
    overlay.closeVisible = true;
    desktop::AdLayout done = desktop::LayoutAds(overlay, {}, screen);
    EXPECT_EQ(desktop::HitAds(done, CentreOf(done.close)).tap, desktop::AdTap::Close);
    EXPECT_EQ(desktop::HitAds(done, CentreOf(done.learnMore)).tap, desktop::AdTap::Ad);
}

TEST(AdLayoutTest, BannersTakeTapsWhereTheyStand) {
    // The viewport starts at y = 100 and is 1280 high, so it ends at 1380. The taps at 110 and
    // 1370 are each 10 pixels inside an edge, which fails if the offset is ignored.
    engine::Viewport screen{0, 100, 720, 1280};
    // The ids 4 and 9 differ from the list positions 0 and 1, so a hit that returned an index
    // would be noticed.
    engine::BannerOverlay top{4, engine::AdSize::SmartBanner, engine::AdPosition::Top, "Top"};
    engine::BannerOverlay bottom{9, engine::AdSize::Banner, engine::AdPosition::Bottom, "Bottom"};
    desktop::AdLayout layout = desktop::LayoutAds(std::nullopt, {top, bottom}, screen);
    ASSERT_EQ(layout.banners.size(), 2u);
    desktop::AdTapResult a = desktop::HitAds(layout, {360, 110});
    EXPECT_EQ(a.tap, desktop::AdTap::Banner);
    EXPECT_EQ(a.bannerId, 4u);
    EXPECT_EQ(desktop::HitAds(layout, {360, 1370}).bannerId, 9u);
    EXPECT_EQ(desktop::HitAds(layout, {10, 1370}).tap, desktop::AdTap::None);  // a 320 dp banner is centred
    EXPECT_EQ(desktop::HitAds(layout, {360, 700}).tap, desktop::AdTap::None);
}

}  // namespace
}  // namespace desktoptest
