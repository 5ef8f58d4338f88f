/*
 * Checks audio playback against a silent backend, with time moved on by hand in fixed frames. Each
 * test creates sources on engine objects, starts them, runs a number of frames and asks the
 * source, the service or the backend what still plays. A clip must have a length set in the
 * backend before it is played. The last test builds its own engine, because it needs a registered
 * scene that wakes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "tests/support/Must.h"

using namespace engine;

namespace {

constexpr std::int64_t kFrame = 100000;  // 0.1 s

// Gives each test a fresh engine with a silent backend. At 0.1 s a frame, "catch" lasts 10 frames
// and "music" 300, so "music" never runs out within a test.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() : engine(EngineOptions{"/tmp/hookfall-audio-test", 5}) {
        silent = &engine.Service<AudioService>().SetBackend(std::make_unique<SilentAudioBackend>());
        silent->SetClipLength("catch", 1.0);
        silent->SetClipLength("music", 30.0);
    }

    // The clip is set after the component is attached, and nothing plays until the test calls Play
    // or shows the object again.
    AudioSource& Source(const char* name, const char* clip) {
        AudioSource& source = engine.Objects().Create(name).AddComponent<AudioSource>();
        source.clip = clip;
        return source;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
    }
    AudioService& audio() { return engine.Service<AudioService>(); }

    Engine engine;
    // The service takes ownership of the backend, so this pointer only borrows it. A test that
    // calls SetBackend must use the reference it returns and leave this one alone.
    SilentAudioBackend* silent = nullptr;
};

// Frames 1 to 9 reach 0.9 s, still inside the clip; the tenth reaches its full 1.0 s and ends it.
TEST_F(AudioTest, AClipPlaysForItsLengthOfRealTime) {
    AudioSource& sound = Source("BallCatchSound", "catch");
    sound.Play();
    EXPECT_TRUE(sound.IsPlaying());
    Frames(9);
    EXPECT_TRUE(sound.IsPlaying());
    Frames(1);  // 1.0 s
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_EQ(audio().PlayingCount(), 0u);
}

TEST_F(AudioTest, ALoopingClipPlaysUntilStopped) {
    AudioSource& music = Source("music", "catch");
    music.loop = true;
    music.Play();
    // 3.5 s, more than three lengths of the 1.0 s clip, so only looping can keep it playing.
    Frames(35);
    EXPECT_TRUE(music.IsPlaying());
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(silent->VoiceCount(), 0u);
}

// With a time scale of 0, ten frames still use up the 1.0 s clip: playback follows real time, not
// game time.
TEST_F(AudioTest, AudioRunsOnWhileTheGameIsStopped) {
    AudioSource& sound = Source("LoseSound", "catch");
    engine.Time().timeScale = 0;
    sound.Play();
    Frames(10);
    EXPECT_FALSE(sound.IsPlaying());
}

// After 6 + 6 frames the first start would have ended at 1.0 s, but the second is only 0.6 s in.
// Four more frames complete it, and the voice count of 0 shows that the first start left no voice
// behind.
TEST_F(AudioTest, PlayingAgainStartsOver) {
    AudioSource& sound = Source("BallCatchSound", "catch");
    sound.Play();
    Frames(6);
    sound.Play();
    Frames(6);
    EXPECT_TRUE(sound.IsPlaying());
    Frames(4);
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_EQ(silent->VoiceCount(), 0u);
}

// IsPlaying stays true during the pause, so it means "not finished" rather than "audible". The 3 s
// of paused frames use up nothing: the first source keeps its 0.5 s and the later one its whole
// 1.0 s.
TEST_F(AudioTest, TheGlobalPauseHoldsEverySourceAtItsPlace) {
    AudioSource& sound = Source("BallCatchSound", "catch");
    sound.Play();
    Frames(5);
    audio().SetPaused(true);
    EXPECT_TRUE(audio().Paused());
    AudioSource& later = Source("WinSound", "catch");
    later.Play();  // started during the pause: waits for its end
    Frames(30);
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_TRUE(later.IsPlaying());

    audio().SetPaused(false);
    Frames(5);
    EXPECT_FALSE(sound.IsPlaying());  // its remaining half second
    EXPECT_TRUE(later.IsPlaying());
    Frames(5);
    EXPECT_FALSE(later.IsPlaying());
}

TEST_F(AudioTest, HidingAnObjectStopsItsSoundAndPlayOnAwakeStartsItWhenShown) {
    AudioSource& music = Source("BgSound", "music");
    music.playOnAwake = true;
    music.loop = true;
    // The flags were set after the component was attached, so nothing has started yet; showing the
    // object again is what starts the music.
    music.Owner().SetActive(false);
    EXPECT_FALSE(music.IsPlaying());
    music.Owner().SetActive(true);
    EXPECT_TRUE(music.IsPlaying());

    AudioSource& sound = Source("BallCatchSound", "catch");
    sound.Play();
    sound.Owner().SetActive(false);
    EXPECT_FALSE(sound.IsPlaying());
    sound.Play();  // a hidden source stays silent
    EXPECT_FALSE(sound.IsPlaying());
}

TEST_F(AudioTest, APlayOnAwakeSourceStartsWhenAddedAndItsCopyHasItsOwnVoice) {
    GameObject& object = engine.Objects().Create("BgSound");
    AudioSource& music = object.AddComponent<AudioSource>();
    music.clip = "music";
    music.playOnAwake = true;
    music.loop = true;
    music.Play();
    // Play is never called on the copy: playOnAwake starts it, giving two voices. Destroying the
    // original then ends only its own.
    GameObject& copy = engine.Objects().Instantiate(object);
    EXPECT_TRUE(testsupport::MustHave<AudioSource>(copy, "copy's AudioSource").IsPlaying());
    EXPECT_EQ(audio().PlayingCount(), 2u);
    engine.Objects().DestroyImmediate(object);
    EXPECT_EQ(audio().PlayingCount(), 1u);
    EXPECT_TRUE(testsupport::MustHave<AudioSource>(copy, "copy's AudioSource").IsPlaying());
}

TEST_F(AudioTest, AnUnknownClipIsReportedOnceAndNotPlayed) {
    AudioSource& sound = Source("eatingsound", "crunch");
    sound.Play();
    sound.Play();
    EXPECT_FALSE(sound.IsPlaying());
    int warnings = 0;
    for (const LogLine& line : engine.Logger().Lines())
        if (line.level == LogLevel::Warning && line.text == "Audio clip not found: crunch") ++warnings;
    EXPECT_EQ(warnings, 1);
}

// Counts the stops it is told, even after it has been replaced.
struct CountingBackend : SilentAudioBackend {
    // Must be set before the first Stop, which dereferences it unchecked, and the counter must
    // outlive the backend's use.
    int* stops = nullptr;
    void Stop(AudioVoice voice) override {
        ++*stops;
        SilentAudioBackend::Stop(voice);
    }
};

TEST_F(AudioTest, ANewBackendStartsWithoutTheOldVoices) {
    int oldStops = 0;
    auto& counting = audio().SetBackend(std::make_unique<CountingBackend>());
    counting.stops = &oldStops;
    counting.SetClipLength("music", 30.0);
    AudioSource& music = Source("BgSound", "music");
    music.loop = true;
    music.Play();
    ASSERT_TRUE(music.IsPlaying());

    auto& fresh = audio().SetBackend(std::make_unique<SilentAudioBackend>());
    // Replacing the backend stopped the one playing voice on the old backend. The source doesn't
    // move over by itself; it needs a new Play.
    EXPECT_EQ(oldStops, 1);
    EXPECT_FALSE(music.IsPlaying());
    fresh.SetClipLength("music", 30.0);
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(fresh.VoiceCount(), 1u);
}

}  // namespace

// The builder sets playOnAwake only after AddComponent, so a check made at attachment would miss
// it. The source must start when the scene wakes, once the builder has returned.
TEST(AudioSourceWake, PlayOnAwakeSetByASceneBuilderPlaysWhenTheSceneWakes) {
    engine::Engine engine(engine::EngineOptions{"/tmp/hookfall-audio-wake", 1});
    auto& backend =
        engine.Service<engine::AudioService>().SetBackend(std::make_unique<engine::SilentAudioBackend>());
    backend.SetClipLength("music", 30.0);
    engine::AudioSource* source = nullptr;
    engine.Scenes().Register(0, "Menu", [&](engine::Engine& e) {
        source = &e.Objects().Create("music").AddComponent<engine::AudioSource>();
        source->clip = "music";  // set after the component is attached, as builders do
        source->loop = true;
        source->playOnAwake = true;
    });
    engine.Scenes().LoadImmediately(0);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
}
