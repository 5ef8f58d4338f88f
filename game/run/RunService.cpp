/*
 * Records the player's input as a run and plays a shared run's input back. At the play scene's
 * wake-up the starting state is noted and observers of pointers, keys and ad taps hand what they
 * see to Add, which stamps it with a frame; the end of an attempt copies the whole into lastRun_,
 * from which Share makes a link. For a watched run, OnInput feeds the events back in their frames
 * and AttemptEnded compares the end reached with the shared one. Both sides count frames from
 * wakeFrame_, so a replay fits only if that origin matches the recording's.
 */
#include "game/run/RunService.h"

#include <cctype>
#include <utility>

#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/data/Sha256.h"
#include "engine/input/InputService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/PreferenceService.h"
#include "engine/services/WallClockService.h"
#include "game/run/RunLink.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"

namespace game {

namespace {
// The frame pattern of steady frames repeats every three frames (1/60 s in whole microseconds).
constexpr std::uint64_t kFramePattern = 3;
}  // namespace

RunService::RunService(engine::Engine& engine) : engine_(engine) {}

// Frames count from the wake: with wakeFrame_ at 100, a clock count of 101 gives frame 0 and 102
// gives frame 1.
std::int64_t RunService::FrameNow() const {
    // Inside a frame the clock has already counted it.
    return static_cast<std::int64_t>(engine_.Time().FrameCount()) - 1 - wakeFrame_;
}

void RunService::PlaySceneWoke() {
    if (watched_) return;  // a watched run is not kept again
    // Observers of an earlier visit go first; left in place, they would record each input a second
    // time.
    StopObserving();
    Run run;  // whose it is, is asked only when it is shared (the tag is then made and kept)
    run.seed = engine_.Rng().SeedValue();
    // The seed alone would restart the sequence; the number of draws says how far into it this
    // visit begins.
    run.draws = engine_.Rng().Draws();
    run.times = engine_.Time().GetTimes();
    run.framePhase = static_cast<int>(engine_.Time().FrameCount() % kFramePattern);
    if (auto* physics = engine_.FindService<engine::PhysicsWorld>()) run.gravityY = physics->Gravity().y;
    run.hostCanQuit = engine_.Host().canQuit;
    run.manager = GameManager::Instance();
    run.record = SaveData::Instance;
    current_ = std::move(run);
    wakeFrame_ = static_cast<std::int64_t>(engine_.Time().FrameCount());
    overflowed_ = false;
    Observe();
}

void RunService::Observe() {
    auto& input = engine_.Service<engine::InputService>();
    engine::InputObserver observer;
    observer.pointer = [this](const engine::PointerEvent& event, engine::Vec2 world) {
        RunEvent e;
        e.kind = event.phase == engine::PointerPhase::Down   ? RunEventKind::Down
                 : event.phase == engine::PointerPhase::Move ? RunEventKind::Move
                                                             : RunEventKind::Up;
        e.id = event.id;
        e.world = world;
        Add(e);
    };
    observer.back = [this] { Add({0, RunEventKind::Back}); };
    observer.key = [this](engine::Key key, bool down) {
        RunEvent e;
        e.kind = down ? RunEventKind::KeyDown : RunEventKind::KeyUp;
        e.key = key;
        Add(e);
    };
    inputObserver_ = input.AddObserver(std::move(observer));
    engine_.Service<engine::AdService>().SetRunTapObserver([this](const engine::AdTap& tap) {
        RunEvent e;
        e.kind = tap.kind == engine::AdTapKind::Open     ? RunEventKind::AdOpen
                 : tap.kind == engine::AdTapKind::Banner ? RunEventKind::AdBanner
                                                         : RunEventKind::AdClose;
        e.banner = tap.bannerId;
        Add(e);
    });
}

void RunService::StopObserving() {
    // Zero stands for not observing. The ad observer is set and cleared together with the input
    // one, so this one number speaks for both.
    if (inputObserver_ == 0) return;
    if (auto* input = engine_.FindService<engine::InputService>()) input->RemoveObserver(inputObserver_);
    if (auto* ads = engine_.FindService<engine::AdService>()) ads->SetRunTapObserver({});
    inputObserver_ = 0;
}

void RunService::Add(RunEvent event) {
    // Once overflowed, the visit records nothing more until the next wake-up, since a run with a
    // gap in its input would replay differently. AttemptEnded then drops the last run instead of
    // keeping a partial one.
    if (!current_ || overflowed_) return;
    if (current_->events.size() >= kMaxRunEvents || FrameNow() > kMaxRunFrames) {
        // Longer than any run is read back: the visit's later attempts are not kept.
        overflowed_ = true;
        engine_.Logger().Warning(
            "Run: this visit's input is longer than a run holds; its attempts are not kept");
        return;
    }
    // Events are appended as they happen, so they stand in frame order, which the single forward
    // walk in OnInput relies on.
    event.frame = FrameNow();
    current_->events.push_back(event);
}

void RunService::AttemptStarted() {
    // Each new attempt of the visit moves the start on, while the events of earlier attempts stay
    // in the run: a replay has to go through them to reach the same state.
    if (current_) current_->startFrame = FrameNow();
}

void RunService::AttemptEnded(RunOutcome outcome) {
    const SaveData& save = SaveData::Instance;
    const RunEnd end{outcome, FrameNow(), save.Level, save.Coins, save.Energy};
    // For a watched run that starts at frame 900, a panel at frame 700 belongs to an earlier
    // attempt and is passed over; the first one from frame 900 on ends the watch.
    if (watched_) {
        // The visit's earlier attempts, played again on the way to the watched one.
        if (end.frame < watched_->startFrame || watchEnded_) return;
        EndWatch();
        if (end != watched_->end) {
            diverged_ = true;
            engine_.Logger().Warning("Run: the replay ended at frame " + std::to_string(end.frame) + " (" +
                                     RunOutcomeText(end) + "), the shared run at frame " +
                                     std::to_string(watched_->end.frame) + " (" +
                                     RunOutcomeText(watched_->end) + ")");
        } else {
            engine_.Logger().Info("Run: the replay ended as the shared run did (" + RunOutcomeText(end) +
                                  ")");
        }
        return;
    }
    if (!current_ || overflowed_) {
        lastRun_.reset();
        return;
    }
    ++attemptsEnded_;
    // Copied, not moved: the visit goes on after the panel, and a further attempt extends the same
    // list of events.
    Run run = *current_;  // its START is the last one before this panel
    run.end = end;
    lastRun_ = std::move(run);
    // The old link belongs to the run just replaced.
    lastLink_.clear();
}

std::string RunService::PlayerTag() {
    auto* prefs = engine_.FindService<engine::PreferenceService>();
    if (!prefs) prefs = &engine_.Service<engine::PreferenceService>();
    std::string tag = prefs->Store().GetString(kPlayerTagKey);
    const bool good =
        !tag.empty() && tag.size() <= 8 && tag.find_first_not_of("0123456789ABCDEF") == std::string::npos;
    if (good) return tag;
    // Not from the game's random generator: drawing from it would change the game.
    const std::int64_t now = engine_.Service<engine::WallClockService>().NowTicks();
    tag = engine::Sha256Hex(std::to_string(now) + engine_.Data().Path()).substr(0, 4);
    // The check above accepts only upper-case digits; a tag stored with lower-case letters would
    // fail it, and the next call would make a different one.
    for (char& c : tag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    prefs->Store().SetString(kPlayerTagKey, tag);
    prefs->Store().Save();
    return tag;
}

std::string RunService::Share() {
    if (!lastRun_) {
        engine_.Logger().Warning("Run: no attempt to share");
        return "NOTHING YET";
    }
    std::string error;
    // The tag is kept in the run, so sharing the same attempt again does not ask for it anew.
    if (lastRun_->player.empty()) lastRun_->player = PlayerTag();
    std::string link = MakeRunLink(*lastRun_, linkBase_, &error);
    if (link.empty()) {
        engine_.Logger().Warning("Run: this run cannot be made a link: " + error);
        return "TOO LONG";
    }
    lastLink_ = std::move(link);
    engine_.Logger().Info("Run: link made (" + std::to_string(lastLink_.size()) + " characters)");
    return shareHandler_ ? shareHandler_(lastLink_) : "LINK READY";
}

void RunService::EndWatch() {
    // watched_ stays set, so the run can still be shown and PlaySceneWoke still starts no
    // recording; only the skip and the hold on the ads end here.
    watchEnded_ = true;
    skipping_ = false;
    // What follows is no part of the run: an ad still up can be closed by the watcher.
    engine_.Service<engine::AdService>().SetWatching(false);
}

void RunService::Watch(Run run) {
    watched_ = std::move(run);
    nextEvent_ = 0;
    frame_ = 0;
    watchEnded_ = diverged_ = skipping_ = playYourself_ = false;
    // PlaySceneWoke returns early for a watched run, so the frame origin is set here. If frames
    // passed between this call and the scene's wake-up, the events would arrive late by as many.
    wakeFrame_ = static_cast<std::int64_t>(engine_.Time().FrameCount());
    engine_.Service<engine::InputService>().SetWatching(true);
    engine_.Service<engine::AdService>().SetWatching(true);
}

bool RunService::CatchingUp() const {
    if (!watched_ || watchEnded_) return false;
    // The question is about the next frame. With START at frame 900 the lead begins at 840: frame_
    // 838 still catches up, 839 does not, so frame 840 is the first at normal pace. A start within
    // the first 60 frames leaves nothing to catch up.
    return skipping_ || frame_ + 1 < watched_->startFrame - kLeadFrames;
}

void RunService::OnInput() {
    if (!watched_) return;
    frame_ = FrameNow();
    // Events of one frame are fed together in their recorded order; the comparison with <= also
    // takes in those stamped before the first frame seen here.
    const std::vector<RunEvent>& events = watched_->events;
    while (nextEvent_ < events.size() && events[nextEvent_].frame <= frame_) Feed(events[nextEvent_++]);
    // The end frame itself is still allowed, because its panel may show after the input of that
    // frame: with an end at 1500, the replay is given up at 1501.
    if (!watchEnded_ && frame_ > watched_->end.frame) {
        EndWatch();
        diverged_ = true;
        engine_.Logger().Warning("Run: the replay passed the shared run's end (frame " +
                                 std::to_string(watched_->end.frame) + ") without its panel");
    }
}

void RunService::Feed(const RunEvent& event) {
    auto& input = engine_.Service<engine::InputService>();
    const engine::Vec2 screen = input.ScreenSize();
    switch (event.kind) {
        case RunEventKind::Down:
            input.QueueReplayed({engine::PointerPhase::Down, event.id, event.world, true, screen});
            break;
        case RunEventKind::Move:
            input.QueueReplayed({engine::PointerPhase::Move, event.id, event.world, true, screen});
            break;
        case RunEventKind::Up:
            input.QueueReplayed({engine::PointerPhase::Up, event.id, event.world, true, screen});
            break;
        case RunEventKind::Back:
            input.ReplayedBackKey();
            break;
        case RunEventKind::KeyDown:
            input.ReplayedKey(event.key, true);
            break;
        case RunEventKind::KeyUp:
            input.ReplayedKey(event.key, false);
            break;
        case RunEventKind::AdClose:
            engine_.Service<engine::AdService>().QueueReplayedTap({engine::AdTapKind::Close});
            break;
        case RunEventKind::AdOpen:
            engine_.Service<engine::AdService>().QueueReplayedTap({engine::AdTapKind::Open});
            break;
        case RunEventKind::AdBanner:
            engine_.Service<engine::AdService>().QueueReplayedTap({engine::AdTapKind::Banner, event.banner});
            break;
    }
}

}  // namespace game
