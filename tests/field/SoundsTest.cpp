/*
 * Checks which Sounds component holds the singleton as scenes open and close, and how the static
 * play functions reach an effect through it. SetUp registers three small scenes: one with a Sounds
 * and its effects, one without, and one with looping music. Open loads a scene and runs a frame,
 * and the tests then ask the audio service, the log or the object list what came of it. A play
 * call that finds no usable sound must leave a warning and start nothing.
 */
#include "game/field/Sounds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/field/BgSoundScript.h"
#include "tests/support/Must.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

constexpr std::int64_t kFrameUs = 16667;
constexpr int kPlayScene = 0;
constexpr int kMenuScene = 1;
constexpr int kMusicScene = 2;

// One sound object with a clip the silent backend knows.
engine::GameObject& SoundObject(engine::Engine& engine, const std::string& name) {
    engine::GameObject& object = engine.Objects().Create(name);
    object.AddComponent<engine::AudioSource>().clip = name;
    return object;
}

// The play scene's sound singleton with its three effects.
Sounds& SoundsObject(engine::Engine& engine, const std::string& name) {
    // The component is added before its effect objects exist; the three references are filled in
    // afterwards, ahead of the first frame.
    auto& sounds = engine.Objects().Create(name).AddComponent<Sounds>();
    sounds.WinSound = &SoundObject(engine, "win");
    sounds.LoseSound = &SoundObject(engine, "lose");
    sounds.BallCatchSound = &SoundObject(engine, "catch");
    return sounds;
}

class SoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testsupport::FreshTestFolder("sounds-");
        // The instance is static and outlives each test's engine, so a reference left by an
        // earlier test is dropped here.
        Sounds::instance = {};
        engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{folder_.string(), 1});
        // The cast to a reference throws if the engine's backend is not the silent one, so the
        // tests cannot run on another backend unnoticed.
        auto& backend =
            dynamic_cast<engine::SilentAudioBackend&>(engine_->Service<engine::AudioService>().Backend());
        // Much longer than the few frames a test runs, so a started clip still counts as playing
        // when it is checked.
        for (const char* clip : {"win", "lose", "catch", "music"}) backend.SetClipLength(clip, 2.0);

        // The builders run again on each load, so every opening of a scene makes new objects under
        // the same names.
        engine_->Scenes().Register(kPlayScene, "Play", [](engine::Engine& e) { SoundsObject(e, "Sounds"); });
        engine_->Scenes().Register(kMenuScene, "Menu", [](engine::Engine& e) { e.Objects().Create("Menu"); });
        engine_->Scenes().Register(kMusicScene, "WithMusic", [](engine::Engine& e) {
            engine::GameObject& music = e.Objects().Create("Music");
            auto& source = music.AddComponent<engine::AudioSource>();
            source.clip = "music";
            source.loop = true;
            source.Play();
            music.AddComponent<BgSoundScript>();
        });
    }
    void TearDown() override {
        // The engine goes first because its data folder is the one being removed.
        engine_.reset();
        std::filesystem::remove_all(folder_);
    }

    engine::Engine& Engine() { return *engine_; }
    void Open(int scene) {
        // ASSERT_TRUE can only be used in a function returning void, which is why Open hands
        // nothing back.
        ASSERT_TRUE(engine_->Scenes().LoadImmediately(scene));
        engine_->RunFrame(kFrameUs);  // the starts
    }
    int ObjectsNamed(const std::string& name) const {
        int count = 0;
        engine_->Objects().ForEachObject(
            [&](const engine::GameObject& o) { count += o.name == name ? 1 : 0; });
        return count;
    }
    engine::AudioSource& SourceOf(const engine::ObjectRef& object) {
        return testsupport::MustHave<engine::AudioSource>(object, "audio source");
    }

    std::filesystem::path folder_;
    std::unique_ptr<engine::Engine> engine_;
};

// Both components wake together at EndBuild, so this covers two rivals within one scene rather
// than a later arrival.
TEST_F(SoundsTest, FirstOfTwoInOneSceneStaysTheSingleton) {
    Engine().Objects().BeginBuild();
    Sounds& first = SoundsObject(Engine(), "First");
    SoundsObject(Engine(), "Second");
    Engine().Objects().EndBuild();
    Engine().RunFrame(kFrameUs);

    EXPECT_EQ(Sounds::instance.Get(), &first);
}

