// The level-counter triggers (the last step of the level step) and the sequences they start:
// the hazard waves, the side winds, the ball slower's slide, the special ball and the
// background.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "game/util/ObjectMoves.h"

namespace game {

namespace {

constexpr int kSlowerAt = 12;
constexpr int kStonesAt = 5;
constexpr int kRightWindAt = 15;
constexpr int kLeftWindAt = 20;
constexpr int kFireBallsAt = 8;
constexpr int kSawBallsAt = 3;
constexpr int kSpecialAt = 3;
constexpr int kBackgrounds = 5;
constexpr double kWindSeconds = 10;
constexpr double kBetweenCopies = 0.2;
constexpr double kWarningSeconds = 2;

}  // namespace

// What tells the three waves apart; the algorithm is one.
struct Game_Controllers::WaveKind {
    engine::ObjectRef Game_Controllers::*templ;
    std::vector<engine::ObjectRef> Game_Controllers::*pool;
    const char* warning;
    double firstWait;
    int fewest;
    int most;
    // Fire and saw balls skip drop point 0: their index moves on before each copy.
    bool skipsFirstPoint;
};

namespace {

constexpr Game_Controllers::WaveKind kStoneWave{
    &Game_Controllers::stone, &Game_Controllers::StonesPool, "SAVE HOOK FROM STONES", 0.65, 3, 5, false};
constexpr Game_Controllers::WaveKind kFireBallWave{
    &Game_Controllers::FireBall, &Game_Controllers::FireBallPool, "SAVE HOOK FROM FIREBALL", 0.5, 2, 5, true};
constexpr Game_Controllers::WaveKind kSawBallWave{&Game_Controllers::SawBall,
                                                  &Game_Controllers::SawBallPool,
                                                  "SAVE HOOK FROM SAWFISHBALL",
                                                  0.5,
                                                  3,
                                                  5,
                                                  true};

}  // namespace

// Each row fires once its counter is at or above its value: a completion that lands while a
// counter sits at its value, followed by leaving the scene, would otherwise carry it past the
// value for good.
void Game_Controllers::LevelCounterTriggers() {
    SaveData& save = SaveData::Instance;
    GameManager& gm = GameManager::Instance();

    if (save.SlowCounter >= kSlowerAt) {
        save.SlowCounter = 0;  // saved with the next save
        if (engine::GameObject* slower = BallSlower.Get()) {
            slower->SetActive(true);
            engine::TweenOptions slide;
            slide.axes = engine::TweenAxis::X;
            slide.ease = "easeInElastic";
            slide.isLocal = true;
            slide.oncomplete = "BallSlowerWork";
            slide.oncompletetarget = engine::ObjectRef(&gameObject());
            GetEngine().Service<engine::TweenService>().MoveTo(*slower, {-26, 0, 0}, 1.0f, std::move(slide));
        }
    }
    if (save.LevelCount >= kStonesAt) {
        save.LevelCount = 0;
        SaveLoad::SaveProgress();
        StartSequence(HazardFall(kStoneWave), "StonesFall");
    }
    // One sequence per side: it hides the wind and resets the counter when it ends.
    if (save.RightWind >= kRightWindAt && !rightWindBlowing_) {
        rightWindBlowing_ = true;
        SetActive(WindR, true);
        StartSequence(WindStart(true), "RightWindStart");
    }
    if (save.LeftWind >= kLeftWindAt && !leftWindBlowing_) {
        leftWindBlowing_ = true;
        SetActive(WindL, true);
        StartSequence(WindStart(false), "LeftWindStart");
    }
    if (save.FireBallCount >= kFireBallsAt) {
        save.FireBallCount = 0;
        SaveLoad::SaveProgress();
        StartSequence(HazardFall(kFireBallWave), "FireBallFall");
    }
    if (save.SawFishCount >= kSawBallsAt) {
        save.SawFishCount = 0;
        SaveLoad::SaveProgress();
        StartSequence(HazardFall(kSawBallWave), "SawBallFall");
    }
    if (save.SpecialCount >= kSpecialAt) {
        save.SpecialCount = 0;  // saved with the next save
        gm.SpecialballCount = true;
        if (gm.RandomBgValue < 0 || gm.RandomBgValue >= kBackgrounds) gm.RandomBgValue = 0;
        const auto picture = static_cast<std::size_t>(gm.RandomBgValue);
        if (picture < RandomBg.size()) {
            if (engine::Image* bg = Bg.Get()) bg->sprite = RandomBg[picture];
        } else {
            Logger().Warning("No background picture " + std::to_string(picture) + " in the scene");
        }
        gm.RandomBgValue += 1;
        if (gm.RandomBgValue == kBackgrounds) gm.RandomBgValue = 0;
    }
}

engine::Sequence Game_Controllers::TriggerSequence(std::string_view name) {
    if (name == "StonesFall") return HazardFall(kStoneWave);
    if (name == "FireBallFall") return HazardFall(kFireBallWave);
    if (name == "SawBallFall") return HazardFall(kSawBallWave);
    if (name == "HookWarningDelay") return HookWarningDelay();
    return {};
}

engine::Sequence Game_Controllers::HazardFall(WaveKind kind) {
    std::size_t j = 0;
    ShowHookBanner(kind.warning, HookWarningTone);
    SetActive(this->*kind.templ, true);
    co_await engine::WaitSeconds(kind.firstWait);

    const int n = Rng().Range(kind.fewest, kind.most);
    for (int i = 0; i < n; ++i) {
        if (kind.skipsFirstPoint) ++j;
        engine::GameObject* original = (this->*kind.templ).Get();
        engine::GameObject* copy = original ? &GetEngine().Objects().Instantiate(*original) : nullptr;
        if (copy) (this->*kind.pool).push_back(engine::ObjectRef(copy));
        // The copy just made, not an entry by index: the game-over steps empty the list and the
        // sink takes entries out of it while the wave runs.
        if (j < StoneSpawn.size()) {
            engine::GameObject* point = StoneSpawn[j].Get();
            if (copy && point) {
                if (auto* sphere = copy->GetComponent<engine::SphereCollider>()) sphere->SetEnabled(true);
                copy->transform().localPosition = point->transform().localPosition;
                if (auto* body = copy->GetComponent<engine::RigidBody>()) body->SetKinematic(false);
            }
            if (!kind.skipsFirstPoint) ++j;
        }
        co_await engine::WaitSeconds(kBetweenCopies);
    }
    StartSequence("HookWarningDelay");
}

void Game_Controllers::ShowHookBanner(const std::string& line, const BannerTone& tone) {
    engine::GameObject* banner = HookWarning.Get();
    if (!banner) return;
    banner->SetActive(true);
    if (auto* text = banner->GetComponent<engine::Text>()) {
        text->text = line;
        text->color = tone.ink;
        text->look.decoration = tone.ribbon;
    }
}

engine::Sequence Game_Controllers::HookWarningDelay() {
    co_await engine::WaitSeconds(kWarningSeconds);
    SetActive(HookWarning, false);
}

engine::Sequence Game_Controllers::WindStart(bool right) {
    co_await engine::WaitSeconds(kWindSeconds);
    SaveData& save = SaveData::Instance;
    if (right) {
        SetActive(WindR, false);
        save.RightWind = 0;
        rightWindBlowing_ = false;
    } else {
        SetActive(WindL, false);
        save.LeftWind = 0;
        leftWindBlowing_ = false;
    }
    SaveLoad::SaveProgress();
}

}  // namespace game
