#pragma once

// The tutorial scene booted through a game session with its own data folder, driven by pointer
// events on its controls and by frames of time.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/services/PreferenceService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/TutorialOffer.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "game/tutorial/GameTutorial.h"
#include "game/tutorial/Tutorial.h"
#include "scenes/GameSession.h"
#include "tests/support/Must.h"
#include "tests/support/SessionFixture.h"

namespace tutorialtest {

inline constexpr std::int64_t kFrameUs = testsupport::kSessionFrameUs;

// The scene object or component a test needs; a test without it fails here.
template <class T>
T& Must(T* p) {
    return testsupport::Must(p, "a scene object or component");
}
template <class T>
T& Comp(const engine::GameObject& object) {
    return Must(object.GetComponent<T>());
}
inline engine::GameObject& Of(const engine::ObjectRef& ref) {
    return Must(ref.Get());
}

class TutorialSceneTest : public testsupport::SessionTest {
protected:
    TutorialSceneTest() : SessionTest("hookfall-tutorial-h12-") {}

    void SetUp() override {
        SessionTest::SetUp();
        StartSession(3);
    }

    // The tutorial scene and one frame, so that its objects have started.
    void Boot() {
        ASSERT_TRUE(session_->Boot(std::to_string(scenes::kTutorialSceneIndex)));
        Frame();
        ASSERT_NE(Controller(), nullptr);
        ASSERT_NE(Guide(), nullptr);
    }

    game::GameTutorial& Tut() { return Must(game::GameTutorial::instance.Get()); }
    engine::GameObject& Obj(const std::string& name) { return Must(Object(name)); }

    game::GameTutorial* Controller() { return game::GameTutorial::instance.Get(); }
    game::Tutorial* Guide() { return game::Tutorial::instance.Get(); }
    game::GameManager& Manager() { return game::GameManager::Instance(); }
    engine::Preferences& Prefs() { return Engine().Service<engine::PreferenceService>().Store(); }

    engine::GameObject* Object(const std::string& name) { return Engine().Objects().Find(name); }
    // An object by name, shown or not.
    engine::GameObject* AnyObject(const std::string& name) {
        engine::GameObject* found = nullptr;
        Engine().Objects().ForEachObject([&](engine::GameObject& o) {
            if (!found && o.name == name) found = &o;
        });
        return found;
    }
    // Where the object is, shown or not: a tap at a hidden control's place presses nothing.
    engine::Vec2 At(const std::string& name) {
        engine::GameObject* object = AnyObject(name);
        EXPECT_NE(object, nullptr) << name << " is not in the scene";
        return object ? object->transform().Position().XY() : engine::Vec2{-1000, -1000};
    }
    // A tap (press and release) at a point of the world, as a finger gives it.
    void TapAt(engine::Vec2 at) {
        Input().PointerDownWorld(1, at);
        Input().PointerUpWorld(1, at);
        Frame();
    }
    void Press(const std::string& name) { TapAt(At(name)); }

    engine::Button& ButtonOf(const std::string& name) { return Comp<engine::Button>(Obj(name)); }
    // A hidden control takes no press either.
    bool Interactable(const std::string& name) { return Object(name) && ButtonOf(name).interactable; }

    bool HandShown() { return Of(Tut().Hand).ActiveSelf(); }
    engine::Vec3 HandLocal() { return Of(Tut().Hand).transform().localPosition; }
    bool BannerShown() { return Of(Tut().purchased).ActiveSelf(); }
    std::string Banner() { return Comp<engine::Text>(Of(Tut().purchased)).text; }
    static std::string DialogueText(const engine::ObjectRef& dialogue) {
        return Comp<engine::Text>(Must(Of(dialogue).Child(0))).text;
    }
    static bool Kinematic(const engine::ObjectRef& object) {
        return Comp<engine::RigidBody>(Of(object)).IsKinematic();
    }
    float GravityY() { return Engine().Service<engine::PhysicsWorld>().Gravity().y; }
    bool HookArmed() { return Comp<engine::SphereCollider>(Obj("HookRound")).IsEnabled(); }

    // Taps the gun's aim area ahead of a falling ball until the gun has taken one; false when
    // none was taken within the time.
    bool ShootABall(double seconds = 20) {
        for (int i = 0; i < static_cast<int>(seconds * 1e6 / kFrameUs); ++i) {
            for (const engine::ObjectRef* ref : {&Tut().ball, &Tut().SmallBall}) {
                if (!Of(*ref).ActiveSelf()) return true;
            }
            if (i % 30 == 0) {
                engine::GameObject* b = &Of(Tut().ball);
                const engine::Vec2 p = b->transform().Position().XY();
                const engine::Vec2 v = Comp<engine::RigidBody>(*b).velocity();
                if (p.y < 3.5f && p.y > -3.5f && !Kinematic(Tut().ball)) {
                    TapAt(p + v * 0.12f);
                    continue;
                }
            }
            Frame();
        }
        return false;
    }
};

}  // namespace tutorialtest