TEST_F(SoundsTest, ReopenedSceneHandsTheSingletonToItsNewSounds) {
    Open(kPlayScene);
    // A checked reference, not a raw pointer: it can still be asked whether the first Sounds is
    // alive after its scene has gone.
    const engine::Ref<Sounds> old = Sounds::instance;
    ASSERT_TRUE(old.Alive());

    Open(kMenuScene);
    // The menu scene has no Sounds, so the instance dies with the play scene instead of keeping
    // its object alive.
    EXPECT_FALSE(Sounds::instance.Alive());
    Open(kPlayScene);

    ASSERT_TRUE(Sounds::instance.Alive());
    // The new object bears the same name, but the old reference must not come back to life through
    // it.
    EXPECT_FALSE(old.Alive());
    EXPECT_EQ(Sounds::instance.Get(), Engine().Objects().Find("Sounds")->GetComponent<Sounds>());
}

TEST_F(SoundsTest, EachOpeningOfTheMusicSceneAddsASurvivingMusicObject) {
    Open(kMusicScene);
    Open(kMenuScene);
    EXPECT_EQ(ObjectsNamed("Music"), 1);
    Open(kMusicScene);
    Open(kMenuScene);

    // The music object outlives the change to the menu and nothing removes the earlier one on
    // reopening: two openings leave two objects, and both loops play at once.
    EXPECT_EQ(ObjectsNamed("Music"), 2);
    EXPECT_EQ(Engine().Service<engine::AudioService>().PlayingCount(), 2u);
}

// Ties a static play function to the member holding its sound object. The name serves both as the
// test's suffix and as the word expected in the warning.
struct EffectCase {
    const char* name;
    std::function<void(engine::Log&)> play;
    // A pointer to member, since the Sounds it is applied to exists only once the test has opened
    // the scene.
    engine::ObjectRef Sounds::*sound;
};

class SoundsEffectTest : public SoundsTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(SoundsEffectTest, PlaysTheAudioSourceOfItsObject) {
    Open(kPlayScene);
    Sounds& sounds = *Sounds::instance.Get();

    GetParam().play(Engine().Logger());

    EXPECT_TRUE(SourceOf(sounds.*GetParam().sound).IsPlaying());
    // Exactly one source plays, so a call that started a second effect as well would fail here.
    EXPECT_EQ(Engine().Service<engine::AudioService>().PlayingCount(), 1u);
}

// The instance was cleared in SetUp and the menu scene sets none, so the play function has no
// Sounds to go through.
TEST_P(SoundsEffectTest, WithoutSoundsInTheSceneOnlyWarns) {
    Open(kMenuScene);
    GetParam().play(Engine().Logger());
    EXPECT_TRUE(Engine().Logger().Contains(std::string("No Sounds in the scene: ") + GetParam().name +
                                           " not played"));
    EXPECT_EQ(Engine().Service<engine::AudioService>().PlayingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, SoundsEffectTest,
    ::testing::Values(EffectCase{"WinSound", &Sounds::PlayWinSound, &Sounds::WinSound},
                      EffectCase{"LoseSound", &Sounds::PlayLoseSound, &Sounds::LoseSound},
                      EffectCase{"BallCatchSound", &Sounds::PlayBallCatchSound, &Sounds::BallCatchSound}),
    [](const ::testing::TestParamInfo<EffectCase>& param) { return param.param.name; });

// Covers two ways an effect can be unusable while Sounds itself is alive: its object was
// destroyed, or its object carries no audio source.
TEST_F(SoundsTest, SoundObjectThatIsGoneOrSilentOnlyWarns) {
    Open(kPlayScene);
    Sounds& sounds = *Sounds::instance.Get();
    // Destroyed at once, so the reference is already dead when the effect is played without a
    // frame in between.
    Engine().Objects().DestroyImmediate(*sounds.WinSound.Get());
    // The object's name becomes part of the warning, which is why the expected text reads "no
    // source has no audio source".
    sounds.LoseSound = &Engine().Objects().Create("no source");

    Sounds::PlayWinSound(Engine().Logger());
    Sounds::PlayLoseSound(Engine().Logger());

    EXPECT_TRUE(Engine().Logger().Contains("Sound not played: its sound object is gone"));
    EXPECT_TRUE(Engine().Logger().Contains("Sound not played: no source has no audio source"));
    EXPECT_EQ(Engine().Service<engine::AudioService>().PlayingCount(), 0u);
}

}  // namespace
}  // namespace game
