// The attempt at a level: how it is won (the catch count, the special ball), lost (misses, a
// broken hook) and left. Everything that decides the outcome goes through here.

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "game/field/BallWork.h"
#include "game/field/Hook_Health.h"
#include "game/field/ParkingPlaces.h"
#include "game/frontend/AdManager.h"
#include "game/play/Game_Controllers.h"
#include "game/state/Energy.h"
#include "game/state/GameManager.h"
#include "game/state/LevelRules.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"
#include "game/state/Wallet.h"
#include "game/util/ObjectMoves.h"

namespace game {

namespace {

void ShowCoins(const engine::Ref<engine::Text>& coins) {
    SetText(coins, std::to_string(SaveData::Instance.Coins));
}

}  // namespace

void Game_Controllers::OpenAttempt() {
    // A loss left through the menu stays lost until the play scene opens again.
    GameManager& gm = GameManager::Instance();
    gm.Over = false;
    Logger().Info(std::string("Start Call Hua aur Game over =") + (gm.Over ? "True" : "False"));
}

bool Game_Controllers::AttemptLost() {
    return GameManager::Instance().Over;
}

bool Game_Controllers::AttemptDecided() {
    if (AttemptLost()) return true;
    const Game_Controllers* controller = instance.Get();
    return controller && controller->levelCompletePending_;
}

bool Game_Controllers::CountCatch() {
    if (AttemptDecided()) return false;
    GameManager::Instance().BallCounter += 1;
    return true;
}

bool Game_Controllers::CountMiss() {
    if (AttemptDecided()) return false;
    GameManager::Instance().BallMissed += 1;
    return true;
}

bool Game_Controllers::TakeHookCatch(engine::GameObject& caught) {
    if (!CountCatch()) return false;
    GameManager::Instance().BallCatch = true;
    seatedCatches_.push_back(engine::ObjectRef(&caught));
    return true;
}

bool Game_Controllers::HookCatch(engine::GameObject& caught) {
    if (Game_Controllers* controller = instance.Get()) return controller->TakeHookCatch(caught);
    if (!CountCatch()) return false;
    GameManager::Instance().BallCatch = true;
    return true;
}

void Game_Controllers::HookRelease(engine::GameObject* caught) {
    if (Game_Controllers* controller = instance.Get()) {
        if (caught) controller->ReleaseHookCatch(*caught);
        return;
    }
    // With no controller nothing owes the catch: the release pays it.
    GameManager::Instance().BallCatch = false;
    wallet::Earn(wallet::kCatchCoins);
}

bool Game_Controllers::ReleaseHookCatch(engine::GameObject& caught) {
    const auto owed =
        std::find_if(seatedCatches_.begin(), seatedCatches_.end(),
                     [&caught](const engine::ObjectRef& seated) { return seated.Get() == &caught; });
    if (owed == seatedCatches_.end()) return false;
    seatedCatches_.erase(owed);
    if (seatedCatches_.empty()) GameManager::Instance().BallCatch = false;
    wallet::Earn(wallet::kCatchCoins);
    ShowCoins(coins);
    return true;
}

void Game_Controllers::SettleHookCatches() {
    // The coins are committed now: the release they waited for would come after the panel,
    // the next count-in, or never (the scene is being left).
    const std::vector<engine::ObjectRef> seated = seatedCatches_;
    for (const engine::ObjectRef& ref : seated) {
        engine::GameObject* held = ref.Get();
        if (!held) continue;
        if (auto* work = held->GetComponent<BallWork>()) work->StopSequences("reset");
        held->transform().SetParent(nullptr, true);
        ReleaseHookCatch(*held);
    }
    seatedCatches_.clear();
    GameManager::Instance().BallCatch = false;
}

bool Game_Controllers::CompleteLevel(Completion how) {
    if (AttemptDecided()) return false;
    SaveData& save = SaveData::Instance;
    GameManager& gm = GameManager::Instance();
    const bool bySpecial = how == Completion::BySpecialBall;

    gm.LevelUp = true;
    if (bySpecial) Logger().Info("ide a raha ?");
    levelCompletePending_ = true;
    // Nothing is bought from the completion to the end of the next count-in.
    outOfPlay_ = true;
    gm.BallCounter = 0;
    // The next level starts with no misses, however it was completed.
    gm.BallMissed = 0;
    SetText(LevelCompleteText, std::to_string(save.Level));

    // The special ball's completion leaves the advertisement counter alone.
    if (!bySpecial) {
        if (adInt >= 3) {
            AdManager::ShowInterstitialIfAny(Logger());
            adInt = 0;
        } else {
            ++adInt;
        }
        Logger().Info("Level Up");
    }

    SettleHookCatches();
    EndRunningTools();
    PlayParticle(Particle);
    StartSequence("LevelDelay");
    if (save.Level == 17) SetActive(SmallBall, true);

    RaiseLevelCounters(save, /*raiseSpecialCount=*/!bySpecial);
    SaveLoad::SaveProgress();

    if (save.SideBarSize <= 1.2f) {
        // Grows from the bar's scale in this scene; the limit tests the saved value.
        engine::GameObject* bar = sidebar.Get();
        save.SideBarSize = (bar ? bar->transform().localScale.x : 0.0f) + size;
        SaveLoad::SaveProgress();
        const engine::Vec3 grown{save.SideBarSize, save.SideBarSize, 0};
        SetLocalScale(sidebar, grown);
        SetLocalScale(pushbar, grown);
    } else {
        Logger().Info("size limit end");
    }

    gm.LevelUp = false;
    if (bySpecial) Logger().Info("Level Up");
    TakeOutOfNet(ball);
    SetLocalPosition(ball, BallParking);
    return true;
}

bool Game_Controllers::LoseAttempt(Loss cause, engine::Log& log) {
    if (AttemptDecided()) return false;
    GameManager& gm = GameManager::Instance();
    if (cause == Loss::ByMisses) {
        const int limit = MissLimit(SaveData::Instance.Level);
        log.Info("Level Miss" + std::to_string(limit) + "Ball Missed" + std::to_string(gm.BallMissed));
    }
    // The lost attempt leaves nothing behind for the next one (whichever way it is reached:
    // retry, the menu, a closed game), and it stays lost until then.
    gm.ClearAttempt();
    gm.Over = true;
    if (Game_Controllers* controller = instance.Get()) controller->EndRunningTools();
    // Spent now, before any wait: leaving or closing the game before it stops must not make
    // the loss free.
    energy::Spend(LossCost(cause));
    if (cause == Loss::ByMisses) log.Info("Level Down");
    // The game-over steps belong to the hook; a scene without one still ends the level quietly.
    if (Hook_Health* hook = Hook_Health::instance.Get())
        hook->GameOver();
    else
        log.Warning("Level lost, but no hook has started in the scene: no game-over steps");
    return true;
}

int Game_Controllers::LossCost(Loss cause) {
    return cause == Loss::ByBrokenHook ? 2 : 1;
}

void Game_Controllers::LeaveAttempt(Leave how) {
    SettleHookCatches();
    EndRunningTools();
    GameManager& gm = GameManager::Instance();
    gm.ClearVisitModes();
    // Retry starts a fresh attempt, whatever the last one left. A level left for the menu while
    // it is still being played keeps its catches and misses for the next visit, so a trip
    // through the menu cannot undo a level about to be lost.
    if (how == Leave::ToRetry || gm.Over) gm.ClearAttempt();
}

}  // namespace game
