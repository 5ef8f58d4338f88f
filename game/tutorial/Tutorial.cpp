#include "game/tutorial/Tutorial.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "game/frontend/Scenes.h"
#include "game/frontend/TutorialOffer.h"
#include "game/state/Energy.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"

namespace game {

engine::Ref<Tutorial> Tutorial::instance;

namespace {

// One step: the flag that asks for it, the hand's local position and whether the balls go back to
// their start. The member pointer lets one loop test and clear different flags of the manager.
struct SignalRow {
    bool GameManager::*flag;
    engine::Vec3 hand;
    bool resetBalls;
};

// Rows 2 to 8 of the dispatch, in their order; the guide's own push-bar request comes first
// and the finish signal last. The tools' hand places are over the tutorial's tool row, which
// keeps play's order (FREEZE, SLOW, NET, GUN from the left).
constexpr SignalRow kRows[] = {
    {&GameManager::FreezeTutorial, {-2.03f, -4.75f, 100}, true},
    {&GameManager::NetTutorial, {0.68f, -4.75f, 100}, false},
    {&GameManager::DeaAccTutorial, {-0.68f, -4.75f, 100}, true},
    {&GameManager::GunUse, {2.03f, -4.75f, 100}, true},
    {&GameManager::UseGun, {0.25f, -2.69f, 100}, false},
    {&GameManager::HookUse, {-2.2f, -4.4f, 100}, true},
    {&GameManager::BallSize, {0, 0, 100}, true},
};
constexpr engine::Vec3 kPushbarHand{-2.25f, 0.72f, 100};

void Hold(const engine::ObjectRef& ref, engine::Vec3 place) {
    engine::GameObject* object = ref.Get();
    if (!object) return;
    object->transform().localPosition = place;
    if (auto* body = object->GetComponent<engine::RigidBody>()) body->SetKinematic(true);
}

}  // namespace

void Tutorial::Start() {
    if (!instance) instance = this;
    Pulse();
    // Nothing else unlocks the first step: every visit begins with it.
    BallFreezing();
}

void Tutorial::Update() {
    GameManager& manager = GameManager::Instance();
    if (Pushbar) {
        Pushbar = false;
        PointAt(kPushbarHand, false);
        ShowCaption(0);
    }
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const SignalRow& row = kRows[i];
        if (!(manager.*row.flag)) continue;
        manager.*row.flag = false;
        PointAt(row.hand, row.resetBalls);
        if (row.flag == &GameManager::BallSize && balltext) balltext->SetActive(true);
        ShowCaption(i + 1);
    }
    if (manager.finish) {
        manager.finish = false;
        Finish();
        // Once done, the line keeps saying so (and where play is) over the practice catches.
        if (!done_) ShowCaption(std::size(kRows) + 1);
    }
}

void Tutorial::PushTutorial() {
    Pushbar = true;
}

// Drops a waiting push bar request so that it cannot fire as well. The hand does not move here but
// in the Update that finds the flag.
void Tutorial::BallFreezing() {
    Pushbar = false;
    GameManager::Instance().FreezeTutorial = true;
    if (engine::Button* button = Freezebtn.Get()) Unlock(*button, true);
}

void Tutorial::Unlock(engine::Button& button, bool interactable) {
    button.interactable = interactable;
    button.key = interactable ? engine::Key::Return : engine::Key::None;
}

void Tutorial::skip() {
    tutorial_offer::Remember(GetEngine(),
                             done_ ? tutorial_offer::Answer::Finished : tutorial_offer::Answer::Skipped);
    // Play costs energy to lose; with none, the menu is the place to wait for the refill.
    const int scene = energy::CanPlay() ? kPlaySceneIndex : kMainMenuSceneIndex;
    GetEngine().Scenes().Load(scene);
}

void Tutorial::Done() {
    if (done_) return;
    done_ = true;
    // Finished says more than the offer taken that led here.
    tutorial_offer::Remember(GetEngine(), tutorial_offer::Answer::Finished, true);
    Logger().Info("Tutorial done");
    if (balltext) balltext->SetActive(false);
    if (engine::Text* caption = Caption.Get(); caption && !DoneCaption.empty()) {
        caption->text = DoneCaption;
        caption->Owner().SetActive(true);
    }
    if (engine::Text* label = SkipLabel.Get()) label->text = kPlayCaption;
}

// The balls are reset even when there is no hand to move.
void Tutorial::PointAt(engine::Vec3 local, bool resetBalls) {
    engine::GameObject* hand = Hand.Get();
    if (hand) {
        hand->SetActive(false);
        hand->transform().localPosition = local;
    }
    if (resetBalls) ResetBalls();
    if (hand) {
        hand->SetActive(true);
        Pulse();
    }
}

void Tutorial::Finish() {
    if (engine::GameObject* hand = Hand.Get()) hand->SetActive(false);
    ResetBalls();
    if (balltext) balltext->SetActive(false);
}

void Tutorial::ResetBalls() {
    Hold(ball, StartPlace(kBallStart));
    Hold(smallball, StartPlace(kSmallBallStart));
}

engine::Vec3 Tutorial::StartPlace(engine::Vec3 local) const {
    const engine::GameObject* frame = BallLayout.Get();
    return frame ? frame->transform().TransformPoint(local) : local;
}

void Tutorial::ShowCaption(std::size_t row) {
    engine::Text* caption = Caption.Get();
    if (!caption || row >= StepCaptions.size()) return;
    caption->text = StepCaptions[row];
    // An empty line leaves the place to the step's own hint.
    caption->Owner().SetActive(!caption->text.empty());
}

void Tutorial::Pulse() {
    engine::GameObject* hand = Hand.Get();
    if (!hand) return;
    engine::TweenOptions options;
    options.axes = engine::TweenAxis::XY;
    options.loop = engine::TweenLoop::PingPong;
    GetEngine().Service<engine::TweenService>().ScaleTo(*hand, {kPulseScale, kPulseScale, 0}, kPulseSeconds,
                                                        std::move(options));
}

}  // namespace game
