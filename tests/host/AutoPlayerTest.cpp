// The autoplay bot: it clears levels on the real controls, the same seed plays the same game, it
// handles the panels of a lost game and the menu, and it resizes a small ball when it can pay.

#include "app/bot/AutoPlayer.h"
#include "tests/support/ReadFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "app/host/CommandLine.h"
#include "app/host/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "scenes/GameSession.h"
#include "tests/support/Must.h"

namespace host {
namespace {

std::string ReadText(const std::filesystem::path& path) {
    return testsupport::ReadFile(path);
}

class AutoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '-';
        root_ = testsupport::TempRoot() / ("hookfall-autoplay-" + name);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override {
        bot_.reset();
        session_.reset();
        std::filesystem::remove_all(root_);
    }

    std::filesystem::path Folder(const std::string& name) const { return root_ / name; }

    // A save file as given, then the scene and the bot with this seed.
    void Boot(const std::filesystem::path& folder, std::uint64_t seed, const std::string& scene,
              const std::function<void(game::SaveData&)>& edit = {}) {
        bot_.reset();
        session_.reset();
        std::filesystem::create_directories(folder);
        session_ = std::make_unique<scenes::GameSession>(scenes::GameSession::Options{folder.string(), seed});
        if (edit) edit(game::SaveData::Instance);
        game::SaveLoad::SaveProgress();
        ASSERT_TRUE(session_->Boot(scene));
        bot_ = std::make_unique<AutoPlayer>(seed, careless_);
        frame_ = 0;
    }

    engine::Engine& Engine() { return session_->Engine(); }
    game::GameManager& Manager() { return game::GameManager::Instance(); }

