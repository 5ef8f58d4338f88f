/*
 * Runs the ad behaviour inside a real engine with a test ad provider, and checks what reaches the
 * player's energy, the save file, the log and the provider's record of requests. Each fixture test
 * starts with a fresh folder, engine and save record, opens a scene that creates the behaviour,
 * then moves time on frame by frame, since loading, countdowns and reward grants take frames to
 * happen. The save record and the behaviour's instance handle are static and outlive a single
 * test, so their starting state matters. A separate table at the end checks how numbers are
 * written as text.
 */
#include "game/frontend/AdManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ads/AdService.h"
#include "engine/ads/TestAdProvider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "tests/support/ParamName.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

using engine::AdKind;

// Microseconds per frame, about a sixtieth of a second; the tests' time moves only through
// RunFrame with this step.
constexpr std::int64_t kFrameUs = 16667;
// Scene numbers within this suite. The test with two behaviours registers its own scene as 2, so a
// new shared scene needs another number.
constexpr int kAdScene = 0;
constexpr int kEmptyScene = 1;

// Compared as a whole line by LinesWith, so the amount and type spelled out here must agree with
// AdManager's reward constants, which SetUp hands to the engine.
const char kRewardedLine[] = "HandleRewardBasedVideoRewarded event received for 10 coins";

// An engine whose data folder holds the ad identifiers, the save store bound to it, and two
// scenes: one with an advertising behaviour, one without.
class AdManagerTest : public ::testing::Test {
protected:
    // The order matters: the settings file has to be in the folder before the engine is built on
    // it, and the save store can be bound only once the engine's data and logger exist.
    void SetUp() override {
        folder_ = testsupport::FreshTestFolder("admanager-");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the engine is created.
        std::ofstream(folder_ / engine::AdSettings::kFileName)
            << R"({"appId": "app-h6", "bannerId": "banner-h6", "interstitialId": "inter-h6", "rewardedId": "video-h6"})";
        engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{
            folder_.string(), 1, "hookfall", AdManager::kRewardType, AdManager::kRewardAmount});
        // The record is static; without this, energy granted in one test would carry over into the
        // next.
        SaveData::Instance = SaveData();
        SaveLoad::Use(&engine_->Data(), &engine_->Logger());
        // Registering only stores the builder. It runs at every load of the scene, so each load
        // creates a new behaviour.
        engine_->Scenes().Register(kAdScene, "Ads", [](engine::Engine& e) {
            e.Objects().Create("AdManager").AddComponent<AdManager>();
        });
        engine_->Scenes().Register(kEmptyScene, "Empty",
                                   [](engine::Engine& e) { e.Objects().Create("Nothing"); });
    }

    // The engine goes before the folder it was built on, and the save store is then unbound so
    // that it does not keep pointers to the destroyed engine's data and logger.
    void TearDown() override {
        engine_.reset();
        SaveLoad::Use(nullptr, nullptr);
        std::filesystem::remove_all(folder_);
    }

    engine::Engine& Engine() { return *engine_; }
    // Dereferences the provider without a check, so it requires the ad service to be running on
    // the test provider.
    engine::TestAdProvider& Provider() { return *engine_->Service<engine::AdService>().TestProvider(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_->RunFrame(kFrameUs);
    }
    // The cast cuts off the fraction, so the two extra frames make sure the full time passes. For
    // 1.0 the division gives 59.99, cut to 59; 59 frames would be only 0.983 s, while the 61 that
    // run make 1.017 s.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 1e6 / kFrameUs) + 2); }

    // Opens the advertising scene and lets the first banner, interstitial and video load.
    void OpenAdSceneAndLoad() {
        // Returns void because the ASSERT macros need it; a failure ends this helper, and the
        // calling test goes on to its next line.
        ASSERT_TRUE(engine_->Scenes().LoadImmediately(kAdScene));
        Seconds(1.0);
        ASSERT_TRUE(AdManager::Instance.Alive());
    }

    // Shows the loaded video and plays it to the end of its countdown and the close tap.
    void WatchRewardedVideo() {
        // Needs a video that has already loaded. Without one the call only asks the provider for a
        // video, and the overlay check below fails.
        AdManager::ShowRewardBasedVideoIfAny(Engine().Logger());
        ASSERT_TRUE(Provider().Overlay().has_value());
        ASSERT_EQ(Provider().Overlay()->kind, AdKind::RewardedVideo);
        // Runs 301 frames, just over five seconds, so that the countdown is over and the close tap
        // is accepted.
        Seconds(5.0);
        ASSERT_TRUE(Provider().TapClose());
        // Gives the events of the close, and a grant still in the queue, frames in which to be
        // handled.
        Frames(2);
    }

    // Counts lines equal to the whole text, over everything logged since the engine was created.
    // Later expectations in a test therefore include the lines of its earlier steps.
    int LinesWith(const std::string& text) const {
        const auto& lines = engine_->Logger().Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const engine::LogLine& l) { return l.text == text; }));
    }

    std::filesystem::path SavePath() const { return folder_ / SaveLoad::kFileName; }

    std::filesystem::path folder_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(AdManagerTest, WatchedRewardedVideoGrantsOneEnergySavesAndAsksForTheNext) {
    OpenAdSceneAndLoad();
    ASSERT_TRUE(Engine().Logger().Contains("HandleRewardBasedVideoLoaded event received"));
    const int energy = SaveData::Instance.Energy;
    const int videoRequests = Provider().RequestCount(AdKind::RewardedVideo);
    // No save file may exist yet, so that finding one afterwards proves the reward wrote it.
    ASSERT_FALSE(std::filesystem::exists(SavePath()));

    WatchRewardedVideo();

    EXPECT_EQ(LinesWith(kRewardedLine), 1);
    EXPECT_EQ(SaveData::Instance.Energy, energy + 1);  // the network paid 10: still one energy
    ASSERT_TRUE(std::filesystem::exists(SavePath()));
    std::ifstream file(SavePath());
    const nlohmann::json saved = nlohmann::json::parse(file);
    // Read back from disk, because the record in memory would show the new energy even if nothing
    // had been saved.
    EXPECT_EQ(saved.at("Energy").get<int>(), energy + 1);
    // Exactly one more request: the next video is asked for once per video watched, not once for
    // each event of that video.
    EXPECT_EQ(Provider().RequestCount(AdKind::RewardedVideo), videoRequests + 1);
    ASSERT_TRUE(Provider().LastRequest().has_value());
    EXPECT_EQ(Provider().LastRequest()->kind, AdKind::RewardedVideo);
    EXPECT_TRUE(Engine().Logger().Contains("HandleRewardBasedVideoClosed event received"));

    Seconds(1.0);  // the next video loads and can be watched in turn
    WatchRewardedVideo();
    EXPECT_EQ(SaveData::Instance.Energy, energy + 2);
}

