#pragma once

// The play scene booted through a game session with its own data folder, driven only by
// pointer events on its controls and by frames of time.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "tests/support/Must.h"
#include "tests/support/SessionFixture.h"

namespace playtest {

inline constexpr std::int64_t kFrameUs = testsupport::kSessionFrameUs;

class PlaySceneTest : public testsupport::SessionTest {
protected:
    PlaySceneTest() : SessionTest("hookfall-play-h7-") {}

    // A save file at this level (the play scene reloads the file when it wakes), then the
    // play scene and one frame, so that its objects have started.
    void Boot(int level = 1, std::uint64_t seed = 1, const std::function<void(game::SaveData&)>& edit = {}) {
        StartSession(seed);
        game::SaveData::Instance.Level = level;
        if (edit) edit(game::SaveData::Instance);
        game::SaveLoad::SaveProgress();
        ASSERT_TRUE(session_->Boot("GamePlay"));
        Frame();
        Controller();  // fails the test here when the scene made no controller
    }

    // The play scene's controller, never null: a test without one fails where it asks.
    game::Game_Controllers* Controller() {
        return &testsupport::Must(game::Game_Controllers::instance.Get(), "Game_Controllers");
    }
    game::GameManager& Manager() { return game::GameManager::Instance(); }
    game::SaveData& Save() { return game::SaveData::Instance; }

    // A shown control found by its object name.
    engine::Vec2 ControlAt(const std::string& name) {
        engine::GameObject* control = Engine().Objects().Find(name);
        EXPECT_NE(control, nullptr) << name << " is not shown";
        return control ? control->transform().Position().XY() : engine::Vec2{-1000, -1000};
    }
    // A full-screen ad takes all input: a player closes it before reaching the controls under it.
    void CloseAnyAd() {
        if (auto* ads = Engine().FindService<engine::AdService>(); ads && ads->TapClose()) Frame();
    }
    void Hold(const std::string& name, int pointer = 1) {
        CloseAnyAd();
        Input().PointerDownWorld(pointer, ControlAt(name));
        Frame();
    }
    void Release(const std::string& name, int pointer = 1) {
        Input().PointerUpWorld(pointer, ControlAt(name));
        Frame();
    }
    void Press(const std::string& name) {
        CloseAnyAd();
        const engine::Vec2 at = ControlAt(name);
        Input().PointerDownWorld(1, at);
        Input().PointerUpWorld(1, at);
        Frame();
    }
    static bool Kinematic(const engine::ObjectRef& object) {
        return object &&
               testsupport::Must(object->GetComponent<engine::RigidBody>(), "RigidBody").IsKinematic();
    }
    static std::string TextOf(const engine::Ref<engine::Text>& text) {
        const engine::Text* shown = text.Get();
        return shown ? shown->text : "<no text>";
    }

    // The start control and the count-in, then a level in play.
    void StartLevel() {
        Press("StartButton");
        RunSeconds(1.3);
    }

    // One frame of an attentive player: holds the hook while the ball comes down through the
    // hook's height and lets go once it is caught, and pushes a ball on the left lanes as it
    // passes the push bar.
    void PlayFrame() {
        engine::GameObject* ballObject = Controller()->ball.Get();
        const engine::Vec3 at = ballObject->transform().Position();
        const bool seated = ballObject->transform().Parent() != nullptr;
        const bool falling = !Kinematic(Controller()->ball);
        if (!hookHeld_ && falling && !seated && at.y < 0.3f && at.y > -3.0f) {
            Input().PointerDownWorld(kHookPointer, ControlAt("HookButton"));
            hookHeld_ = true;
        } else if (hookHeld_ && (seated || at.y > 0.3f)) {
            Input().PointerUpWorld(kHookPointer, ControlAt("HookButton"));
            hookHeld_ = false;
        }
        const float shelf = Controller()->pushbar->transform().Position().y;
        if (!pushHeld_ && falling && !seated && at.x < -0.5f && at.y < shelf + 0.8f && at.y > shelf + 0.15f) {
            Input().PointerDownWorld(kPushPointer, ControlAt("PushButton"));
            pushHeld_ = true;
            pushFrames_ = 0;
        } else if (pushHeld_ && ++pushFrames_ >= 5) {
            Input().PointerUpWorld(kPushPointer, ControlAt("PushButton"));
            pushHeld_ = false;
        }
        Frame();
    }
    // Lets go of every held control.
    void LetGo() {
        if (hookHeld_) Input().PointerUpWorld(kHookPointer, ControlAt("HookButton"));
        if (pushHeld_) Input().PointerUpWorld(kPushPointer, ControlAt("PushButton"));
        hookHeld_ = pushHeld_ = false;
        Frame();
    }
    // Plays the level in progress until the level-complete panel shows or the game is over,
    // for at most the given seconds of game time. True when the level was completed.
    bool PlayUntilComplete(double seconds = 60) {
        for (int i = 0; i < static_cast<int>(seconds * 1e6 / kFrameUs); ++i) {
            PlayFrame();
            if (Controller()->LevelUp->ActiveSelf()) break;
            if (Manager().Over) break;
        }
        LetGo();
        return Controller()->LevelUp->ActiveSelf();
    }

    // Plays until the ball is caught or missed; true when it was caught.
    bool PlayUntilCaughtOrMissed(double seconds = 10) {
        const int caught = Manager().BallCounter;
        const int missed = Manager().BallMissed;
        for (int i = 0; i < static_cast<int>(seconds * 1e6 / kFrameUs); ++i) {
            PlayFrame();
            if (Manager().BallCounter != caught || Manager().BallMissed != missed) break;
        }
        LetGo();
        return Manager().BallCounter > caught;
    }

    static constexpr int kHookPointer = 1;
    static constexpr int kPushPointer = 2;
    bool hookHeld_ = false;
    bool pushHeld_ = false;
    int pushFrames_ = 0;
};

}  // namespace playtest
