// The level loop: the level step at every physics step, the level-complete panel and the
// hand-over to the next level.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/field/ParkingPlaces.h"
#include "game/field/Sounds.h"
#include "game/frontend/AdManager.h"
#include "game/play/Game_Controllers.h"
#include "game/run/RunService.h"

#include <algorithm>
#include "game/state/GameManager.h"
#include "game/state/LevelRules.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"
#include "game/util/ObjectMoves.h"

namespace game {

namespace {

// The world position of preset i, if the scene has it.
engine::GameObject* Preset(const std::vector<engine::ObjectRef>& presets, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= presets.size()) return nullptr;
    return presets[static_cast<std::size_t>(i)].Get();
}

}  // namespace

void Game_Controllers::FixedUpdate() {
    LevelStep();
}

void Game_Controllers::LevelStep() {
    SaveData& save = SaveData::Instance;
    GameManager& gm = GameManager::Instance();

    // The level as it stood when the step began, even after a completion raises it.
    const int L = save.Level;
    const int target = CatchTarget(L);

    ShowHeadsUp();

    // The armed special ball joins halfway through the level.
    if (gm.BallCounter == target / 2 && gm.SpecialballCount) {
        gm.SpecialballCount = false;
        if (engine::GameObject* special = SpecialBall.Get()) {
            special->SetActive(true);
            SetKinematic(SpecialBall, false);
            SetColliderEnabled<engine::SphereCollider>(SpecialBall, true);
        }
    }

    // At or above the target: several catches can land between two steps (a full net), and a
    // count that stepped over the target must still complete the level. The loss too fires at
    // or above its limit.
    if (gm.BallCounter >= target)
        CompleteLevel(Completion::ByCatchCount);
    else if (gm.BallMissed >= MissLimit(L))
        LoseAttempt(Loss::ByMisses, Logger());

    LevelCounterTriggers();
}

void Game_Controllers::ShowPrices() {
    const int coinsNow = SaveData::Instance.Coins;
    for (const PriceLabel& label : priceLabels_)
        if (engine::Text* t = label.text.Get()) {
            t->color = label.colour;
            t->look.locked = coinsNow < *label.price;
        }
}

void Game_Controllers::ShowHeadsUp() {
    const int level = SaveData::Instance.Level;
    const int target = CatchTarget(level);
    const int caught = GameManager::Instance().BallCounter;
    SetText(BallShowTxt, std::to_string(caught) + "/" + std::to_string(target));
    const int missesLeft = std::max(0, MissLimit(level) - GameManager::Instance().BallMissed);
    SetText(MissesLeftTxt, std::to_string(missesLeft));
    if (engine::Slider* s = slider.Get())
        s->SetValue(static_cast<float>(caught) / static_cast<float>(target));
    AllTextShow();
}

void Game_Controllers::Update() {
    // The level step does not run while the game stands still (start, level-complete and
    // game-over panels), but what the row shows changes then too: energy spent by a loss,
    // coins and the level after a completion.
    ShowHeadsUp();
    ShowPrices();
    const bool inPlay = InPlay();
    if (wasInPlay_ && !inPlay) LetGoOfControls();
    wasInPlay_ = inPlay;
    // Pressed on a panel they would charge for nothing, so they show as disabled there.
    // A tool's control also shows as disabled while its own tool runs: pressed again, it
    // would be refused.
    for (std::size_t i = 0; i < tools.size(); ++i)
        if (engine::GameObject* c = tools[i].Get())
            if (auto* button = c->GetComponent<engine::Button>())
                button->interactable = inPlay && !ToolRunning(i);
    for (const engine::ObjectRef& control : playOnlyControls)
        if (engine::GameObject* c = control.Get())
            if (auto* button = c->GetComponent<engine::Button>()) button->interactable = inPlay;
    // The tool pause holds the field and gun mode takes the bars away: hook and push rest.
    const bool holdUsable = !(paused && paused->ActiveSelf()) && !GameManager::Instance().UseGun;
    if (holdUsable_ && !holdUsable) {
        HookCatcherUp();
        PushBarUp();
    }
    holdUsable_ = holdUsable;
    for (const engine::Ref<engine::Button>& control : HoldControls)
        if (engine::Button* button = control.Get()) button->interactable = holdUsable;
    DropLooseFrost();
}

bool Game_Controllers::InPlay() const {
    if (GameManager::Instance().Over || outOfPlay_ || Time().timeScale <= 0) return false;
    for (const engine::ObjectRef* panel : {&StartGame, &LevelUp, &GameOverPanel})
        if (const engine::GameObject* p = panel->Get(); p && p->ActiveSelf()) return false;
    return true;
}

void Game_Controllers::TakeOutOfNet(const engine::ObjectRef& held) {
    engine::GameObject* b = held.Get();
    const engine::Transform* holder = b ? b->transform().Parent() : nullptr;
    if (!holder || holder->Owner().tag != "net") return;
    b->transform().SetParent(nullptr, true);
    std::erase_if(NetBalls, [b](const engine::ObjectRef& inNet) { return inNet.Get() == b; });
}

void Game_Controllers::LetGoOfControls() {
    HookCatcherUp();
    PushBarUp();
    SetActive(paused, false);
    SetActive(UnpauseBtn, false);
}

engine::Sequence Game_Controllers::LevelDelay() {
    co_await engine::WaitSeconds(0.5);
    Sounds::PlayWinSound(Logger());
    SetActive(LevelUp, true);
    SetLocalScale(LevelUp, {1, 1, 1});
    SetLocalPosition(ball, BallParking);
    levelCompletePending_ = false;
    Time().timeScale = 0;
    if (auto* runs = GetEngine().FindService<RunService>()) runs->AttemptEnded(RunOutcome::Complete);
}

void Game_Controllers::NextLevel() {
    SetActive(LevelUp, false);

    GameManager& gm = GameManager::Instance();
    if (gm.SideBarValue == 3) gm.SideBarValue = 0;
    if (engine::GameObject* place = Preset(SideBarPosition, gm.SideBarValue); place && sidebar)
        sidebar->transform().SetPosition(place->transform().Position());
    if (engine::GameObject* place = Preset(PushBarPosition, gm.SideBarValue); place && pushbar)
        pushbar->transform().SetPosition(place->transform().Position());
    ++gm.SideBarValue;

    const int level = SaveData::Instance.Level;
    SetActive(StartGame, true);
    SetText(LevelUpText, std::to_string(level));

    const int r = Rng().Range(3, 4);
    SetText(BallCounterText, std::to_string(CatchTarget(level)) + " OUT OF " + std::to_string(level + r));

    // A ball still held (net or hook) is let go first: parked while held, it would sit at the
    // parking place in its holder's coordinates.
    SettleHookCatches();
    TakeOutOfNet(ball);
    SetLocalPosition(ball, BallParking);
    SetKinematic(ball, true);
    if (level >= 17) {
        TakeOutOfNet(SmallBall);
        SetLocalPosition(SmallBall, parking::kSmallBall);
        SetKinematic(SmallBall, true);
    }
}

}  // namespace game
