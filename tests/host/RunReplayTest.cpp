// A run kept from a played session replays to the same end state on a watching session of its
// own, whatever the session did before the attempt, and leaves the player's data folder alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/AutoPlayer.h"
#include "app/host/FrameDriver.h"
#include "app/host/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/input/InputService.h"
#include "game/run/Run.h"
#include "game/run/RunService.h"
#include "scenes/GameSession.h"
#include "tests/support/ParamName.h"
#include "tests/support/ReadFile.h"
#include "tests/support/TempFolder.h"

namespace host {
namespace {

// The frames after a panel at which both end states are taken: the game-over steps have run
// and the game stands still.
constexpr std::int64_t kSettleFrames = 0;

// What two runs of the same attempt must agree on: the record and every object of the scene
// (place, text, shown), but not the log (the original's holds its whole session) nor what only
// one of them shows (the watched run's banner, SHARE).
engine::Json EndState(engine::Engine& engine) {
    engine::Json dump = BuildStateDump(engine);
    engine::Json state;
    state["save"] = dump["save"];
    state["scene"] = dump["scene"];
    engine::Json objects = engine::Json::array();
    for (auto& object : dump["objects"]) {
        const std::string path = object["path"];
        if (path.find("WatchedRun") != std::string::npos || path.find("ShareButton") != std::string::npos)
            continue;
        objects.push_back(object);
    }
    // Slots are reused in the order objects came and went, which differs between a long session
    // and a fresh one: the objects are compared as a set.
    std::sort(objects.begin(), objects.end(),
              [](const engine::Json& a, const engine::Json& b) { return a.dump() < b.dump(); });
    state["objects"] = objects;
    return state;
}

// What differs between two end states, briefly: the record, then the objects only one has.
std::string Differences(const engine::Json& a, const engine::Json& b) {
    std::string out;
    if (a["save"] != b["save"]) out += "save: " + a["save"].dump() + "\n  vs " + b["save"].dump() + "\n";
    int shown = 0;
    for (const auto& [mine, theirs, label] :
         {std::tuple{&a, &b, "replay only: "}, std::tuple{&b, &a, "played only: "}})
        for (const auto& object : (*mine)["objects"])
            if (std::find((*theirs)["objects"].begin(), (*theirs)["objects"].end(), object) ==
                    (*theirs)["objects"].end() &&
                shown++ < 12)
                out += std::string(label) + object.dump() + "\n";
    return out;
}

struct Played {
    game::Run run;
    engine::Json endState;
};

// Plays a whole session with the bot from the splash, keeping each attempt's run with the
// session's end state kSettleFrames after that attempt's panel.
// Without the bot: the play scene at once, START pressed and nothing more, so the level is lost.
std::vector<Played> PlaySession(const std::string& folder, std::uint64_t seed, bool careless, bool bot,
                                std::int64_t frames) {
    scenes::GameSession session({folder, seed});
    engine::Engine& engine = session.Engine();
    EXPECT_TRUE(session.Boot(bot ? "" : "GamePlay"));
    AutoPlayer player(seed, careless);
    FrameDriver driver(engine, true);
    if (bot) driver.SetBot(&player);
    driver.SetBeforeFrame([bot](engine::Engine& e, std::int64_t frame) {
        engine::GameObject* start = e.Objects().Find("StartButton");
        if (bot || frame != 40 || !start) return;
        auto& input = e.Service<engine::InputService>();
        input.PointerDownWorld(0, start->transform().Position().XY());
        input.PointerUpWorld(0, start->transform().Position().XY());
    });
    std::vector<Played> played;
    int seen = 0;
    std::optional<std::int64_t> settleAt;
    std::optional<game::Run> pending;
    for (std::int64_t frame = 0; frame < frames; ++frame) {
        driver.StepSteady();
        const auto& last = session.Runs().LastRun();
        if (session.Runs().AttemptsEnded() != seen && last) {
            seen = session.Runs().AttemptsEnded();
            pending = *last;
            settleAt = driver.FramesRun() + kSettleFrames;
        }
        if (settleAt && driver.FramesRun() == *settleAt) {
            played.push_back({*pending, EndState(engine)});
            settleAt.reset();
        }
    }
    return played;
}

engine::Json Replay(const game::Run& run) {
    scenes::GameSession::Options options;
    options.seed = 7;  // not the run's: the run carries its own
    options.watch = &run;
    scenes::GameSession session(options);
    engine::Engine& engine = session.Engine();
    EXPECT_TRUE(session.Boot());
    FrameDriver driver(engine, true, RunLimits{run.end.frame + 1 + kSettleFrames, {}});
    driver.SetFramePhase(run.framePhase);
    while (!driver.Finished()) driver.StepSteady();
    EXPECT_TRUE(session.Runs().WatchEnded());
    if (session.Runs().Diverged())
        for (const auto& line : engine.Logger().Lines())
            if (line.text.starts_with("Run:")) ADD_FAILURE() << line.text;
    return EndState(engine);
}

struct SessionCase {
    const char* name;
    std::uint64_t seed;
    bool careless;
    bool bot;
    std::int64_t frames;
};

class RunReplayTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(RunReplayTest, EveryAttemptOfASessionReplaysToTheSameEndState) {
    const SessionCase& c = GetParam();
    const std::filesystem::path folder = testsupport::FreshTestFolder("hookfall-runs");
    const std::vector<Played> played = PlaySession(folder.string(), c.seed, c.careless, c.bot, c.frames);
    ASSERT_GE(played.size(), c.bot ? 2u : 1u) << "the session should have ended attempts";
    const std::string saved = testsupport::ReadFile(folder / "SavedGame.json");
    for (const Played& p : played) {
        // Through the text form, as a link carries it.
        const game::RunReadResult read = game::ParseRun(game::FormatRun(p.run));
        ASSERT_TRUE(read.run) << read.detail;
        const engine::Json replayed = Replay(*read.run);
        EXPECT_TRUE(replayed == p.endState) << game::RunOutcomeText(p.run.end) << " at frame "
                                            << p.run.end.frame << ", start " << p.run.startFrame << "\n"
                                            << Differences(replayed, p.endState);
    }
    // Watching wrote nothing into the player's folder.
    EXPECT_EQ(testsupport::ReadFile(folder / "SavedGame.json"), saved);
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Sessions, RunReplayTest,
                         ::testing::Values(SessionCase{"good", 3, false, true, 60 * 150},
                                           SessionCase{"careless", 11, true, true, 60 * 400},
                                           SessionCase{"untouched", 5, false, false, 60 * 120}),
                         testsupport::ByName{});

}  // namespace
}  // namespace host
