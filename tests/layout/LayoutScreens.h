#pragma once

// Every screen state a player (and the autoplay bot) meets, each reached from a fresh seeded
// session by pressing the game's own controls headless: the layout sweep checks them and the
// gallery draws them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/bot/TutorialPlayer.h"
#include "app/host/HeadlessRunner.h"
#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "engine/platform/WallClock.h"
#include "engine/ui/Button.h"
#include "game/frontend/ProgressPanel.h"
#include "game/frontend/SoundSwitch.h"
#include "game/run/Run.h"
#include "game/run/RunLink.h"
#include "game/run/RunService.h"
#include "game/state/GameManager.h"
#include "game/state/ProgressFile.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "scenes/GameSession.h"
#include "tests/layout/LayoutRules.h"

namespace layouttest {

// One session on its own folder with a wall clock that stands still, run in fixed steps.
class ScreenRun {
public:
    // 23 December 2026, noon: the energy countdown reads the same on every run.
    static constexpr std::int64_t kNoon = 639'020'736'000'000'000 + 12 * 3600 * engine::kTicksPerSecond;

    ScreenRun(const std::filesystem::path& folder, std::uint64_t seed) : seed_(seed) {
        session_ = std::make_unique<scenes::GameSession>(scenes::GameSession::Options{folder.string(), seed});
        session_->SetWallClock(std::make_shared<engine::ManualWallClock>(kNoon));
    }

    // A save with these changes, then the scene and a moment for its objects to start.
    bool Boot(const std::string& scene, const std::function<void(game::SaveData&)>& edit) {
        game::SaveData::Instance = game::SaveData();
        if (edit) edit(game::SaveData::Instance);
        game::SaveLoad::SaveProgress();
        if (!session_->Boot(scene)) return false;
        Frames(3);
        return true;
    }

    engine::Engine& Engine() { return session_->Engine(); }
    scenes::GameSession& Session() { return *session_; }
    game::GameManager& Manager() { return game::GameManager::Instance(); }
    game::SaveData& Save() { return game::SaveData::Instance; }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            if (tutorialBot_) tutorialBot_->BeforeFrame(Engine());
            Engine().RunFrame(host::FrameDeltaMicros(frame_++));
        }
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * host::kHeadlessFramesPerSecond + 0.5)); }

    // A finger's tap on a shown control's centre; false when it is not shown.
    bool Tap(const std::string& name) {
        engine::GameObject* control = Engine().Objects().Find(name);
        if (!control || !control->GetComponent<engine::Button>()) return false;
        const engine::Vec2 at = control->transform().Position().XY();
        auto& input = Engine().Service<engine::InputService>();
        input.PointerDownWorld(1, at);
        input.PointerUpWorld(1, at);
        Frames(1);
        return true;
    }
    // A full-screen ad takes all input; a player closes it once its close control shows.
    void CloseAds() {
        auto* ads = Engine().FindService<engine::AdService>();
        for (int i = 0; ads && i < 40; ++i) {
            if (ads->TapClose()) break;
            Seconds(0.25);
        }
        Frames(2);
    }
    // The attempt that just ended, watched as a shared run on a session of its own (the run
    // goes through its link, as a shared one does); false when no attempt has ended.
    bool WatchLastRun() {
        const std::optional<game::Run>& last = session_->Runs().LastRun();
        if (!last) return false;
        game::RunReadResult read = game::ReadRunLink(game::MakeRunLink(*last, "http://localhost:8080/"));
        if (!read.run) return false;
        watched_ = std::move(read.run);
        scenes::GameSession::Options options;
        options.watch = &*watched_;
        session_.reset();
        session_ = std::make_unique<scenes::GameSession>(options);
        if (!session_->Boot()) return false;
        frame_ = watched_->framePhase;
        Frames(3);
        return true;
    }
    game::RunService& Runs() { return session_->Runs(); }
    // From now on the tutorial bot plays the tutorial as a new player does.
    void FollowTheGuide() { tutorialBot_ = std::make_unique<host::TutorialPlayer>(seed_); }
    const host::TutorialPlayer* TutorialBot() const { return tutorialBot_.get(); }
    // Frames until the condition holds, at most `seconds`; false when it never did.
    bool Until(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * host::kHeadlessFramesPerSecond); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