TEST_F(AdManagerTest, RewardIsGrantedOnTheMainThreadAtTheNextFrame) {
    OpenAdSceneAndLoad();
    const int energy = SaveData::Instance.Energy;
    AdManager::ShowRewardBasedVideoIfAny(Engine().Logger());
    // The frame whose input phase earns the reward only queues the grant.
    while (Provider().Overlay() && !Provider().Overlay()->closeVisible) Frames(1);
    // The loop stops on the very frame in which the close control appears. By then the reward is
    // earned but still queued, so neither the energy nor the log may have changed.
    EXPECT_EQ(SaveData::Instance.Energy, energy);
    EXPECT_FALSE(Engine().Logger().Contains(kRewardedLine));
    Frames(1);
    EXPECT_EQ(SaveData::Instance.Energy, energy + 1);
    EXPECT_TRUE(Engine().Logger().Contains(kRewardedLine));
}

// The queued grant must not depend on the behaviour that was alive when the reward was earned: the
// object is destroyed between the earning frame and the granting one, and the energy and the save
// must still arrive.
TEST_F(AdManagerTest, RewardEarnedJustBeforeItsSceneWentIsStillGranted) {
    OpenAdSceneAndLoad();
    const int energy = SaveData::Instance.Energy;
    AdManager::ShowRewardBasedVideoIfAny(Engine().Logger());
    while (Provider().Overlay() && !Provider().Overlay()->closeVisible) Frames(1);
    ASSERT_EQ(SaveData::Instance.Energy, energy);

    Engine().Objects().DestroyImmediate(*Engine().Objects().Find("AdManager"));
    Frames(1);

    EXPECT_EQ(SaveData::Instance.Energy, energy + 1);
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
}

