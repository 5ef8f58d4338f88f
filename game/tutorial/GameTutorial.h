#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class Tutorial;

// The tutorial level's controller: walks the player through the tools in a fixed order
// (freeze, net, de-acceleration, gun, then hook and push bar). Each step is started by a guide
// button, shows a banner and a dialogue, runs its tool after a short lead-in, unlocks the next
// guide button and raises the signal that moves the guide's hand. Nothing is charged or saved.
class GameTutorial : public engine::Cloneable<GameTutorial, engine::Behaviour> {
public:
    static engine::Ref<GameTutorial> instance;

    engine::ObjectRef ball;
    engine::ObjectRef SmallBall;
    engine::ObjectRef purchased;  // the step's banner, a text
    engine::ObjectRef DescriptionDialogue1;
    engine::ObjectRef DescriptionDialogue2;
    engine::ObjectRef Hand;
    engine::ObjectRef skip;
    engine::ObjectRef net;
    engine::ObjectRef sidebar;
    engine::ObjectRef pushbar;
    engine::ObjectRef Gun;
    engine::ObjectRef UseHookBtn;
    engine::ObjectRef Hook;
    engine::ObjectRef HookTarget;
    engine::ObjectRef HookOriginal;
    engine::ObjectRef hookBg;
    engine::ObjectRef PushRod;
    engine::ObjectRef PushTarget;
    engine::ObjectRef PushOriginal;
    engine::ObjectRef PushBg;
    // The hook and push controls: out of use (and drawn so) while the gun replaces their bars.
    std::vector<engine::Ref<engine::Button>> HoldControls;
    std::vector<engine::ObjectRef> NetBalls;     // code: balls held in the net
    std::vector<engine::ObjectRef> SpawnPoints;  // re-entry places of balls taken by the gun
    float size = 0.01f;
    float BarValue = 1.0f;
    // Code: from the gun step's end to the hook step. The game manager's UseGun is a step
    // signal here, lowered by the guide at once, so the gun's aim cannot go by it.
    bool GunModeOn = false;

    // Texts of the steps.
    static constexpr const char* kFreezeBanner = "BALL FREEZING";
    static constexpr const char* kFreezeText = "FREEZE ALL BALLS";
    static constexpr const char* kNetBanner = "NET PURCHASED";
    static constexpr const char* kNetText = "COLLECT BALLS IN NET";
    static constexpr const char* kDeaccBanner = "BALL SPEED SLOWING";
    static constexpr const char* kDeaccText = "DE-ACCELERATE ALL BALLS";
    static constexpr const char* kGunBanner = "GUN PURCHASED";
    static constexpr const char* kGunText = "USE CROSSHAIR TO COLLECT BALLS";
    static constexpr const char* kHookBanner = "HOOK USE";
    static constexpr const char* kHookText = "USE HOOK AND PUSHER TO COLLECT BALLS";

    static constexpr float kDialogueIn = -458.0f;
    static constexpr float kDialogueOut = -1383.0f;

    void Awake() override;
    void Start() override;

    // The steps, bound to the guide's buttons.
    void FreezeBall();
    void NetCollector();
    void DeaccelerateBall();
    void UseGun();
    void UseHook();

    // The tutorial's hook and push controls: slower than in play, and no collider switched.
    void HookCatcherDown();
    void HookCatcherUp();
    void PushBarDown();
    void PushBarUp();

protected:
    engine::Sequence CreateSequence(std::string_view name) override;

private:
    engine::Sequence FreezeDelay();
    engine::Sequence NetEnd();
    engine::Sequence DeaccelerateDelay();
    engine::Sequence GunDelay();
    engine::Sequence HookDelay();

    // The three actions every step begins with; the button is the guide's, if there is one.
    void BeginStep(const char* banner, engine::Ref<engine::Button> Tutorial::*button);
    void ShowDialogue(const engine::ObjectRef& dialogue, const char* text, float x, float seconds);
    void MoveDialogueOut(const engine::ObjectRef& dialogue);
    void SetBalls(bool kinematic);
    void Unlock(engine::Ref<engine::Button> Tutorial::*button);
    void SetHoldControls(bool usable);
};

}  // namespace game
