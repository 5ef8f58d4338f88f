// The autoplay bot's shopping: with coins to spend it buys every tool, goes back from gun mode to
// the hook, mends a damaged hook and buys a shower, all through the real controls.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/bot/AutoPlayer.h"
#include "app/host/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "scenes/GameSession.h"
#include "tests/support/TempFolder.h"

namespace host {
namespace {

TEST(AutoPlayerToolsTest, ALongRunBuysEveryToolRepairsTheHookAndBuysAShower) {
    const std::filesystem::path folder = testsupport::TempRoot() / "hookfall-autoplay-tools";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        scenes::GameSession session({folder.string(), 21});
        game::SaveData& save = game::SaveData::Instance;
        save.Level = 6;
        save.Coins = 4000;
        save.Energy = 50;
        save.Health = 0.6f;
        save.Hookhealth = 1;
        game::SaveLoad::SaveProgress();
        ASSERT_TRUE(session.Boot("GamePlay"));
        AutoPlayer bot(21);
        const game::SaveData fresh;
        std::int64_t frame = 0;
        // Three minutes of play.
        for (int i = 0; i < 180 * kHeadlessFramesPerSecond; ++i) {
            bot.BeforeFrame(session.Engine());
            session.Engine().RunFrame(FrameDeltaMicros(frame++));
        }
        const ToolShopper::Stats& stats = bot.GetToolStats();
        for (int tool = 0; tool < ToolShopper::kToolCount; ++tool)
            EXPECT_GE(stats.purchases[static_cast<std::size_t>(tool)], 1) << "tool " << tool;
        EXPECT_GE(stats.pauses, 1);
        EXPECT_GE(stats.hookSwitches, 1);
        EXPECT_GE(stats.repairs, 1);
        EXPECT_GE(stats.showers, 1);
        // Every purchase went through: the record shows each of them.
        EXPECT_GT(save.FreezeCount, 0);
        EXPECT_GT(save.DeaccelerationCount, 0);
        EXPECT_GT(save.NetCollectorCount, 0);
        EXPECT_GT(save.GunCount, 0);
        EXPECT_GT(save.HookRepairCoins, fresh.HookRepairCoins);
        EXPECT_GT(save.FireBallCoins, fresh.FireBallCoins);
        EXPECT_GE(save.Coins, 0);
    }
    std::filesystem::remove_all(folder);
}

// A tool pause the bot has no tool to follow with (none affordable) is resumed, not left open
// with the balls held still for good.
TEST(AutoPlayerToolsTest, APauseWithNoToolToBuyIsResumed) {
    const std::filesystem::path folder = testsupport::TempRoot() / "hookfall-autoplay-tools-pause";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        scenes::GameSession session({folder.string(), 7});
        game::SaveData& save = game::SaveData::Instance;
        save.Level = 6;
        save.Coins = 0;
        save.Energy = 50;
        game::SaveLoad::SaveProgress();
        ASSERT_TRUE(session.Boot("GamePlay"));
        AutoPlayer bot(7);
        std::int64_t frame = 0;
        auto run = [&](double seconds) {
            for (int i = 0; i < static_cast<int>(seconds * kHeadlessFramesPerSecond); ++i) {
                bot.BeforeFrame(session.Engine());
                session.Engine().RunFrame(FrameDeltaMicros(frame++));
            }
        };
        run(4);  // the start panel, the count-in
        game::Game_Controllers& gc = *game::Game_Controllers::instance;
        ASSERT_TRUE(gc.InPlay());
        gc.PauseOnTool();
        ASSERT_TRUE(gc.UnpauseBtn->ActiveSelf());
        run(3);
        EXPECT_FALSE(gc.UnpauseBtn->ActiveSelf()) << "the tool pause was left open";
        EXPECT_GE(bot.GetToolStats().resumes, 1);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace host