TEST_F(AdManagerTest, RewardedPressedBeforeLoadAsksForOneAndChangesNothing) {
    ASSERT_TRUE(Engine().Scenes().LoadImmediately(kAdScene));
    // One frame lets the scene start and make its own requests but is too short for the video to
    // load. The count read below thus already holds the scene's request, and the press adds one
    // more.
    Frames(1);
    const int energy = SaveData::Instance.Energy;
    const int videoRequests = Provider().RequestCount(AdKind::RewardedVideo);

    AdManager::ShowRewardBasedVideoIfAny(Engine().Logger());

    EXPECT_TRUE(Engine().Logger().Contains("Reward based video ad is not ready yet"));
    EXPECT_EQ(Provider().RequestCount(AdKind::RewardedVideo), videoRequests + 1);
    EXPECT_FALSE(Provider().Overlay().has_value());
    // Long enough for the requested video to load and for a full countdown to pass, so a video
    // that opened by itself after loading would have paid by now.
    Seconds(6.0);
    EXPECT_EQ(SaveData::Instance.Energy, energy);
    EXPECT_FALSE(Engine().Logger().Contains(kRewardedLine));
}

// Follows two interstitials. A show while none is ready only logs, unlike the rewarded video,
// which then asks for one; the next interstitial is requested when the current one closes.
TEST_F(AdManagerTest, InterstitialShowsOnceAndLoadsAgainAfterItCloses) {
    OpenAdSceneAndLoad();
    ASSERT_EQ(Provider().RequestCount(AdKind::Interstitial), 1);

    AdManager::ShowInterstitialIfAny(Engine().Logger());
    ASSERT_TRUE(Provider().Overlay().has_value());
    EXPECT_EQ(Provider().Overlay()->kind, AdKind::Interstitial);
    EXPECT_EQ(LinesWith("Interstitial is not ready yet"), 0);
    Frames(2);
    EXPECT_TRUE(Engine().Logger().Contains("HandleInterstitialOpened event received"));

    AdManager::ShowInterstitialIfAny(Engine().Logger());  // while the first is up
    EXPECT_EQ(LinesWith("Interstitial is not ready yet"), 1);
    EXPECT_EQ(Provider().RequestCount(AdKind::Interstitial), 1);  // no request made here

    ASSERT_TRUE(Provider().TapClose());
    Frames(2);
    EXPECT_TRUE(Engine().Logger().Contains("HandleInterstitialClosed event received"));
    EXPECT_EQ(Provider().RequestCount(AdKind::Interstitial), 2);
    ASSERT_TRUE(Provider().LastRequest().has_value());
    EXPECT_EQ(Provider().LastRequest()->kind, AdKind::Interstitial);

    Seconds(1.0);
    EXPECT_EQ(LinesWith("HandleInterstitialLoaded event received"), 2);
    AdManager::ShowInterstitialIfAny(Engine().Logger());
    ASSERT_TRUE(Provider().Overlay().has_value());
    // Still the single warning from the attempt made while the first was up, so this show found
    // the reloaded interstitial ready.
    EXPECT_EQ(LinesWith("Interstitial is not ready yet"), 1);
}

struct RequestCase {
    const char* name;
    // Takes the behaviour and may call it several times; the test looks only at the last request
    // that results.
    std::function<void(AdManager&)> request;
    AdKind kind;
    const char* adUnitId;  // from the data folder's settings file
};

