#pragma once

// The session's runs: it keeps the run of every attempt played (from the play scene's wake-up
// to the panel that ends the attempt), makes a link of the last one on SHARE, and plays a run
// someone shared as a watched run. Made by the session; the play scene reaches it through
// FindService, so scenes built without a session (tests) keep no runs.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/core/ServiceOrder.h"
#include "game/run/Run.h"

namespace engine {
class Engine;
}

namespace game {

class RunService;

}  // namespace game

namespace engine {
// Before the ads' taps (30) and the pointers (40): a watched run's input of a frame is queued
// in time to be handled in that frame, as a host's is.
template <>
struct ServiceOrder<game::RunService> {
    static constexpr int value = 25;
};
}  // namespace engine

namespace game {

class RunService : public engine::EngineSystem {
public:
    // The page address a link starts with where the host has none of its own (the window,
    // headless runs): the page that scripts/web serves.
    static constexpr const char* kDefaultLinkBase = HOOKFALL_PAGE_ADDRESS;
    // The preference naming this player's runs.
    static constexpr const char* kPlayerTagKey = "PlayerTag";
    // A watched run shows its last second before START; what comes before runs at once.
    static constexpr std::int64_t kLeadFrames = 60;

    explicit RunService(engine::Engine& engine);
    void OnInput() override;

    // ---- The attempt being played: the play scene tells of its steps.
    // The wake-up, before its first random draw: a new visit's run starts here.
    void PlaySceneWoke();
    void AttemptStarted();
    // The level-complete or game-over panel shows: the run so far is the attempt's.
    void AttemptEnded(RunOutcome outcome);
    const std::optional<Run>& LastRun() const { return lastRun_; }
    // How many attempts have ended in this session (each replaces the last run).
    int AttemptsEnded() const { return attemptsEnded_; }

    // ---- Sharing.
    // What the host does with a link (the clipboard, the share sheet); it returns the notice
    // the panel shows. Without one the link is only kept (headless runs, tests).
    using ShareHandler = std::function<std::string(const std::string& link)>;
    void SetShareHandler(ShareHandler handler) { shareHandler_ = std::move(handler); }
    void SetLinkBase(std::string base) { linkBase_ = std::move(base); }
    // Makes the link of the last run and hands it to the host; returns the notice to show.
    std::string Share();
    const std::string& LastLink() const { return lastLink_; }

    // ---- Watching a shared run.
    // Before the first scene: the session that watches hands the run over. From then on the
    // game takes its input from the run, and the watcher's only from the run's own controls.
    void Watch(Run run);
    const Run* Watched() const { return watched_ ? &*watched_ : nullptr; }
    // The frame the watched run stands at, after the wake.
    std::int64_t WatchedFrame() const { return frame_; }
    bool WatchEnded() const { return watchEnded_; }
    // The replay did not reach the shared run's end as it was recorded.
    bool Diverged() const { return diverged_; }
    // Runs the rest of the run at once, to its end.
    void Skip() { skipping_ = true; }
    // Frames to run as fast as the host can (what comes before START, a skip): no one watches.
    bool CatchingUp() const;
    void PlayYourself() { playYourself_ = true; }
    bool PlayYourselfAsked() const { return playYourself_; }

    // This player's tag, made on first use and kept in the preferences.
    std::string PlayerTag();

private:
    void Observe();
    void StopObserving();
    std::int64_t FrameNow() const;
    void Add(RunEvent event);
    void Feed(const RunEvent& event);
    void EndWatch();

    engine::Engine& engine_;
    // The visit being played.
    std::optional<Run> current_;
    std::int64_t wakeFrame_ = 0;
    bool overflowed_ = false;
    int inputObserver_ = 0;
    std::optional<Run> lastRun_;
    int attemptsEnded_ = 0;
    std::string lastLink_;
    std::string linkBase_ = kDefaultLinkBase;
    ShareHandler shareHandler_;
    // The run watched.
    std::optional<Run> watched_;
    std::size_t nextEvent_ = 0;
    std::int64_t frame_ = 0;
    bool watchEnded_ = false;
    bool diverged_ = false;
    bool skipping_ = false;
    bool playYourself_ = false;
};

}  // namespace game
