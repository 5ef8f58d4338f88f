// The bot through the hazard levels: from a new game (with energy enough that game overs cannot
// stop it) it reaches level 25, meeting every wave, both winds, the ball slower, a special-ball
// level-up and every background on the way, without the game ever stalling.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "app/bot/AutoPlayer.h"
#include "app/host/CommandLine.h"
#include "app/host/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "scenes/GameSession.h"
#include "tests/support/Must.h"
#include "tests/support/ReadFile.h"
#include "tests/support/TempFolder.h"

namespace host {
namespace {

std::string ReadText(const std::filesystem::path& path) {
    return testsupport::ReadFile(path);
}

// What the run has shown so far, looked at before every frame.
struct Seen {
    std::set<std::string> banners;
    std::set<std::string> backgrounds;
    bool rightWind = false;
    bool leftWind = false;
    bool slower = false;

    void Look() {
        const game::Game_Controllers* gc = game::Game_Controllers::instance.Get();
        if (!gc) return;
        if (const engine::GameObject* banner = gc->HookWarning.Get(); banner && banner->ActiveSelf())
            if (const auto* text = banner->GetComponent<engine::Text>()) banners.insert(text->text);
        if (const engine::Image* bg = gc->Bg.Get()) backgrounds.insert(bg->sprite);
        rightWind = rightWind || (gc->WindR && gc->WindR->ActiveSelf());
        leftWind = leftWind || (gc->WindL && gc->WindL->ActiveSelf());
        slower = slower || (gc->BallSlower && gc->BallSlower->ActiveSelf());
    }
};

TEST(AutoPlayerHazardRun, FromANewGameTheBotReachesLevelTwentyFiveThroughEveryHazard) {
    const auto root = testsupport::TempRoot() / "hookfall-autoplay-hazards";
    std::filesystem::remove_all(root);
    const auto data = root / "data";
    std::filesystem::create_directories(data);
    {
        // A new game, with energy for any number of game overs.
        scenes::GameSession session({data.string(), 1});
        game::SaveData::Instance = game::SaveData();
        game::SaveData::Instance.Energy = 100000;
        game::SaveLoad::SaveProgress();
    }

    HostOptions options;
    options.headless = true;
    options.autoplay = true;
    options.dataDir = data.string();
    options.seed = 5;
    options.seedGiven = true;
    options.seconds = 1500;
    options.logFile = (root / "run.log").string();
    Seen seen;
    std::ostringstream errors;
    HeadlessHooks hooks;
    hooks.errors = &errors;
    hooks.beforeFrame = [&seen](engine::Engine&, std::int64_t) { seen.Look(); };
    ASSERT_EQ(RunHeadless(options, hooks), 0) << errors.str();

    game::SaveData saved;
    ASSERT_TRUE(saved.OverwriteFromText(ReadText(data / game::SaveLoad::kFileName)));
    EXPECT_GE(saved.Level, 25);

    const std::string log = ReadText(options.logFile);
    EXPECT_EQ(log.find(AutoPlayer::kStalledWarning), std::string::npos) << "the game stalled";
    EXPECT_NE(log.find("ide a raha ?"), std::string::npos) << "no special-ball level-up";
    for (const char* banner :
         {"SAVE HOOK FROM STONES", "SAVE HOOK FROM FIREBALL", "SAVE HOOK FROM SAWFISHBALL"})
        EXPECT_EQ(seen.banners.count(banner), 1u) << banner;
    EXPECT_TRUE(seen.rightWind);
    EXPECT_TRUE(seen.leftWind);
    EXPECT_TRUE(seen.slower);
    for (const char* bg : {"bg_1", "bg_2", "bg_3", "bg_4", "bg_5"})
        EXPECT_EQ(seen.backgrounds.count(bg), 1u) << bg;
    std::filesystem::remove_all(root);
}

// The bot with the scene, frame by frame, as the hosts drive it.
class AutoPlayerHazardTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = testsupport::FreshTestFolder("hookfall-autoplay-hazard-"); }
    void TearDown() override {
        bot_.reset();
        session_.reset();
        std::filesystem::remove_all(folder_);
    }
    void Boot(std::uint64_t seed, const std::function<void(game::SaveData&)>& edit) {
        session_ =
            std::make_unique<scenes::GameSession>(scenes::GameSession::Options{folder_.string(), seed});
        edit(game::SaveData::Instance);
        game::SaveLoad::SaveProgress();
        ASSERT_TRUE(session_->Boot("GamePlay"));
        bot_ = std::make_unique<AutoPlayer>(seed);
    }
    void RunSeconds(double seconds, const std::function<void()>& each = {}) {
        for (int i = 0; i < static_cast<int>(seconds * kHeadlessFramesPerSecond); ++i) {
            if (each) each();
            bot_->BeforeFrame(session_->Engine());
            session_->Engine().RunFrame(FrameDeltaMicros(frame_++));
        }
    }
    std::filesystem::path folder_;
    std::unique_ptr<scenes::GameSession> session_;
    std::unique_ptr<AutoPlayer> bot_;
    std::int64_t frame_ = 0;
};