// Adds the parameter through WithParamInterface because AdManagerTest already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class AdRequestTest : public AdManagerTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(AdRequestTest, CarriesTheFixedSettingsAndTheConfiguredUnit) {
    OpenAdSceneAndLoad();
    EXPECT_EQ(Provider().InitializedAppId(), "app-h6");
    EXPECT_TRUE(Provider().PauseOnBackground());

    // Dereferencing the handle relies on OpenAdSceneAndLoad having found it alive. No frame runs
    // before the check below, so the request has to reach the provider within the call itself.
    GetParam().request(*AdManager::Instance.Get());

    const std::optional<engine::RecordedAdRequest> last = Provider().LastRequest();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->kind, GetParam().kind);
    EXPECT_EQ(last->adUnitId, GetParam().adUnitId);
    const engine::AdRequest& request = last->request;
    EXPECT_EQ(request.testDevices,
              (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
    EXPECT_EQ(request.keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(request.gender, engine::AdGender::Male);
    EXPECT_EQ(request.birthday, (engine::AdDate{1985, 1, 1}));
    EXPECT_EQ(request.tagForChildDirectedTreatment, false);
    EXPECT_EQ(request.extras, (std::map<std::string, std::string>{{"color_bg", "9B30FF"}}));
}

// The last case reaches the request through the show method: the first call uses up the loaded
// video, so the second finds none. The case names become test names and must stay unique, with
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, AdRequestTest,
    ::testing::Values(RequestCase{"Banner", [](AdManager& m) { m.RequestBanner(); }, AdKind::Banner,
                                  "banner-h6"},
                      RequestCase{"Interstitial", [](AdManager& m) { m.RequestInterstitial(); },
                                  AdKind::Interstitial, "inter-h6"},
                      RequestCase{"RewardedVideo", [](AdManager& m) { m.RequestRewardBasedVideo(); },
                                  AdKind::RewardedVideo, "video-h6"},
                      RequestCase{"RewardedShowWithoutVideo",
                                  [](AdManager& m) {
                                      m.ShowRewardBasedVideo();  // shows the loaded one
                                      m.ShowRewardBasedVideo();  // none loaded now: asks for one
                                  },
                                  AdKind::RewardedVideo, "video-h6"}),
    [](const ::testing::TestParamInfo<RequestCase>& param) { return param.param.name; });

// Triggers each event at least once: one tap on the banner, then a tap and a close on the
// interstitial, then the same on the video after its countdown.
TEST_F(AdManagerTest, EverySdkEventIsLoggedWithItsLine) {
    OpenAdSceneAndLoad();
    const std::vector<engine::BannerOverlay> banners = Provider().VisibleBanners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].size, engine::AdSize::SmartBanner);
    EXPECT_EQ(banners[0].position, engine::AdPosition::Top);
    ASSERT_TRUE(Provider().TapBanner(banners[0].id));
    AdManager::ShowInterstitialIfAny(Engine().Logger());
    ASSERT_TRUE(Provider().TapAd());
    ASSERT_TRUE(Provider().TapClose());
    Frames(2);
    AdManager::ShowRewardBasedVideoIfAny(Engine().Logger());
    ASSERT_TRUE(Provider().TapAd());
    Seconds(5.0);
    ASSERT_TRUE(Provider().TapClose());
    // Time for the next video to load; the second loaded line expected below depends on it.
    Seconds(1.0);

    const struct {
        const char* line;
        int count;
    } expected[] = {
        {"HandleAdLoaded event received", 1},
        {"HandleAdOpened event received", 1},
        {"HandleAdClosed event received", 1},
        {"HandleAdLeftApplication event received", 1},
        {"HandleInterstitialLoaded event received", 2},  // the one shown and the one after it
        {"HandleInterstitialOpened event received", 1},
        {"HandleInterstitialClosed event received", 1},
        {"HandleInterstitialLeftApplication event received", 1},
        {"HandleRewardBasedVideoLoaded event received", 2},  // the one watched and the next
        {"HandleRewardBasedVideoOpened event received", 1},
        {"HandleRewardBasedVideoStarted event received", 1},
        {kRewardedLine, 1},
        {"HandleRewardBasedVideoClosed event received", 1},
        {"HandleRewardBasedVideoLeftApplication event received", 1},
    };
    // Streams the line into the failure message, since one statement checks the whole table.
    for (const auto& [line, count] : expected) EXPECT_EQ(LinesWith(line), count) << line;
}

TEST_F(AdManagerTest, FailedLoadsAreLoggedWithTheNetworkMessageAndNotRetried) {
    // Set before the scene opens, because the behaviour makes its first requests as it starts.
    Provider().SetFailLoads(true, "No fill today");
    OpenAdSceneAndLoad();
    // Together with the second inside OpenAdSceneAndLoad this leaves about three seconds for a
    // retry to show up; the request counts must still be one for each kind.
    Seconds(2.0);
    EXPECT_EQ(LinesWith("HandleFailedToReceiveAd event received with message: No fill today"), 1);
    EXPECT_EQ(LinesWith("HandleInterstitialFailedToLoad event received with message: No fill today"), 1);
    EXPECT_EQ(LinesWith("HandleRewardBasedVideoFailedToLoad event received with message: No fill today"), 1);
    EXPECT_EQ(Provider().RequestCount(AdKind::Banner), 1);
    EXPECT_EQ(Provider().RequestCount(AdKind::Interstitial), 1);
    EXPECT_EQ(Provider().RequestCount(AdKind::RewardedVideo), 1);
}

