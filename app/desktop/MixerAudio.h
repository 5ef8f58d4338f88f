#pragma once

// The engine's audio backend on SDL2_mixer: the synthesised clips on mixer channels, one
// channel per voice.
//
// Opening a sound device can take a tenth of a second (longer where there is none to find),
// so the host opens it on the main thread only after its first frame is shown, and the clips
// are synthesised on a worker thread, or, where there are no threads (the page), a few
// milliseconds at a time in each frame. Until then voices wait, counted as playing, and start
// once the device is open if they are still wanted; the music, synthesised last, likewise.
// Without a device the backend keeps time silently, like the engine's silent backend, so the
// game runs the same.

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/content/sound/SoundSynth.h"
#include "app/desktop/MixBus.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

namespace desktop {

class MixerAudioBackend : public engine::AudioBackend {
public:
    // Called once, on the main thread, when opening the device failed.
    using FailureReport = std::function<void(const std::string& reason)>;

    // Where the clips are made once the device is open: on a worker thread, or in slices of a
    // few milliseconds at each Advance (a host without threads: no frame waits for them all).
    enum class Making { OnAWorker, BetweenFrames };
    // A backend whose sounds wait (keeping time) until OpenDevice; nothing is opened yet.
    static std::unique_ptr<MixerAudioBackend> Start(FailureReport onFailure = {},
                                                    Making making = Making::OnAWorker);
    // Opens SDL's audio and the mixer on the calling thread, which must be the main one (hosts
    // call it once their first frame is shown, so that frame never waits for a device), then
    // makes the clips on a worker. Once only; the waits below call it too.
    void OpenDevice();
    // Opens the device and waits for it: null with the reason when there is none (tests).
    static std::unique_ptr<MixerAudioBackend> Open(std::string& error);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    double ClipLength(std::string_view clip) const override;
    void Play(engine::AudioVoice voice, std::string_view clip, float volume, bool loop) override;
    void Stop(engine::AudioVoice voice) override;
    void Pause(engine::AudioVoice voice) override;
    void Resume(engine::AudioVoice voice) override;
    bool IsPlaying(engine::AudioVoice voice) const override;
    void Advance(std::int64_t realMicros) override;

    // The host's own pause (window in the background): every channel holds, whatever the
    // game's pause says, and only the voices the game has not paused go on afterwards.
    void SetHostPaused(bool paused);
    bool HostPaused() const { return hostPaused_; }
    void SetMuted(bool muted) override;
    bool Muted() const { return muted_; }

    enum class State { Opening, Ready, Silent };
    State CurrentState() const { return state_; }
    bool MusicReady() const { return musicChunk_ != nullptr; }
    // The voice's channel holds its place (paused by the game or by the host).
    bool Held(engine::AudioVoice voice) const;
    // Blocks until the device is open (or known to be missing), then until the music is loaded.
    void WaitForDevice();
    void WaitForMusic();

private:
    MixerAudioBackend() = default;
    struct Clip {
        std::vector<std::int16_t> pcm;  // in the device's format
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice {
        std::string clip;
        int channel = -1;
        float volume = 1;
        bool loop = false;
        bool paused = false;
        bool waiting = false;  // for the device or the music
    };
    // What the opening finds (main thread) and the worker makes.
    struct Opened {
        bool ok = false;
        std::string error;
        int rate = 44100;
        int channels = 2;
        std::map<std::string, std::vector<float>, std::less<>> effects;
        std::vector<float> music;
    };

    void Synthesize();
    // Makes clips for about budgetMicros (at least one step), when they are made between frames.
    void MakeSome(std::int64_t budgetMicros);
    void FinishOpening();
    Clip MakeClip(const std::vector<float>& samples) const;
    void StartVoice(engine::AudioVoice id, Voice& voice);
    bool OnChannel(engine::AudioVoice id, const Voice& voice) const;
    void LoadMusicIfReady();
    // Each channel's fade, run on the audio thread over the channel's samples before the mix.
    struct ChannelFade {
        GainRamp ramp;
        int channels = 2;
    };
    static void FadeChannel(int channel, void* stream, int bytes, void* fade);
    static void AfterMix(void* backend, Uint8* stream, int bytes);

    State state_ = State::Opening;
    FailureReport onFailure_;
    Making making_ = Making::OnAWorker;
    std::thread worker_;
    // Between frames: the clips left to make (effects first, the music last), the one under way.
    std::vector<const host::ClipInfo*> toMake_;
    std::optional<host::ClipSynthesis> makingClip_;
    Opened opened_;  // written by the worker until the flags below say otherwise
    std::atomic<bool> deviceDone_{false};
    std::atomic<bool> musicDone_{false};
    bool deviceOpen_ = false;
    bool openRequested_ = false;

    int rate_ = 44100;
    int channels_ = 2;
    std::map<std::string, Clip, std::less<>> clips_;
    std::map<engine::AudioVoice, Voice> voices_;
    std::vector<engine::AudioVoice> channelVoice_;
    std::vector<std::unique_ptr<ChannelFade>> fades_;  // one per channel
    MasterBus bus_;
    Mix_Chunk* musicChunk_ = nullptr;
    engine::SilentAudioBackend silent_;
    bool hostPaused_ = false;
    bool muted_ = false;
};

}  // namespace desktop
