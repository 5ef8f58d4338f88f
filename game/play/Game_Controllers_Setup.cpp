// Level set-up and start: the wake-up, the scene start, the start control, the count-in and
// the heads-up texts.

#include <string>

#include "engine/core/Engine.h"
#include "engine/data/Format.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/play/CountInCue.h"
#include "game/play/Game_Controllers.h"
#include "game/run/RunService.h"
#include "game/state/GameManager.h"
#include "game/state/LevelRules.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "game/util/ObjectMoves.h"

namespace game {

engine::Ref<Game_Controllers> Game_Controllers::instance;

namespace {

// The world position of drop point a, if the scene has it.
bool DropPoint(const std::vector<engine::ObjectRef>& points, int a, engine::Vec3& out) {
    if (a < 0 || static_cast<std::size_t>(a) >= points.size()) return false;
    engine::GameObject* point = points[static_cast<std::size_t>(a)].Get();
    if (!point) return false;
    out = point->transform().Position();
    return true;
}

}  // namespace

void Game_Controllers::Awake() {
    // The play scene always starts from the file, whatever the front end left in memory.
    SaveData::Instance = SaveData();
    SaveLoad::LoadProgress();
    SaveLoad::SaveProgress();
    // The run of this visit starts here, before the first draw, from what the scene read.
    if (auto* runs = GetEngine().FindService<RunService>()) runs->PlaySceneWoke();

    GameManager& gm = GameManager::Instance();
    const int level = SaveData::Instance.Level;
    for (int i = 0; i < level - 1; ++i) {
        int a = Rng().Range(0, 8);
        // One second draw only: the new value is not compared again.
        if (i >= 1 && a == gm.prev) a = Rng().Range(0, 8);
        gm.prev = a;
        engine::Vec3 at;
        if (engine::GameObject* b = ball.Get(); b && DropPoint(StoneSpawn, a, at))
            b->transform().SetPosition(at);
        InstantiatedBalls.push_back(ball);
    }

    if (level >= 16) {
        SetActive(SmallBall, true);
        for (int i = 0; i < SaveData::Instance.SmallBallCount - 1; ++i) {
            StartSequence("wait");
            const int a = Rng().Range(0, 8);
            engine::Vec3 at;
            if (engine::GameObject* small = SmallBall.Get(); small && DropPoint(StoneSpawn, a, at))
                small->transform().SetPosition(at);
        }
    }
}

void Game_Controllers::Start() {
    if (!instance) instance = this;

    OpenAttempt();

    const SaveData& save = SaveData::Instance;
    SetText(HookRepairText, std::to_string(save.HookRepairCoins));
    SetText(FreezeText, std::to_string(save.FreezeCoins));
    SetText(NetCollectorText, std::to_string(save.NetCollectorCoins));
    SetText(DeaccelerationText, std::to_string(save.DeaccelerationCoins));
    SetText(GunText, std::to_string(save.GunCoins));
    SetText(ExtinguisherCoins, std::to_string(save.FireBallCoins));
    priceLabels_.clear();
    const std::pair<const engine::Ref<engine::Text>*, const int*> prices[] = {
        {&FreezeText, &save.FreezeCoins},
        {&DeaccelerationText, &save.DeaccelerationCoins},
        {&NetCollectorText, &save.NetCollectorCoins},
        {&GunText, &save.GunCoins},
        {&HookRepairText, &save.HookRepairCoins},
        {&ExtinguisherCoins, &save.FireBallCoins}};
    for (const auto& [label, price] : prices)
        if (engine::Text* t = label->Get()) priceLabels_.push_back({*label, t->color, price});

    SetActive(StartGame, true);
    SetText(LevelUpText, std::to_string(save.Level));

    const int r = Rng().Range(3, 4);
    BalltoCatch = CatchTarget(save.Level);
    TotalBalls = save.Level + r;
    BallsToMiss = TotalBalls - BalltoCatch;

    // Nothing moves and the level step does not run until the count-in.
    Time().timeScale = 0;

    SetText(BallCounterText, std::to_string(BalltoCatch) + " OUT OF " + std::to_string(TotalBalls));
    // The heads-up row is right from the first drawn frame, not from the count-in's first step.
    ShowHeadsUp();
}

void Game_Controllers::BallCounterDelay() {
    // The balls wait parked through the count-in: nothing is bought until they are let go.
    outOfPlay_ = true;
    if (auto* runs = GetEngine().FindService<RunService>()) runs->AttemptStarted();
    StartSequence("GameStartWait");
    SetActive(StartGame, false);
    if (CountInCue* cue = CountIn.Get()) cue->Begin(kCountInSeconds);
}

engine::Sequence Game_Controllers::GameStartWait() {
    Time().timeScale = 1;
    co_await engine::WaitSeconds(kCountInSeconds);

    for (std::size_t i = 0; i < 4 && i < tools.size(); ++i)
        if (engine::GameObject* tool = tools[i].Get())
            if (auto* button = tool->GetComponent<engine::Button>()) button->enabled = true;

    SetKinematic(ball, false);
    // Shown from level 16 but falling only from 17: until then it waits above the view with its
    // collider off, so that a ball re-entering over it cannot come to rest on it out of sight.
    const bool smallFalls = SaveData::Instance.Level >= 17;
    SetColliderEnabled<engine::SphereCollider>(SmallBall, smallFalls);
    if (smallFalls) SetKinematic(SmallBall, false);
    outOfPlay_ = false;
}

void Game_Controllers::AllTextShow() {
    const SaveData& save = SaveData::Instance;
    SetText(EnergyTxt, std::to_string(save.Energy));
    SetText(levelup, std::to_string(save.Level));
    SetText(coins, std::to_string(save.Coins));
    SetText(freezePercent, engine::FormatFloat(save.FreezeTime) + "%");
    SetText(deaccPercent, engine::FormatFloat(save.DeaccelerationTime) + "%");
    SetText(netPercent, engine::FormatFloat(save.NetCollectorTime) + "%");
}

engine::Sequence Game_Controllers::wait() {
    co_await engine::WaitSeconds(10);
}

engine::Sequence Game_Controllers::CreateSequence(std::string_view name) {
    if (name == "GameStartWait") return GameStartWait();
    if (name == "wait") return wait();
    if (name == "LevelDelay") return LevelDelay();
    if (name == "BallSlowerWork") return BallSlowerWork();
    if (name == "FreezeDelay") return FreezeDelay();
    if (name == "DeaccelerateDelay") return DeaccelerateDelay();
    if (name == "NetEnd") return NetEnd();
    if (name == "WarningDelay") return WarningDelay();
    return TriggerSequence(name);
}

}  // namespace game