// Without a live advertising behaviour the callers get a warning, not a crash.
TEST_F(AdManagerTest, ShowingWithoutAnAdvertisingBehaviourOnlyWarns) {
    const auto showBoth = [this] {
        AdManager::ShowInterstitialIfAny(Engine().Logger());
        AdManager::ShowRewardBasedVideoIfAny(Engine().Logger());
    };
    const char kNoInterstitial[] = "No advertising behaviour has started: the interstitial is not shown";
    const char kNoVideo[] = "No advertising behaviour has started: the rewarded video is not shown";

    // The handle is static and may still refer to an earlier test's behaviour, so it is emptied to
    // stand for a game in which none has started.
    AdManager::Instance = {};
    showBoth();  // none started yet
    EXPECT_EQ(LinesWith(kNoInterstitial), 1);
    EXPECT_EQ(LinesWith(kNoVideo), 1);

    OpenAdSceneAndLoad();
    ASSERT_TRUE(Engine().Scenes().LoadImmediately(kEmptyScene));  // its object is gone
    // The handle is not cleared by hand this time: it must notice by itself that its object went
    // with the scene.
    EXPECT_FALSE(AdManager::Instance.Alive());
    showBoth();
    EXPECT_EQ(LinesWith(kNoInterstitial), 2);
    EXPECT_EQ(LinesWith(kNoVideo), 2);
    EXPECT_FALSE(Provider().Overlay().has_value());
    EXPECT_FALSE(Engine().Logger().Contains("Interstitial is not ready yet"));
}

// The rewarded event belongs to the provider's video, which outlives the scenes. If the handlers
// of replaced behaviours stayed subscribed, three loads would leave three of them and one video
// would pay three energy instead of one.
TEST_F(AdManagerTest, RewardCountsOnceAfterSeveralSceneLoads) {
    for (int load = 0; load < 3; ++load) {
        ASSERT_TRUE(Engine().Scenes().LoadImmediately(kAdScene));
        // Gives each behaviour frames to start and subscribe before the next load replaces it.
        Frames(3);
    }
    Seconds(1.0);
    EXPECT_EQ(Provider().RewardedVideo().Events().rewarded.HandlerCount(), 1u);
    const int energy = SaveData::Instance.Energy;

    WatchRewardedVideo();

    EXPECT_EQ(SaveData::Instance.Energy, energy + 1);
    EXPECT_EQ(LinesWith(kRewardedLine), 1);
}

TEST_F(AdManagerTest, RewardCountsOnceWithTwoAdvertisingBehavioursInOneScene) {
    Engine().Scenes().Register(2, "TwoAds", [](engine::Engine& e) {
        e.Objects().Create("AdManager").AddComponent<AdManager>();
        e.Objects().Create("AdManager2").AddComponent<AdManager>();
    });
    ASSERT_TRUE(Engine().Scenes().LoadImmediately(2));
    Seconds(1.0);
    // The behaviour created later holds the handle, so the show call goes to it; the first is
    // still alive in the scene and must not add a second grant.
    EXPECT_EQ(AdManager::Instance.Get(), Engine().Objects().Find("AdManager2")->GetComponent<AdManager>());
    const int energy = SaveData::Instance.Energy;

    WatchRewardedVideo();

    EXPECT_EQ(SaveData::Instance.Energy, energy + 1);
    EXPECT_EQ(LinesWith(kRewardedLine), 1);
}

TEST_F(AdManagerTest, AdsOfALeftSceneAreGone) {
    OpenAdSceneAndLoad();
    ASSERT_EQ(Provider().VisibleBanners().size(), 1u);
    // Loads the same scene again: a banner kept from the first load would make two visible after
    // the wait.
    ASSERT_TRUE(Engine().Scenes().LoadImmediately(kAdScene));
    Seconds(1.0);
    EXPECT_EQ(Provider().VisibleBanners().size(), 1u);  // the new scene's banner only
    ASSERT_TRUE(Engine().Scenes().LoadImmediately(kEmptyScene));
    // Checked without running a frame, so the banner has to go during the scene change itself.
    EXPECT_TRUE(Provider().VisibleBanners().empty());
}

// The text is both the expected result and the source of the test's name, so two cases should not
// share it.
struct DoubleCase {
    double value;
    const char* text;
};

class FormatDoubleTest : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(FormatDoubleTest, WritesTheDefaultDecimalForm) {
    EXPECT_EQ(FormatDouble(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Amounts, FormatDoubleTest,
                         ::testing::Values(DoubleCase{10, "10"}, DoubleCase{2.5, "2.5"}, DoubleCase{0, "0"},
                                           DoubleCase{-3, "-3"}, DoubleCase{0.1, "0.1"},
                                           DoubleCase{1.0 / 3, "0.3333333333333333"},
                                           DoubleCase{0.0001, "0.0001"}, DoubleCase{0.00001, "1E-05"},
                                           DoubleCase{123456789012345, "123456789012345"},
                                           DoubleCase{1e15, "1E+15"}, DoubleCase{2.5e-300, "2.5E-300"}),
                         testsupport::ByField<&DoubleCase::text>{"As"});

}  // namespace
}  // namespace game
