#pragma once

// A bare play field for the field behaviours: an engine with its own data folder and the save
// store bound to it, a hidden controller that only carries the references the behaviours
// read (hidden, so its own level logic never runs), the sound singleton and helpers to run
// game time and to build balls, walls and hooks.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/field/BallWork.h"
#include "game/field/Hook_Health.h"
#include "game/field/Sounds.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "tests/support/TempFolder.h"

namespace fieldtest {

inline constexpr std::int64_t kFrameUs = 20000;  // one fixed step per frame

class FieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testsupport::FreshTestFolder("hookfall-field-h8-");

        game::GameManager::ResetForTests();
        game::SaveData::Instance = game::SaveData();
        game::Game_Controllers::instance = {};
        game::Hook_Health::instance = {};
        game::Sounds::instance = {};

        engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{folder_.string(), 7});
        game::SaveLoad::Use(&engine_->Data(), &engine_->Logger());
        // Still balls unless a test wants them to fall.
        engine_->Service<engine::PhysicsWorld>().SetGravity({0, 0});

        auto& world = engine_->Objects();
        engine::GameObject& controllerObject = world.Create("controller");
        controllerObject.SetActive(false);
        controller_ = &controllerObject.AddComponent<game::Game_Controllers>();
        game::Game_Controllers::instance = controller_;
        coinsText_ = &world.Create("coins").AddComponent<engine::Text>();
        controller_->coins = coinsText_;
        sidebar_ = &world.Create("sidebar");
        sidebar_->transform().localScale = {1, 1, 0};
        controller_->sidebar = sidebar_;

        engine::GameObject& soundsObject = world.Create("sounds");
        soundsObject.SetActive(false);
        auto& sounds = soundsObject.AddComponent<game::Sounds>();
        catchSound_ = &Sound("catch");
        loseSound_ = &Sound("lose");
        sounds.BallCatchSound = &catchSound_->Owner();
        sounds.LoseSound = &loseSound_->Owner();
        game::Sounds::instance = &sounds;
    }

    void TearDown() override {
        engine_.reset();
        game::SaveLoad::Use(nullptr, nullptr);
        game::GameManager::ResetForTests();
        std::filesystem::remove_all(folder_);
    }

    engine::Engine& Engine() { return *engine_; }
    engine::World& World() { return engine_->Objects(); }
    game::GameManager& Manager() { return game::GameManager::Instance(); }
    game::SaveData& Save() { return game::SaveData::Instance; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->RunFrame(kFrameUs);
    }
    // Whole frames of 0.02 s: seconds must be a multiple of the frame.
    void RunSeconds(double seconds) { Frames(static_cast<int>(seconds * 50.0 + 0.5)); }

    // What the save file holds now, read into a fresh record.
    game::SaveData Stored() {
        game::SaveData live = game::SaveData::Instance;
        game::SaveData::Instance = game::SaveData();
        game::SaveLoad::LoadProgress();
        game::SaveData stored = game::SaveData::Instance;
        game::SaveData::Instance = live;
        return stored;
    }
    bool SaveFileExists() const { return std::filesystem::exists(folder_ / game::SaveLoad::kFileName); }

    // A sound object whose clip lasts long enough to be seen playing.
    engine::AudioSource& Sound(const std::string& name) {
        auto& audio = engine_->Service<engine::AudioService>();
        if (!backend_) backend_ = &audio.SetBackend(std::make_unique<engine::SilentAudioBackend>());
        backend_->SetClipLength(name, 30);
        auto& source = World().Create(name).AddComponent<engine::AudioSource>();
        source.clip = name;
        return source;
    }

    // A still object with a collider of its own (wall, hook, net, push bar, stone).
    engine::GameObject& Box(const std::string& name, const std::string& tag, engine::Vec3 at,
                            engine::Vec2 size = {1, 1}) {
        engine::GameObject& o = World().Create(name);
        o.tag = tag;
        o.transform().localPosition = at;
        o.AddComponent<engine::BoxCollider>(size);
        return o;
    }
    engine::GameObject& Sphere(const std::string& name, const std::string& tag, engine::Vec3 at,
                               float radius = 0.5f) {
        engine::GameObject& o = World().Create(name);
        o.tag = tag;
        o.transform().localPosition = at;
        o.AddComponent<engine::SphereCollider>(radius);
        return o;
    }

    std::filesystem::path folder_;
    std::unique_ptr<engine::Engine> engine_;
    game::Game_Controllers* controller_ = nullptr;
    engine::Text* coinsText_ = nullptr;
    engine::GameObject* sidebar_ = nullptr;
    engine::AudioSource* catchSound_ = nullptr;
    engine::AudioSource* loseSound_ = nullptr;
    engine::SilentAudioBackend* backend_ = nullptr;
};

}  // namespace fieldtest
