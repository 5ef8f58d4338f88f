/*
 * Start reads the stored catch flag, begins the pulse if the lesson is still needed, then calls
 * Update so the cue is right from the outset. Each Update polls the ball counter, sets learned_
 * for good at the first catch, and works out the cue's visibility afresh from the current state.
 */
#include "game/play/HoldCue.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/PreferenceService.h"
#include "engine/tween/TweenService.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"

namespace game {

void HoldCue::Start() {
    learned_ = GetEngine().Service<engine::PreferenceService>().Store().GetInt(kCaughtKey, 0) == 1;
    if (engine::GameObject* cue = Cue.Get(); cue && !learned_) {
        // The pulse runs on while the cue is hidden, so it is in step whenever it shows.
        engine::TweenOptions pulse;
        pulse.axes = engine::TweenAxis::XY;
        pulse.loop = engine::TweenLoop::PingPong;
        GetEngine().Service<engine::TweenService>().ScaleTo(*cue, {kPulseScale, kPulseScale, 1},
                                                            kPulseSeconds, std::move(pulse));
    }
    Update();
}

void HoldCue::Update() {
    engine::GameObject* cue = Cue.Get();
    const GameManager& manager = GameManager::Instance();
    // Comes before the cue check, so a catch is stored even where no cue is set; learned_ then
    // keeps the store from being written every frame.
    if (!learned_ && manager.BallCounter > 0) {
        learned_ = true;
        GetEngine().Service<engine::PreferenceService>().Store().SetInt(kCaughtKey, 1);
        Logger().Info("First catch");
    }
    if (!cue) return;
    const Game_Controllers* controller = Game_Controllers::instance.Get();
    const engine::GameObject* held = Held.Get();
    // An x scale above 0.5 counts as held.
    const bool holding = held && held->transform().localScale.x > 0.5f;
    const bool show = !learned_ && SaveData::Instance.Level == 1 && controller && controller->InPlay() &&
                      !manager.UseGun && !holding;
    if (cue->ActiveSelf() != show) cue->SetActive(show);
}

}  // namespace game
