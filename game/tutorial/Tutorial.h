#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace engine {
class Button;
}

namespace game {

// The tutorial's guide: a pulsing hand that moves to the control of each step as the step
// signals arrive, puts the two demonstration balls back at their start, and owns the five tool
// buttons that the tutorial controller locks and unlocks. The order of the tutorial comes from
// the order in which the signals are raised; the guide has no step counter of its own.
class Tutorial : public engine::Cloneable<Tutorial, engine::Behaviour> {
public:
    // The live guide. Taken by a guide that starts while it holds no live object, so a second
    // visit to the tutorial gets the new scene's guide.
    static engine::Ref<Tutorial> instance;

    engine::ObjectRef Hand;
    bool Pushbar = false;  // one-shot request to point at the push bar
    engine::ObjectRef balltext;
    engine::Ref<engine::Button> Freezebtn;
    engine::Ref<engine::Button> DeAccbtn;
    engine::Ref<engine::Button> Gunbtn;
    engine::Ref<engine::Button> Hookbtn;
    engine::Ref<engine::Button> Netbtn;
    engine::ObjectRef ball;
    engine::ObjectRef smallball;
    // The scene's layout for the balls' start: they are put at their start places as points of
    // this object (the world when it is not set), so a scene may bring them into view.
    engine::ObjectRef BallLayout;
    // What to press and why, one line per dispatch row (the push-bar request, the seven step
    // signals in their order, the finish signal), shown in Caption as the hand moves.
    engine::Ref<engine::Text> Caption;
    std::vector<std::string> StepCaptions;
    // The end: the skip control's caption, which then reads kPlayCaption, and the line that
    // says the tutorial is done (in Caption's place).
    engine::Ref<engine::Text> SkipLabel;
    std::string DoneCaption;
    static constexpr const char* kPlayCaption = "PLAY";

    static constexpr engine::Vec3 kBallStart{-1.9f, 6.26f, 100.0f};
    static constexpr engine::Vec3 kSmallBallStart{0.5f, 6.25f, 100.0f};
    static constexpr float kPulseScale = 0.82f;
    static constexpr float kPulseSeconds = 0.5f;

    void Start() override;
    void Update() override;  // the step dispatch

    void PushTutorial();
    void BallFreezing();
    void skip();
    // Every step done: says so, and the skip control becomes the way into play.
    void Done();
    bool IsDone() const { return done_; }

    // Where a ball put at this start place stands: the place as a point of BallLayout.
    engine::Vec3 StartPlace(engine::Vec3 local) const;

    // Locks or unlocks a guide button; the unlocked one is also the one the return key presses.
    static void Unlock(engine::Button& button, bool interactable);

private:
    void PointAt(engine::Vec3 local, bool resetBalls);
    void Finish();
    void ResetBalls();
    void ShowCaption(std::size_t row);
    void Pulse();

    bool done_ = false;
};

}  // namespace game