private:
    std::uint64_t seed_;
    std::unique_ptr<scenes::GameSession> session_;
    std::unique_ptr<host::TutorialPlayer> tutorialBot_;
    std::optional<game::Run> watched_;
    std::int64_t frame_ = 0;
};

struct Screen {
    std::string name;
    std::string scene;
    std::function<void(game::SaveData&)> save;  // the record the run starts from
    std::function<bool(ScreenRun&)> open;       // brings the scene to the screen; false when it cannot
};

namespace detail {

inline bool StartLevel(ScreenRun& run, double seconds) {
    if (!run.Tap("StartButton")) return false;
    run.Seconds(seconds);
    return true;
}

inline void RichSave(game::SaveData& save) {
    save.Coins = 5000;
}

// A level in play, then a tool bought through its control.
inline Screen Tool(const char* name, const char* control, double seconds) {
    return {name, "GamePlay", RichSave, [control, seconds](ScreenRun& run) {
                return StartLevel(run, 2.0) && run.Tap(control) && (run.Seconds(seconds), true);
            }};
}

// The tutorial played by the bot until it has pressed `presses` guide controls, then `seconds` on.
inline Screen TutorialAt(std::string name, int presses, double seconds) {
    return {std::move(name), "Tutorial", {}, [presses, seconds](ScreenRun& run) {
                run.FollowTheGuide();
                if (!run.Until([&] { return run.TutorialBot()->GetStats().guidePresses >= presses; }, 90))
                    return false;
                run.Seconds(seconds);
                return true;
            }};
}

// The first level played with no input until it is lost, as the game plays it (a run of it
// replays the same).
inline bool LoseUntouched(ScreenRun& run) {
    if (!StartLevel(run, 0.5)) return false;
    auto over = [&run] {
        engine::GameObject* panel = run.Engine().Objects().Find("GameOverPanel");
        return panel && panel->ActiveInHierarchy();
    };
    return run.Until(over, 180);
}

// The sound turned off (as the M key does), and a moment for the chip that says so.
inline bool Muted(ScreenRun& run) {
    game::SoundSwitch::Toggle(run.Engine());
    run.Seconds(0.5);
    return true;
}

inline bool LoseTheLevel(ScreenRun& run) {
    if (!StartLevel(run, 2.0)) return false;
    run.Manager().BallMissed = run.Save().Level + 1;  // one miss too many
    run.Seconds(2.5);
    run.CloseAds();
    run.Seconds(1.5);
    return true;
}

}  // namespace detail