    // One headless frame with the bot's fingers on the controls.
    void Frame() {
        bot_->BeforeFrame(Engine());
        Engine().RunFrame(FrameDeltaMicros(frame_++));
    }
    // Frames until the condition holds or the real time is over; true if it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const auto frames = static_cast<std::int64_t>(seconds * kHeadlessFramesPerSecond);
        for (std::int64_t i = 0; i < frames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    bool InPlay() {
        return Engine().Scenes().CurrentIndex() == scenes::kPlaySceneIndex && Engine().Time().timeScale > 0 &&
               !Engine().Objects().Find("StartGame");
    }

    // The record as the file in this folder holds it.
    static game::SaveData SavedRecord(const std::filesystem::path& folder) {
        game::SaveData record;
        EXPECT_TRUE(record.OverwriteFromText(ReadText(folder / game::SaveLoad::kFileName)));
        return record;
    }

    std::filesystem::path root_;
    std::unique_ptr<scenes::GameSession> session_;
    std::unique_ptr<AutoPlayer> bot_;
    std::int64_t frame_ = 0;
    bool careless_ = false;  // the bot Boot makes
};

TEST_F(AutoPlayerTest, ClearsLevelOneForAtLeastNineOfTenSeeds) {
    int cleared = 0;
    std::string failed;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        const auto folder = Folder("seed" + std::to_string(seed));
        Boot(folder, seed, "GamePlay");
        // Three catches take about ten seconds of play; a minute is plenty.
        RunUntil([] { return game::SaveData::Instance.Level >= 2; }, 60);
        if (SavedRecord(folder).Level >= 2)
            ++cleared;
        else
            failed.append(1, ' ').append(std::to_string(seed));
    }
    EXPECT_GE(cleared, 9) << "level 1 not cleared with seeds" << failed;
}

// A ball coming down in any lane is caught: straight into the hook's reach, or shoved there by
// the push rod from the three left lanes, with the hook held by another finger meanwhile.
struct LaneCase {
    const char* name;
    float x;
    bool needsPush;
};
void PrintTo(const LaneCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoPlayerLaneTest : public AutoPlayerTest, public ::testing::WithParamInterface<LaneCase> {};

TEST_P(AutoPlayerLaneTest, CatchesTheBallFromThisLane) {
    const LaneCase& lane = GetParam();
    Boot(Folder("lane"), 3, "GamePlay");
    Frame();
    // The ball hangs until the count-in; it is let go from this lane instead of its own place.
    engine::GameObject* ball = Engine().Objects().Find("Ball");
    ASSERT_NE(ball, nullptr);
    ball->transform().SetPosition({lane.x, 4.4f, ball->transform().Position().z});

    ASSERT_TRUE(RunUntil([&] { return Manager().BallCounter + Manager().BallMissed > 0; }, 15));
    EXPECT_EQ(Manager().BallCounter, 1);
    EXPECT_EQ(Manager().BallMissed, 0);
    EXPECT_EQ(bot_->GetStats().pushPresses > 0, lane.needsPush);
    if (lane.needsPush) {
        EXPECT_GT(bot_->GetStats().framesHookAndPush, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Lanes, AutoPlayerLaneTest,
                         ::testing::Values(LaneCase{"FarLeft", -1.6f, true}, LaneCase{"Left", -1.25f, true},
                                           LaneCase{"InnerLeft", -0.9f, true},
                                           LaneCase{"Middle", 0.1f, false},
                                           LaneCase{"UnderTheHook", 0.7f, false},
                                           LaneCase{"Right", 1.3f, false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(AutoPlayerTest, RetriesWithEnergyLeftElseGoesToTheMenuAndPlaysOnceEnergyIsBack) {
    Boot(Folder("data"), 4, "GamePlay", [](game::SaveData& save) { save.Energy = 2; });
    // Losses are forced: this bot does not miss twice in a row on level 1.
    auto lose = [&] {
        ASSERT_TRUE(RunUntil([&] { return InPlay(); }, 10));
        Manager().BallMissed = game::SaveData::Instance.Level + 1;
    };

    lose();
    // The game-over panel with retry (a game is left after this loss): the bot retries.
    ASSERT_TRUE(RunUntil([&] { return bot_->GetStats().retries == 1; }, 10));
    ASSERT_TRUE(RunUntil([&] { return Engine().Objects().Find("StartGame") != nullptr; }, 10));
    EXPECT_EQ(game::SaveData::Instance.Energy, 1);

    lose();
    // No energy: no retry on the panel, so back to the menu, where the bot does not wait for the
    // refill: a rewarded video or an energy pack brings one energy, and it plays again.
    ASSERT_TRUE(
        RunUntil([&] { return Engine().Scenes().CurrentIndex() == scenes::kMainMenuSceneIndex; }, 10));
    EXPECT_EQ(bot_->GetStats().retries, 1);
    EXPECT_EQ(bot_->GetStats().menus, 1);
    EXPECT_EQ(bot_->GetStats().plays, 0);
    ASSERT_TRUE(RunUntil([&] { return Engine().Scenes().CurrentIndex() == scenes::kPlaySceneIndex; }, 30));
    const FrontEndPlayer::Stats& frontEnd = bot_->FrontEndStats();
    EXPECT_GE(frontEnd.videos + frontEnd.packs, 1);
    EXPECT_GE(bot_->GetStats().plays, 1);
    EXPECT_TRUE(RunUntil([&] { return InPlay(); }, 10));
}

TEST_F(AutoPlayerTest, LeavesThroughTheMenuWhenABallRestsWhereNoControlReachesIt) {
    Boot(Folder("data"), 6, "GamePlay");
    ASSERT_TRUE(RunUntil([&] { return InPlay(); }, 10));
    // The ball comes to rest on top of the side bar, where neither the hook nor the push reaches
    // (the bar's roof keeps balls off it in play; without it, this stands for any such trap).
    engine::GameObject* roof = Engine().Objects().Find("SideBarRoof");
    ASSERT_NE(roof, nullptr);
    testsupport::MustHave<engine::BoxCollider>(roof, "roof's BoxCollider").SetEnabled(false);
    engine::GameObject* bar = Engine().Objects().Find("SideBar");
    engine::GameObject* ball = Engine().Objects().Find("Ball");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(ball, nullptr);
    const engine::Vec3 top =
        bar->transform().Position() +
        engine::Vec3{
            0,
            testsupport::MustHave<engine::BoxCollider>(bar, "bar's BoxCollider").WorldSize().y * 0.5f + 0.26f,
            0};
    ball->transform().SetPosition(top);
    testsupport::MustHave<engine::RigidBody>(ball, "ball's RigidBody").SetVelocity({0, 0});
    RunUntil([] { return false; }, 2);
    ASSERT_LT(std::fabs(ball->transform().Position().y - top.y), 0.05f) << "the ball did not stay on the bar";
    EXPECT_EQ(bot_->GetStats().stuckLeaves, 0);

    ASSERT_TRUE(
        RunUntil([&] { return Engine().Scenes().CurrentIndex() == scenes::kMainMenuSceneIndex; }, 10));
    EXPECT_EQ(bot_->GetStats().stuckLeaves, 1);
    EXPECT_TRUE(Engine().Logger().Contains(AutoPlayer::kStalledWarning));
    // The menu costs no energy; Play brings a fresh visit of the same level.
    ASSERT_TRUE(RunUntil([&] { return InPlay(); }, 10));
    EXPECT_EQ(bot_->GetStats().plays, 1);
    EXPECT_EQ(game::SaveData::Instance.Energy, 5);
    EXPECT_EQ(game::SaveData::Instance.Level, 1);
}

// The small ball falls from level 17 on at a size too small to catch; the bot buys a resize only
// with the coins for it, and then catches the grown ball.
struct ResizeCase {
    const char* name;
    int coins;
    bool resized;
};
void PrintTo(const ResizeCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoPlayerResizeTest : public AutoPlayerTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(AutoPlayerResizeTest, ResizesTheSmallBallWhenTheCoinsAllow) {
    const ResizeCase& c = GetParam();
    const auto folder = Folder("data");
    Boot(folder, 2, "GamePlay", [&](game::SaveData& save) {
        save.Level = 17;
        save.Coins = c.coins;
    });
    engine::GameObject* small = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (small = Engine().Objects().Find("SmallBall")) != nullptr; }, 1));
    engine::ObjectRef smallRef(small);
    bool seated = false;
    // Four catches pay 40 coins: still short of the price for the player without the coins.
    RunUntil(
        [&] {
            if (smallRef && smallRef->transform().Parent()) seated = true;
            return Manager().BallCounter >= 4;
        },
        30);

    EXPECT_EQ(bot_->GetStats().resizeTaps > 0, c.resized);
    const game::SaveData saved = SavedRecord(folder);
    EXPECT_EQ(saved.SizeCoins, c.resized ? 70 : 50);
    ASSERT_TRUE(smallRef);
    EXPECT_EQ(smallRef->transform().localScale.x >= 0.5f, c.resized);
    EXPECT_EQ(seated, c.resized);
}

INSTANTIATE_TEST_SUITE_P(Coins, AutoPlayerResizeTest,
                         ::testing::Values(ResizeCase{"EnoughCoins", 60, true},
                                           ResizeCase{"ShortOfCoins", 5, false}),
                         [](const auto& c) { return std::string(c.param.name); });

// The careless bot loses levels by misses, presses tools it cannot pay for or that already run,
// and never drives the coins below zero.
TEST_F(AutoPlayerTest, TheCarelessBotLosesByMissesAndPressesToolsItCannotTake) {
    careless_ = true;
    // Each of a few seeds: one seed's luck could carry the bot through ten minutes.
    for (const std::uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Boot(Folder("careless" + std::to_string(seed)), seed, "GamePlay", [](game::SaveData& save) {
            save.Level = 6;
            save.Coins = 0;
            save.Energy = 3;
        });
        ASSERT_TRUE(RunUntil([&] { return Engine().Logger().Contains("Level Down"); }, 600))
            << "ten minutes of careless play and no level lost by misses";
        const AutoPlayer::Stats& stats = bot_->GetStats();
        EXPECT_GT(stats.lapses, 0);
        EXPECT_GT(stats.carelessPresses, 0);
        EXPECT_GE(game::SaveData::Instance.Coins, 0);
    }
}

// The careless bot lowers the hook under the stones and saw balls it sees coming: the hook is
// struck, repaired, and breaks (the game is lost at once).
TEST_F(AutoPlayerTest, TheCarelessBotMeetsTheWavesWithTheHookWhichBreaksAndIsRepaired) {
    careless_ = true;
    Boot(Folder("waves"), 1, "GamePlay", [](game::SaveData& save) {
        save.Level = 7;
        save.Coins = 60;        // one repair
        save.SawFishCount = 3;  // a saw-ball wave and a stone wave at the first count-in
        save.LevelCount = 5;
    });
    const int firstPrice = game::SaveData::Instance.HookRepairCoins;
    float health = game::SaveData::Instance.Health;
    int hits = 0;
    auto broke = [&] { return Engine().Logger().Contains("Hook Health zero"); };
    auto repaired = [&] { return game::SaveData::Instance.HookRepairCoins > firstPrice; };
    RunUntil(
        [&] {
            // Each hit saves the lowered health at once.
            if (game::SaveData::Instance.Health < health) ++hits;
            health = game::SaveData::Instance.Health;
            return hits > 0 && broke() && repaired();
        },
        120);
    EXPECT_GT(bot_->GetStats().hookedWaves, 0) << "no hazard seen coming was met with the hook";
    EXPECT_GT(hits, 0) << "the hook was never struck";
    EXPECT_TRUE(repaired()) << "the struck hook was never repaired";
    EXPECT_TRUE(broke()) << "the hook never broke";
}

// A level that no longer ends (here: its ball taken away) is reported once its attempt has run
// past the bound: the soak fails on that line.
TEST_F(AutoPlayerTest, AnAttemptThatOutlastsEveryFallIsReportedOnce) {
    Boot(Folder("endless"), 2, "GamePlay", [](game::SaveData& save) { save.Level = 1; });
    ASSERT_TRUE(RunUntil([&] { return InPlay(); }, 10));
    Engine().Objects().Find("Ball")->SetActive(false);
    const double bound = AutoPlayer::AttemptBound(1);
    RunUntil([] { return false; }, bound - 5);
    EXPECT_EQ(bot_->GetStats().longAttempts, 0);
    RunUntil([] { return false; }, 20);
    EXPECT_EQ(bot_->GetStats().longAttempts, 1);
    EXPECT_TRUE(Engine().Logger().Contains(AutoPlayer::kLongAttemptWarning));
    RunUntil([] { return false; }, bound);
    EXPECT_EQ(bot_->GetStats().longAttempts, 1);
}

class AutoPlayerRunTest : public AutoPlayerTest {
protected:
    HostOptions Options(const std::string& data, std::uint64_t seed, double seconds) {
        HostOptions options;
        options.headless = true;
        options.autoplay = true;
        options.dataDir = Folder(data).string();
        options.seed = seed;
        options.seedGiven = true;
        options.seconds = seconds;
        return options;
    }
    int Run(HostOptions options, std::function<void(engine::Engine&, std::int64_t)> watch = {}) {
        std::ostringstream errorText;
        HeadlessHooks hooks;
        hooks.errors = &errorText;
        hooks.beforeFrame = std::move(watch);
        // Every line goes to the file, however long the run: a stalled game must not scroll away.
        options.logFile = (root_ / ("run-" + std::to_string(runs_++) + ".log")).string();
        const int code = RunHeadless(options, hooks);
        errors_ = errorText.str();
        const std::string log = ReadText(options.logFile);
        // A game that stalled (the bot had to leave through the menu) fails any long run.
        EXPECT_EQ(log.find(AutoPlayer::kStalledWarning), std::string::npos) << "the game stalled";
        return code;
    }
    std::string errors_;
    int runs_ = 0;
};

TEST_F(AutoPlayerRunTest, AFewMinutesOfAutoplayFromTheSplashRaiseTheSavedLevelUnderAValidDigest) {
    // A game already under way at level 3.
    Boot(Folder("data"), 1, "GamePlay", [](game::SaveData& save) { save.Level = 3; });
    bot_.reset();
    session_.reset();

    ASSERT_EQ(Run(Options("data", 11, 180)), 0) << errors_;

    const game::SaveData saved = SavedRecord(Folder("data"));
    EXPECT_GT(saved.Level, 3);
    // The file's digest holds: a fresh record loads it without a reset.
    scenes::GameSession check({Folder("data").string(), 1});
    game::SaveData::Instance = game::SaveData();
    game::SaveLoad::LoadProgress();
    EXPECT_FALSE(check.Engine().Logger().Contains("Save file modification detected"));
    EXPECT_EQ(game::SaveData::Instance.Level, saved.Level);
    EXPECT_EQ(game::SaveData::Instance.Coins, saved.Coins);
}

TEST_F(AutoPlayerRunTest, TheSameSeedPlaysTheSameGameAndItsRecordingReplaysItWithoutTheBot) {
    // An even seed: the bot answers the new game's tutorial offer with PLAY and reaches a level.
    HostOptions first = Options("first", 22, 40);
    first.recordFile = Folder("bot.txt").string();
    ASSERT_EQ(Run(first), 0) << errors_;
    ASSERT_EQ(Run(Options("second", 22, 40)), 0) << errors_;
    const std::string played = ReadText(Folder("first") / game::SaveLoad::kFileName);
    ASSERT_FALSE(played.empty());
    EXPECT_GT(SavedRecord(Folder("first")).Level, 1);
    EXPECT_EQ(ReadText(Folder("second") / game::SaveLoad::kFileName), played);

    // The bot pressed nothing but pointer events, so its recording alone plays the same game.
    HostOptions replay = Options("replayed", 22, 40);
    replay.autoplay = false;
    replay.replayFile = first.recordFile;
    ASSERT_EQ(Run(replay), 0) << errors_;
    EXPECT_EQ(ReadText(Folder("replayed") / game::SaveLoad::kFileName), played);
}

}  // namespace
}  // namespace host

namespace host {
namespace {

// The human-like bot plays with a person's hands: it still catches, but buys no tool, resizes
// no ball, and lets a ball go by now and then.
TEST_F(AutoPlayerTest, TheHumanLikeBotCatchesWithoutToolsAndSlipsNowAndThen) {
    int caught = 0;
    int slips = 0;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        Boot(Folder("human" + std::to_string(seed)), seed, "GamePlay", [](game::SaveData& save) {
            save.Coins = 5000;
            save.Energy = 100;
        });
        bot_->SetHumanLike(true);
        ASSERT_TRUE(bot_->HumanLike());
        RunUntil(
            [&] {
                return Manager().Over || (game::Game_Controllers::instance &&
                                          game::Game_Controllers::instance->LevelUp->ActiveSelf());
            },
            60);
        caught += bot_->GetStats().seatedCatches;
        slips += bot_->GetStats().slips;
        int bought = 0;
        for (int p : bot_->GetToolStats().purchases) bought += p;
        EXPECT_EQ(bought, 0) << "seed " << seed;
        EXPECT_EQ(bot_->GetToolStats().pauses, 0) << "seed " << seed;
        EXPECT_EQ(bot_->GetStats().resizeTaps, 0) << "seed " << seed;
    }
    EXPECT_GT(caught, 3);
    EXPECT_GT(slips, 0);
}

}  // namespace
}  // namespace host
