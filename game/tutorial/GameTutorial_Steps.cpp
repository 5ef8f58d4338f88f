// The five steps of the tutorial and their timed sequences.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/field/FieldMechanics.h"
#include "game/state/GameManager.h"
#include "game/tutorial/GameTutorial.h"
#include "game/tutorial/Tutorial.h"
#include "game/util/ObjectMoves.h"

namespace game {

using engine::TweenAxis::X;
using engine::TweenAxis::XY;
using engine::TweenAxis::Y;

engine::Ref<GameTutorial> GameTutorial::instance;

namespace {

// The freeze step takes 2 + 5 = 7 seconds, the net and slowing steps 3 + 5 = 8. The gun and hook
// steps wait only for the lead-in.
constexpr double kFreezeLeadIn = 2.0;
constexpr double kLeadIn = 3.0;
constexpr double kToolSeconds = 5.0;
constexpr float kSlide = 1.0f;

// The member pointer names one of the guide's buttons; with no live guide or no such button
// nothing happens. Going through Tutorial::Unlock moves the return key along with the lock.
void SetInteractable(engine::Ref<engine::Button> Tutorial::*button, bool interactable) {
    Tutorial* guide = Tutorial::instance.Get();
    if (!guide) return;
    if (engine::Button* b = (guide->*button).Get()) Tutorial::Unlock(*b, interactable);
}

}  // namespace

// The clearing belongs here and not in Start: the guide's own Start raises FreezeTutorial, and a
// later clearing could wipe out that first signal.
void GameTutorial::Awake() {
    // Signals left raised by a visit that ended mid-step, or by the play scene, would move the
    // guide or hand the net back before this visit's steps have asked for it.
    GameManager& manager = GameManager::Instance();
    manager.FreezeTutorial = manager.NetTutorial = manager.DeaAccTutorial = manager.GunUse = false;
    manager.HookUse = manager.BallSize = manager.finish = false;
    manager.ClearVisitModes();
}

void GameTutorial::Start() {
    if (!instance) instance = this;
}

// Gives the coroutine for each name the steps pass to StartSequence; a name not listed here gets
// an empty sequence.
engine::Sequence GameTutorial::CreateSequence(std::string_view name) {
    if (name == "FreezeDelay") return FreezeDelay();
    if (name == "NetEnd") return NetEnd();
    if (name == "DeaccelerateDelay") return DeaccelerateDelay();
    if (name == "GunDelay") return GunDelay();
    if (name == "HookDelay") return HookDelay();
    return {};
}

// Locking the step's own button keeps a second press from starting the step again while it runs.
// The hand stays hidden until the guide answers the next signal and shows it at its new place.
void GameTutorial::BeginStep(const char* banner, engine::Ref<engine::Button> Tutorial::*button) {
    if (engine::GameObject* b = purchased.Get()) {
        b->SetActive(true);
        if (auto* text = b->GetComponent<engine::Text>()) text->text = banner;
    }
    SetInteractable(button, false);
    SetActive(Hand, false);
}

// The text goes to the dialogue's first child; a dialogue without one still slides in, with its
// text unchanged.
void GameTutorial::ShowDialogue(const engine::ObjectRef& dialogue, const char* text, float x, float seconds) {
    if (engine::GameObject* d = dialogue.Get())
        if (engine::GameObject* first = d->Child(0))
            if (auto* label = first->GetComponent<engine::Text>()) label->text = text;
    MoveLocal(GetEngine(), dialogue, {x, kDialogueIn, 0}, XY, seconds);
}

// Only Y is moved, so the 0 given for x has no effect: the freeze dialogue, brought in at x 208,
// leaves straight down from -458 to -1383.
void GameTutorial::MoveDialogueOut(const engine::ObjectRef& dialogue) {
    MoveLocal(GetEngine(), dialogue, {0, kDialogueOut, 0}, Y, kSlide);
}

void GameTutorial::SetBalls(bool kinematic) {
    SetKinematic(ball, kinematic);
    SetKinematic(SmallBall, kinematic);
}

void GameTutorial::Unlock(engine::Ref<engine::Button> Tutorial::*button) {
    SetInteractable(button, true);
}

void GameTutorial::FreezeBall() {
    BeginStep(kFreezeBanner, &Tutorial::Freezebtn);
    // The guide's answer to FreezeTutorial left both balls kinematic, so they are set moving here;
    // the freeze two seconds later then has something to stop.
    SetBalls(false);
    ShowDialogue(DescriptionDialogue2, kFreezeText, 208, kSlide);
    StartSequence("FreezeDelay");
}

engine::Sequence GameTutorial::FreezeDelay() {
    co_await engine::WaitSeconds(kFreezeLeadIn);
    SetActive(purchased, false);
    MoveDialogueOut(DescriptionDialogue2);
    SetBalls(true);
    co_await engine::WaitSeconds(kToolSeconds);
    SetBalls(false);
    // The signal moves the guide's hand to the net button and Unlock makes that button usable; a
    // step needs both to lead on to the next.
    GameManager::Instance().NetTutorial = true;
    Unlock(&Tutorial::Netbtn);
}

void GameTutorial::NetCollector() {
    BeginStep(kNetBanner, &Tutorial::Netbtn);
    ShowDialogue(DescriptionDialogue2, kNetText, 0, kSlide);
    StartSequence("NetEnd");
}

engine::Sequence GameTutorial::NetEnd() {
    co_await engine::WaitSeconds(kLeadIn);
    SetActive(purchased, false);
    MoveDialogueOut(DescriptionDialogue2);
    SetColliderEnabled<engine::BoxCollider>(net, true);
    field::SlideNet(GetEngine(), net, true, kSlide);
    SetBalls(false);
    co_await engine::WaitSeconds(kToolSeconds);
    SetColliderEnabled<engine::BoxCollider>(net, false);
    field::SlideNet(GetEngine(), net, false, kSlide);
    GameManager& manager = GameManager::Instance();
    // Two readers take these flags: a ball's Update lowers net and starts the delayed hand-back,
    // while the guide lowers DeaAccTutorial and points at the next button.
    manager.net = true;
    manager.DeaAccTutorial = true;
    Unlock(&Tutorial::DeAccbtn);
}

void GameTutorial::DeaccelerateBall() {
    BeginStep(kDeaccBanner, &Tutorial::DeAccbtn);
    ShowDialogue(DescriptionDialogue1, kDeaccText, 0, kSlide);
    StartSequence("DeaccelerateDelay");
}

engine::Sequence GameTutorial::DeaccelerateDelay() {
    co_await engine::WaitSeconds(kLeadIn);
    SetActive(purchased, false);
    // The guide held the balls kinematic when it answered DeaAccTutorial, and gravity does not
    // move a kinematic body; without this the slowing would not be seen.
    SetBalls(false);
    MoveDialogueOut(DescriptionDialogue1);
    // A 25th of the -5.0 set after the wait, so for five seconds falling balls gain speed slowly.
    field::SetGravityY(GetEngine(), -0.2f);
    co_await engine::WaitSeconds(kToolSeconds);
    field::SetGravityY(GetEngine(), -5.0f);
    // GunUse sends the hand to the gun button; UseGun is the later signal, raised once the gun is
    // out.
    GameManager::Instance().GunUse = true;
    Unlock(&Tutorial::Gunbtn);
}

void GameTutorial::UseGun() {
    BeginStep(kGunBanner, &Tutorial::Gunbtn);
    ShowDialogue(DescriptionDialogue1, kGunText, -189, 0.2f);
    StartSequence("GunDelay");
}

// Has no closing wait: the gun stays out until the player presses the hook button unlocked here,
// and UseHook puts the bars back.
engine::Sequence GameTutorial::GunDelay() {
    co_await engine::WaitSeconds(kLeadIn);
    SetActive(purchased, false);
    MoveDialogueOut(DescriptionDialogue1);
    SetColliderEnabled<engine::SphereCollider>(Gun, true);
    SetLocalScale(Gun, {0.5f, 0.5f, 0});
    field::SlideIntoGunMode(GetEngine(), sidebar, pushbar, Gun, kSlide, kSlide);
    SetBalls(false);
    GameManager::Instance().UseGun = true;
    GunModeOn = true;
    Unlock(&Tutorial::Hookbtn);
    SetActive(UseHookBtn, true);
    SetHoldControls(false);
}

void GameTutorial::SetHoldControls(bool usable) {
    // A control held as it goes out of use would never see its release.
    if (!usable) {
        HookCatcherUp();
        PushBarUp();
    }
    for (const engine::Ref<engine::Button>& control : HoldControls)
        if (engine::Button* b = control.Get()) b->interactable = usable;
}

void GameTutorial::UseHook() {
    BeginStep(kHookBanner, &Tutorial::Hookbtn);
    ShowDialogue(DescriptionDialogue1, kHookText, -189, kSlide);
    field::SlideOutOfGunMode(GetEngine(), sidebar, pushbar, Gun, kSlide);
    GameManager& manager = GameManager::Instance();
    manager.UseGun = false;
    GunModeOn = false;
    SetActive(UseHookBtn, false);
    SetHoldControls(true);
    // The guide answers by showing its ball text and the hand and by holding both balls at their
    // start, all during the lead-in of HookDelay.
    manager.BallSize = true;
    StartSequence("HookDelay");
}

engine::Sequence GameTutorial::HookDelay() {
    co_await engine::WaitSeconds(kLeadIn);
    SetActive(purchased, false);
    // BeginStep hid the hand already, but the guide's answer to BallSize showed it again.
    SetActive(Hand, false);
    SetBalls(false);
    if (engine::GameObject* s = skip.Get()) {
        // With every step done, the return key leaves for play too.
        if (auto* button = s->GetComponent<engine::Button>()) button->key = engine::Key::Return;
        engine::TweenOptions pulse;
        pulse.axes = XY;
        pulse.loop = engine::TweenLoop::PingPong;
        GetEngine().Service<engine::TweenService>().ScaleTo(*s, {1.3f, 1.3f, 0}, 0.5f, std::move(pulse));
    }
    // Locking also takes the return key off each of the five, which leaves it to the skip control
    // set above.
    for (auto button : {&Tutorial::Hookbtn, &Tutorial::Gunbtn, &Tutorial::Netbtn, &Tutorial::Freezebtn,
                        &Tutorial::DeAccbtn})
        SetInteractable(button, false);
    // Placed at once, without a slide, so both dialogues are out of the way whichever of them was
    // in use.
    for (const engine::ObjectRef* dialogue : {&DescriptionDialogue2, &DescriptionDialogue1})
        if (engine::GameObject* d = dialogue->Get()) d->transform().localPosition.y = kDialogueOut;
    // Comes last because it closes the guide's side: it hides the ball text, shows the done line
    // and turns the skip caption into PLAY.
    if (Tutorial* guide = Tutorial::instance.Get()) guide->Done();
}

}  // namespace game
