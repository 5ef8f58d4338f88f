#pragma once

// The engine's audio backend on SDL2_mixer: the synthesised clips on mixer channels, one
// channel per voice. The music is synthesised on a worker thread while the game starts; a
// music voice started before it is ready begins as soon as it is.

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {
class SilentAudioBackend;
}

namespace desktop {

class MixerAudioBackend : public engine::AudioBackend {
public:
    // Opens the audio device and synthesises the effects; null with the reason when there is
    // no device.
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
    void SetMuted(bool muted);
    bool Muted() const { return muted_; }
    bool MusicReady() const { return musicChunk_ != nullptr; }
    // The voice's channel holds its place (paused by the game or by the host).
    bool Held(engine::AudioVoice voice) const;
    // Blocks until the music is synthesised and loaded (tests).
    void WaitForMusic();

private:
    MixerAudioBackend() = default;
    struct Clip {
        std::vector<Sint16> pcm;  // in the device's format
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice {
        std::string clip;
        int channel = -1;
        float volume = 1;
        bool loop = false;
        bool paused = false;
        bool waitingForMusic = false;
    };
    Clip MakeClip(const std::vector<float>& samples) const;
    void Start(engine::AudioVoice id, Voice& voice);
    bool OnChannel(engine::AudioVoice id, const Voice& voice) const;
    void LoadMusicIfReady();

    int rate_ = 44100;
    int channels_ = 2;
    std::map<std::string, Clip, std::less<>> clips_;
    std::map<engine::AudioVoice, Voice> voices_;
    std::vector<engine::AudioVoice> channelVoice_;
    std::thread musicWorker_;
    std::atomic<bool> musicSynthesised_{false};
    std::vector<float> musicSamples_;
    Mix_Chunk* musicChunk_ = nullptr;
    bool hostPaused_ = false;
    bool muted_ = false;
    bool open_ = false;
};

// Gives a silent backend the lengths of every synthesised clip, so a game without an audio
// device keeps the same timing.
void AddSynthClipLengths(engine::SilentAudioBackend& backend);

}  // namespace desktop