inline const std::vector<Screen>& Screens() {
    using detail::RichSave;
    using detail::StartLevel;
    static const std::vector<Screen> screens = [] {
        std::vector<Screen> s = {
            {"Menu", "MainMenu", {}, [](ScreenRun& run) { return run.Seconds(1), true; }},
            {"MenuExitDialogue",
             "MainMenu",
             {},
             [](ScreenRun& run) { return run.Tap("ExitButton") && (run.Seconds(1), true); }},
            {"MenuResetDialogue",
             "MainMenu",
             {},
             [](ScreenRun& run) { return run.Tap("ResetButton") && (run.Seconds(1), true); }},
            {"MenuProgressPanel",
             "MainMenu",
             {},
             [](ScreenRun& run) { return run.Tap("ProgressButton") && (run.Seconds(0.5), true); }},
            {"MenuProgressExported",
             "MainMenu",
             {},
             [](ScreenRun& run) {
                 if (!run.Tap("ProgressButton") || !run.Tap("ProgressExportButton")) return false;
                 run.Session().ReportProgress("Saved hookfall-progress.txt. Link copied.");
                 return run.Seconds(0.5), true;
             }},
            {"MenuProgressCompare", "MainMenu", [](game::SaveData& save) { save.Level = 30; },
             [](ScreenRun& run) {
                 game::Progress incoming = game::ProgressPanel::CurrentProgress(run.Engine());
                 incoming.record.Level = 12;
                 incoming.record.Coins = 40;
                 incoming.hooks = {"SteelHook"};
                 run.Session().OfferProgress(game::ProgressFile::Write(incoming), false);
                 return run.Seconds(0.5), true;
             }},
            {"MenuProgressRefused",
             "MainMenu",
             {},
             [](ScreenRun& run) {
                 run.Session().OfferProgress("https://example.org/#progress=AQUA-v9oZWxs", true);
                 return run.Seconds(0.5), true;
             }},
            {"MenuEnergyAdded", "MainMenu", [](game::SaveData& save) { save.Energy = 2; },
             [](ScreenRun& run) { return run.Tap("Pack1Button") && (run.Seconds(0.5), true); }},
            {"MenuNotEnoughCoins", "MainMenu",
             [](game::SaveData& save) {
                 save.Energy = 2;
                 save.Coins = 0;
             },
             [](ScreenRun& run) { return run.Tap("Pack1Button") && (run.Seconds(0.5), true); }},
            {"MenuNoEnergy", "MainMenu", [](game::SaveData& save) { save.Energy = 0; },
             [](ScreenRun& run) { return run.Seconds(1), true; }},
            {"MenuTutorialOffer",
             "MainMenu",
             {},
             [](ScreenRun& run) { return run.Tap("PlayButton") && (run.Seconds(0.5), true); }},
            {"MenuOutOfEnergy", "MainMenu", [](game::SaveData& save) { save.Energy = 0; },
             [](ScreenRun& run) { return run.Tap("PlayButton") && (run.Seconds(0.5), true); }},
            {"MenuMuted", "MainMenu", {}, detail::Muted},
            {"Shop", "PlayerSelection", {}, [](ScreenRun& run) { return run.Seconds(1), true; }},
            {"ShopLockedHook",
             "PlayerSelection",
             {},
             [](ScreenRun& run) { return run.Tap("NextButton") && (run.Seconds(1), true); }},
            {"ShopBuyable", "PlayerSelection", [](game::SaveData& save) { save.Coins = 600; },
             [](ScreenRun& run) { return run.Tap("NextButton") && (run.Seconds(1), true); }},
            {"ShopLoading",
             "PlayerSelection",
             {},
             [](ScreenRun& run) { return run.Tap("SelectionPlayButton") && (run.Seconds(1), true); }},
            {"ShopOutOfEnergy", "PlayerSelection", [](game::SaveData& save) { save.Energy = 0; },
             [](ScreenRun& run) { return run.Tap("SelectionPlayButton") && (run.Seconds(0.5), true); }},
            {"PlayLevelStart", "GamePlay", {}, [](ScreenRun& run) { return run.Seconds(1), true; }},
            {"PlayCountIn", "GamePlay", {}, [](ScreenRun& run) { return StartLevel(run, 0.4); }},
            {"PlayCountInGo", "GamePlay", {}, [](ScreenRun& run) { return StartLevel(run, 1.4); }},
            {"InPlay", "GamePlay", {}, [](ScreenRun& run) { return StartLevel(run, 3.0); }},
            {"InPlayMuted",
             "GamePlay",
             {},
             [](ScreenRun& run) { return StartLevel(run, 3.0) && detail::Muted(run); }},
            {"InPlaySoundBackOn",
             "GamePlay",
             {},
             [](ScreenRun& run) {
                 return StartLevel(run, 2.0) && detail::Muted(run) &&
                        (game::SoundSwitch::Toggle(run.Engine()), true) && (run.Seconds(0.5), true);
             }},
            detail::Tool("PlayFreeze", "FreezeButton", 1.0),
            detail::Tool("PlaySlow", "DeaccelerateButton", 1.0),
            detail::Tool("PlayNet", "NetButton", 2.0),
            detail::Tool("PlayNetHoldingBalls", "NetButton", 5.0),
            detail::Tool("PlayGun", "GunButton", 1.5),
            detail::Tool("PlayShower", "ExtinguisherButton", 0.5),
            {"PlayNotEnoughCoins", "GamePlay", [](game::SaveData& save) { save.Coins = 0; },
             [](ScreenRun& run) {
                 return StartLevel(run, 2.0) && run.Tap("FreezeButton") && (run.Seconds(0.3), true);
             }},
            {"PlayToolPause", "GamePlay", RichSave,
             [](ScreenRun& run) {
                 return StartLevel(run, 2.0) && run.Tap("ToolPauseButton") && (run.Seconds(0.5), true);
             }},
            {"PlayHookDamaged", "GamePlay",
             [](game::SaveData& save) {
                 save.Coins = 500;
                 save.Health = 0.6f;
                 save.Hookhealth = 1;
                 save.Size = 0.6f;
             },
             [](ScreenRun& run) { return StartLevel(run, 2.0); }},
            {"PlayHookRepaired", "GamePlay",
             [](game::SaveData& save) {
                 save.Coins = 500;
                 save.Health = 0.6f;
                 save.Hookhealth = 1;
                 save.Size = 0.6f;
             },
             [](ScreenRun& run) {
                 return StartLevel(run, 2.0) && run.Tap("HookRepairBtn") && (run.Seconds(0.5), true);
             }},
            {"PlayLevelComplete",
             "GamePlay",
             {},
             [](ScreenRun& run) {
                 if (!StartLevel(run, 2.0)) return false;
                 run.Manager().BallCounter = run.Save().Level + 2;  // the level's last catch
                 run.Seconds(2.0);
                 run.CloseAds();
                 return true;
             }},
            {"PlayGameOver", "GamePlay", {}, detail::LoseTheLevel},
            {"PlayGameOverNoEnergy", "GamePlay", [](game::SaveData& save) { save.Energy = 1; },
             detail::LoseTheLevel},
            {"PlayGameOverShared",
             "GamePlay",
             {},
             [](ScreenRun& run) {
                 return detail::LoseTheLevel(run) && run.Tap("ShareButton") && (run.Seconds(0.5), true);
             }},
            {"WatchedRun",
             "GamePlay",
             {},
             [](ScreenRun& run) {
                 return detail::LoseUntouched(run) && run.WatchLastRun() && (run.Seconds(3), true);
             }},
            {"WatchedRunEnded",
             "GamePlay",
             {},
             [](ScreenRun& run) {
                 return detail::LoseUntouched(run) && run.WatchLastRun() &&
                        run.Until([&run] { return run.Runs().WatchEnded(); }, 180) && (run.Seconds(1), true);
             }},
            {"TutorialStart", "Tutorial", {}, [](ScreenRun& run) { return run.Seconds(1), true; }},
        };
        // Each guide step as its caption shows, and while its tool acts once its note has gone (the
        // hook step has no tool of its own: while its banner shows).
        const double acting[] = {5.5, 5.5, 5.5, 5.5, 2.5};
        for (int step = 1; step <= 5; ++step) {
            // The bot taps up to a second after it decides and the note slides in over one more:
            // the caption is looked at once the note has come to rest.
            s.push_back(detail::TutorialAt("TutorialStep" + std::to_string(step) + "Caption", step, 2.2));
            s.push_back(
                detail::TutorialAt("TutorialStep" + std::to_string(step) + "Acting", step, acting[step - 1]));
        }
        s.push_back(detail::TutorialAt("TutorialGuideDone", 5, 4.2));  // done, before the bot skips
        return s;
    }();
    return screens;
}

// The values each notice speaks of, on any screen that has them.
inline const std::vector<NoticeRule>& Notices() {
    static const std::vector<NoticeRule> notices = {
        {"EnergyPanel", {"EnergyText", "TimerText", "PlayButton", "CoinsText", "SelectionPlayButton"}},
        {"SorryNotice", {"CoinsText", "Pack1Button", "Pack3Button", "Pack5Button"}},
        {"CongratsNotice", {"EnergyText", "CoinsText"}},
        {"Warning", {"CoinsText", "FreezeButton", "DeaccelerateButton", "NetButton", "GunButton"}},
        {"HookWarning", {"HealthBar", "HookRepairBtn"}},
    };
    return notices;
}

}  // namespace layouttest
