#include "scenes/GameSession.h"

#include <utility>

#include "engine/input/InputService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/WallClockService.h"
#include "game/frontend/AdManager.h"
#include "game/frontend/ProgressPanel.h"
#include "game/frontend/SoundSwitch.h"
#include "game/run/Run.h"
#include "game/run/RunService.h"
#include "game/state/GameManager.h"
#include "game/state/ProgressFile.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"

namespace scenes {

GameSession::GameSession(const Options& options)
    : engine_([&options] {
          engine::EngineOptions engine{options.dataFolder, options.seed, kAppName,
                                       game::AdManager::kRewardType, game::AdManager::kRewardAmount};
          engine.dataInMemory = options.watch != nullptr;
          return engine;
      }()) {
    if (options.freshProcessState || options.watch) {
        game::GameManager::ResetForTests();
        game::SaveData::Instance = game::SaveData();
        game::ProgressPanel::ResetExchange();
    }
    // Made before any scene asks for it; its place in a frame is set in engine/core/ServiceOrder.h.
    engine_.Service<engine::WallClockService>();
    engine_.Service<game::RunService>();
    game::SaveLoad::Use(&engine_.Data(), &engine_.Logger(), options.saving);
    // M mutes and unmutes in every scene. Where the speaker control shows, the key presses it
    // (it is bound to M); elsewhere the key reaches the game here, through the engine's input,
    // so a recording has it and its replay mutes at the same frame.
    engine_.Service<engine::InputService>().AddKeyListener([this](engine::Key key) {
        if (key == engine::Key::M) game::SoundSwitch::Toggle(engine_);
    });
    RegisterScenes(engine_);
    if (options.watch) PrepareWatch(*options.watch);
}

void GameSession::PrepareWatch(const game::Run& run) {
    watching_ = true;
    // Everything the play scene's wake-up read when the run was recorded, on this session's
    // own store: the watcher's progress, preferences and energy are never touched.
    game::GameManager::Instance() = run.manager;
    game::SaveData::Instance = run.record;
    game::SaveLoad::SaveProgress();
    engine_.Rng().SeedAt(run.seed, run.draws);
    engine_.Time().SetTimes(run.times);
    engine_.Service<engine::PhysicsWorld>().SetGravity({0, run.gravityY});
    engine_.Host().canQuit = run.hostCanQuit;
    engine_.Service<game::RunService>().Watch(run);
    engine_.Logger().Info("Run: watching " + run.player + "'s run (" + game::RunOutcomeText(run.end) + ")");
}

game::RunService& GameSession::Runs() {
    return engine_.Service<game::RunService>();
}

std::size_t GameSession::MaxProgressFileBytes() {
    return game::ProgressFile::kMaxBytes;
}

std::string GameSession::ProgressLinkFragment() {
    return std::string("#") + game::ProgressFile::kLinkKey + "=" + ProgressLinkValue();
}

void GameSession::SetShareHandler(std::function<std::string(const std::string& link)> handler) {
    Runs().SetShareHandler(std::move(handler));
}

void GameSession::SetRunLinkBase(std::string address) {
    Runs().SetLinkBase(std::move(address));
}

bool GameSession::PlayYourselfAsked() {
    return Runs().PlayYourselfAsked();
}

bool GameSession::WatchedRunCatchingUp() {
    return Runs().CatchingUp();
}

GameSession::~GameSession() {
    // The engine shuts down while the save store still points at its data and log; the pointers
    // are cleared before engine_ is destroyed, so they never dangle.
    engine_.Shutdown();
    game::SaveLoad::Use(nullptr, nullptr);
}

void GameSession::SetWallClock(std::shared_ptr<const engine::WallClock> clock) {
    engine_.Service<engine::WallClockService>().SetSource(std::move(clock));
}

bool GameSession::Boot(const std::string& scene) {
    // The player's sound choice of an earlier run, before any scene starts its music.
    game::SoundSwitch::ApplyStoredChoice(engine_);
    if (watching_) return engine_.Scenes().LoadImmediately(kPlaySceneIndex);
    if (scene.empty()) return engine_.Scenes().LoadImmediately(kSplashSceneIndex);
    auto index = engine_.Scenes().IndexOfNumberOrName(scene);
    if (!index) {
        engine_.Logger().Warning("Unknown scene " + scene);
        return false;
    }
    return engine_.Scenes().LoadImmediately(*index);
}

std::string GameSession::ProgressFileText() {
    return game::ProgressFile::Write(game::ProgressPanel::CurrentProgress(engine_));
}

std::string GameSession::ProgressLinkValue() {
    return game::ProgressFile::LinkValue(game::ProgressPanel::CurrentProgress(engine_));
}

void GameSession::OfferProgress(std::string content, bool isLink) {
    game::ProgressPanel::Offer(game::ProgressOffer{std::move(content), isLink});
}

bool GameSession::TakeProgressExportRequest() {
    return game::ProgressPanel::TakeExportRequest();
}

bool GameSession::TakeProgressImportRequest() {
    return game::ProgressPanel::TakeImportRequest();
}

void GameSession::ReportProgress(std::string line) {
    game::ProgressPanel::Report(std::move(line));
}

void GameSession::SetHostPicksFiles(bool picks) {
    game::ProgressPanel::SetHostPicksFiles(picks);
}

}  // namespace scenes