// In gun mode the bot catches with taps alone.
TEST_F(AutoPlayerHazardTest, InGunModeTheBotCatchesByTapping) {
    Boot(3, [](game::SaveData& save) { save.Level = 6; });
    RunSeconds(3);             // the start panel, the count-in
    bot_->SetShopping(false);  // gun mode is switched on by hand here, for the whole run
    game::GameManager::Instance().UseGun = true;
    game::Game_Controllers::instance->Gun->SetActive(true);
    const int coins = game::SaveData::Instance.Coins;
    RunSeconds(20, [] {
        // Hands off the hook: only the gun may catch.
        if (auto* gc = game::Game_Controllers::instance.Get())
            if (auto* head = gc->HookRound.Get())
                testsupport::MustHave<engine::SphereCollider>(head, "head's SphereCollider")
                    .SetEnabled(false);
    });
    EXPECT_GT(bot_->Hazards().GunTaps(), 0);
    // Each catch pays 10 coins, and with the hook switched off only the gun can catch.
    EXPECT_GE(game::SaveData::Instance.Coins - coins, 30);
}

struct InWayCase {
    const char* name;
    const char* tag;      // the template copied
    engine::Vec2 offset;  // from the lowered head
    bool inWay;
};

class AutoPlayerInWayTest : public AutoPlayerHazardTest, public ::testing::WithParamInterface<InWayCase> {};

// A stone or saw ball falling onto the lowered head keeps the hook up; a fire ball does the hook
// no harm, and a hazard in another lane is no matter.
TEST_P(AutoPlayerInWayTest, TheHookStaysUpOnlyForAHazardThatWouldStrikeIt) {
    const InWayCase c = GetParam();
    Boot(9, [](game::SaveData& save) { save.Level = 6; });
    RunSeconds(3);
    game::Game_Controllers& gc = *game::Game_Controllers::instance;
    engine::Engine& engine = session_->Engine();
    const engine::Vec2 head = (gc.HookTarget->transform().Position() + gc.HookRound->transform().Position() -
                               gc.Hook->transform().Position())
                                  .XY();
    engine::GameObject* templ = std::string(c.tag) == "stone"     ? gc.stone.Get()
                                : std::string(c.tag) == "sawball" ? gc.SawBall.Get()
                                                                  : gc.FireBall.Get();
    ASSERT_NE(templ, nullptr);
    engine::GameObject& hazard = engine.Objects().Instantiate(*templ);
    hazard.SetActive(true);
    testsupport::MustHave<engine::SphereCollider>(hazard, "hazard's SphereCollider").SetEnabled(true);
    testsupport::MustHave<engine::RigidBody>(hazard, "hazard's RigidBody").SetKinematic(false);
    hazard.transform().SetPosition({head.x + c.offset.x, head.y + c.offset.y, 100});
    if (std::string(c.tag) == "stone") gc.StonesPool.push_back(&hazard);
    if (std::string(c.tag) == "sawball") gc.SawBallPool.push_back(&hazard);
    if (std::string(c.tag) == "fireball") gc.FireBallPool.push_back(&hazard);
    EXPECT_EQ(bot_->Hazards().HookInWay(
                  engine, head,
                  testsupport::MustHave<engine::SphereCollider>(gc.HookRound, "HookRound's SphereCollider")
                      .WorldRadius()),
              c.inWay);
}

INSTANTIATE_TEST_SUITE_P(Hazards, AutoPlayerInWayTest,
                         ::testing::Values(InWayCase{"StoneAbove", "stone", {0, 1.0f}, true},
                                           InWayCase{"SawBallAbove", "sawball", {0.2f, 1.2f}, true},
                                           InWayCase{"FireBallAbove", "fireball", {0, 1.0f}, false},
                                           InWayCase{"StoneInAnotherLane", "stone", {-1.6f, 1.0f}, false},
                                           InWayCase{"StoneBelow", "stone", {0, -1.5f}, false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace host
