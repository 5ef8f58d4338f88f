// The synthesised clips and the mixer backend on SDL's dummy audio driver.

#include <cmath>
#include <numbers>

#include "app/content/sound/SoundSynth.h"
#include "app/desktop/MixerAudio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "tests/desktop/DesktopFixture.h"

namespace desktoptest {
namespace {

class SynthClipTest : public ::testing::TestWithParam<host::ClipInfo> {};

TEST_P(SynthClipTest, IsAudibleAndAsLongAsItSays) {
    const host::ClipInfo& clip = GetParam();
    constexpr int kRate = 22050;
    std::vector<float> samples = host::SynthesizeClip(clip.id, kRate);
    EXPECT_NEAR(static_cast<double>(samples.size()), clip.seconds * kRate, 2.0);
    float peak = 0;
    double energy = 0;
    for (float s : samples) {
        ASSERT_TRUE(std::isfinite(s));
        peak = std::max(peak, std::fabs(s));
        energy += static_cast<double>(s) * s;
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.5f);
    EXPECT_GT(std::sqrt(energy / static_cast<double>(samples.size())), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Clips, SynthClipTest,
                         ::testing::ValuesIn(host::SynthClips().begin(), host::SynthClips().end()),
                         [](const ::testing::TestParamInfo<host::ClipInfo>& param) {
                             return std::string(param.param.id);
                         });

TEST(SynthTest, EatingSoundAnswersToItsNames) {
    ASSERT_NE(host::FindSynthClip("eating"), nullptr);
    EXPECT_EQ(host::FindSynthClip("eatingsound")->id, "eat");
    EXPECT_EQ(host::FindSynthClip("no-such-clip"), nullptr);
    EXPECT_TRUE(host::SynthesizeClip("no-such-clip", 22050).empty());
}

// A host without threads makes the clips a step at a time between frames, the music beside
// the effects: each clip comes out as it does made whole, whatever is made in between.
TEST(SynthTest, ClipsMadeAStepAtATimeAndInterleavedAreTheSameAsMadeWhole) {
    constexpr int kRate = 22050;
    std::vector<host::ClipSynthesis> making;
    for (const host::ClipInfo& clip : host::SynthClips()) making.emplace_back(clip.id, kRate);
    std::size_t steps = 0;
    for (bool any = true; any;) {
        any = false;
        for (host::ClipSynthesis& clip : making)
            if (!clip.Done()) {
                clip.Step();
                ++steps;
                any = true;
            }
    }
    EXPECT_GT(steps, 2 * making.size()) << "the clips are not made in steps";
    for (std::size_t i = 0; i < making.size(); ++i) {
        const std::string_view id = host::SynthClips()[i].id;
        EXPECT_EQ(making[i].Take(), host::SynthesizeClip(id, kRate)) << id;
    }
    host::ClipSynthesis unknown("no-such-clip", kRate);
    EXPECT_TRUE(unknown.Done());
    EXPECT_TRUE(unknown.Take().empty());
}

// A two-pole Butterworth section (low or high pass) at the cut-off.
struct Biquad {
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Biquad(bool high, double cutoff, int rate) {
        const double w = 2 * std::numbers::pi * cutoff / rate, alpha = std::sin(w) / std::sqrt(2.0);
        const double c = std::cos(w), a0 = 1 + alpha;
        b0 = (high ? (1 + c) : (1 - c)) / 2 / a0;
        b1 = (high ? -(1 + c) : (1 - c)) / a0;
        b2 = b0;
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The energy of the samples on one side of the cut-off (two sections: 24 dB an octave).
double BandEnergy(const std::vector<float>& samples, bool high, double cutoff, int rate) {
    Biquad first(high, cutoff, rate), second(high, cutoff, rate);
    double energy = 0;
    for (float s : samples) {
        const double y = second(first(s));
        energy += y * y;
    }
    return energy;
}

// A phone's speaker plays little below a few hundred hertz: the music and the game-over
// sound carry most of their energy above 300 Hz, so they stay heard there.
TEST(SynthTest, MusicAndLoseSoundCarryTheirWeightAbove300Hz) {
    constexpr int kRate = 22050;
    for (const char* clip : {"music", "lose"}) {
        const std::vector<float> samples = host::SynthesizeClip(clip, kRate);
        const double above = BandEnergy(samples, true, 300, kRate);
        const double below = BandEnergy(samples, false, 300, kRate);
        EXPECT_GT(above, below) << clip << ": " << above / (above + below) * 100 << "% above 300 Hz";
    }
}

TEST(SilentFallbackTest, KnowsEveryClipLength) {
    engine::SilentAudioBackend silent;
    host::AddSynthClipLengths(silent);
    for (const host::ClipInfo& clip : host::SynthClips())
        EXPECT_DOUBLE_EQ(silent.ClipLength(clip.id), clip.seconds);
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseDummyDrivers();
        std::string error;
        mixer_ = desktop::MixerAudioBackend::Open(error);
        ASSERT_NE(mixer_, nullptr) << error;
    }
    std::unique_ptr<desktop::MixerAudioBackend> mixer_;
};

TEST_F(MixerTest, PlaysStopsAndKnowsItsClips) {
    EXPECT_NEAR(mixer_->ClipLength("win"), 1.4, 1e-9);
    EXPECT_LT(mixer_->ClipLength("no-such-clip"), 0);
    mixer_->Play(1, "catch", 1.0f, false);
    EXPECT_TRUE(mixer_->IsPlaying(1));
    mixer_->Stop(1);
    EXPECT_FALSE(mixer_->IsPlaying(1));
    mixer_->Play(2, "no-such-clip", 1.0f, false);
    EXPECT_FALSE(mixer_->IsPlaying(2));
}

TEST_F(MixerTest, MusicStartedBeforeItIsReadyPlaysOnceItIs) {
    mixer_->Play(5, "music", 0.6f, true);
    EXPECT_TRUE(mixer_->IsPlaying(5));
    mixer_->WaitForMusic();
    EXPECT_TRUE(mixer_->MusicReady());
    mixer_->Advance(16667);
    EXPECT_TRUE(mixer_->IsPlaying(5));
}

TEST_F(MixerTest, HostPauseHoldsEveryVoiceAndKeepsTheGamesOwnPause) {
    mixer_->Play(1, "win", 1.0f, true);
    mixer_->Play(2, "lose", 1.0f, true);
    mixer_->Pause(2);  // the game's pause
    ASSERT_FALSE(mixer_->Held(1));
    ASSERT_TRUE(mixer_->Held(2));
    mixer_->SetHostPaused(true);
    EXPECT_TRUE(mixer_->Held(1));
    EXPECT_TRUE(mixer_->IsPlaying(1));  // held, not ended
    mixer_->Play(3, "catch", 1.0f, false);
    EXPECT_TRUE(mixer_->Held(3));  // a sound started meanwhile waits too
    mixer_->SetHostPaused(false);
    EXPECT_FALSE(mixer_->Held(1));
    EXPECT_TRUE(mixer_->Held(2));  // still paused by the game
    EXPECT_FALSE(mixer_->Held(3));
}

TEST(MixerStartTest, SoundsWaitForTheDeviceAndPlayOnceItIsOpen) {
    UseDummyDrivers();
    auto mixer = desktop::MixerAudioBackend::Start();
    mixer->Play(1, "win", 1.0f, true);  // most likely before the device is open
    EXPECT_TRUE(mixer->IsPlaying(1));
    mixer->WaitForDevice();
    ASSERT_EQ(mixer->CurrentState(), desktop::MixerAudioBackend::State::Ready);
    EXPECT_TRUE(mixer->IsPlaying(1));
    EXPECT_FALSE(mixer->Held(1));
}

// SDL's audio is opened on the thread that asks for it (the host's main thread, once its first
// frame is shown), never behind its back on a worker: until then nothing is open, however long
// the game runs, and sounds keep their time.
TEST(MixerStartTest, TheDeviceOpensOnlyWhenTheHostOpensIt) {
    UseDummyDrivers();
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    auto mixer = desktop::MixerAudioBackend::Start();
    mixer->Play(1, "win", 1.0f, true);
    for (int i = 0; i < 50; ++i) {
        mixer->Advance(20000);
        SDL_Delay(1);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(mixer->CurrentState(), desktop::MixerAudioBackend::State::Opening);
    EXPECT_TRUE(mixer->IsPlaying(1));
    mixer->OpenDevice();
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);  // open when the call returns
    mixer->WaitForDevice();
    EXPECT_EQ(mixer->CurrentState(), desktop::MixerAudioBackend::State::Ready);
    EXPECT_TRUE(mixer->IsPlaying(1));
}

// Without threads the clips are made in the frames after the device opens, a few
// milliseconds in each: opening makes none, the effects come first and the music last, and the
// sounds that waited play.
TEST(MixerStartTest, ClipsMadeBetweenFramesComeOverSeveralFramesAndThenPlay) {
    UseDummyDrivers();
    using Making = desktop::MixerAudioBackend::Making;
    auto mixer = desktop::MixerAudioBackend::Start({}, Making::BetweenFrames);
    mixer->Play(1, "win", 1.0f, true);
    mixer->Play(2, "music", 0.6f, true);
    mixer->OpenDevice();
    EXPECT_EQ(mixer->CurrentState(), desktop::MixerAudioBackend::State::Opening) << "made at once";
    int framesToEffects = 0, framesToMusic = 0;
    for (int frame = 1; frame <= 100'000 && !mixer->MusicReady(); ++frame) {
        mixer->Advance(16667);
        if (!framesToEffects && mixer->CurrentState() == desktop::MixerAudioBackend::State::Ready)
            framesToEffects = frame;
        if (mixer->MusicReady()) framesToMusic = frame;
        EXPECT_TRUE(mixer->IsPlaying(1));
        EXPECT_TRUE(mixer->IsPlaying(2));
    }
    ASSERT_GT(framesToEffects, 1);
    ASSERT_GT(framesToMusic, framesToEffects);
    EXPECT_FALSE(mixer->Held(1));
    EXPECT_FALSE(mixer->Held(2));
    mixer->Play(3, "catch", 1.0f, false);
    EXPECT_TRUE(mixer->IsPlaying(3));
}

TEST(MixerStartTest, WithoutADeviceSoundsKeepTimeSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string reason;
    auto mixer = desktop::MixerAudioBackend::Start([&reason](const std::string& why) { reason = why; });
    mixer->WaitForDevice();
    UseDummyDrivers();
    EXPECT_EQ(mixer->CurrentState(), desktop::MixerAudioBackend::State::Silent);
    EXPECT_FALSE(reason.empty());
    mixer->Play(1, "catch", 1.0f, false);
    EXPECT_TRUE(mixer->IsPlaying(1));
    mixer->Advance(200000);
    EXPECT_TRUE(mixer->IsPlaying(1));
    mixer->Advance(200000);  // past its 0.34 s
    EXPECT_FALSE(mixer->IsPlaying(1));
}

}  // namespace
}  // namespace desktoptest
