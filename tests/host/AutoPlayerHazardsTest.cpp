// The bot through the hazard levels: from a new game (with energy enough that game overs cannot
// stop it) it reaches level 25, meeting every wave, both winds, the ball slower, a special-ball
// level-up and every background on the way, without the game ever stalling.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "app/host/AutoPlayer.h"
#include "app/host/CommandLine.h"
#include "app/host/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/play/Game_Controllers.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "scenes/GameSession.h"

namespace host {
namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
    const auto root = std::filesystem::temp_directory_path() / "hookfall-autoplay-hazards";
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
    options.seconds = 4800;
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

}  // namespace
}  // namespace host
