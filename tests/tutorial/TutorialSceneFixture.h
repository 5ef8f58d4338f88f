#pragma once

// The tutorial scene booted through a game session with its own data folder, driven by pointer
// events on its controls and by frames of time.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "game/tutorial/GameTutorial.h"
#include "game/tutorial/Tutorial.h"
#include "scenes/GameSession.h"
#include "tests/support/TempFolder.h"

namespace tutorialtest {

inline constexpr std::int64_t kFrameUs = 20000;  // one fixed step per frame

// The scene object or component a test needs; a test without it fails here.
template <class T>
T& Must(T* p) {
    if (!p) throw std::runtime_error("a scene object or component is missing");
    return *p;
}
template <class T>
T& Comp(const engine::GameObject& object) {
    return Must(object.GetComponent<T>());
}
inline engine::GameObject& Of(const engine::ObjectRef& ref) {
    return Must(ref.Get());
}

class TutorialSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '-';
        folder_ = testsupport::TempRoot() / ("hookfall-tutorial-h12-" + name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        session_ = std::make_unique<scenes::GameSession>(scenes::GameSession::Options{folder_.string(), 3});
    }

    void TearDown() override {
        session_.reset();
        std::filesystem::remove_all(folder_);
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

    engine::Engine& Engine() { return session_->Engine(); }
    game::GameTutorial* Controller() { return game::GameTutorial::instance.Get(); }
    game::Tutorial* Guide() { return game::Tutorial::instance.Get(); }
    game::GameManager& Manager() { return game::GameManager::Instance(); }
    engine::InputService& Input() { return Engine().Service<engine::InputService>(); }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) Engine().RunFrame(kFrameUs);
    }
    void RunSeconds(double seconds) { Frame(static_cast<int>(seconds * 1e6 / kFrameUs + 0.5)); }

    engine::GameObject* Object(const std::string& name) { return Engine().Objects().Find(name); }
    engine::Vec2 At(const std::string& name) {
        engine::GameObject* object = Object(name);
        EXPECT_NE(object, nullptr) << name << " is not shown";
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
    bool Interactable(const std::string& name) { return ButtonOf(name).interactable; }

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

    std::filesystem::path folder_;
    std::unique_ptr<scenes::GameSession> session_;
};

}  // namespace tutorialtest
