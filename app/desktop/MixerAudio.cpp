#include "app/desktop/MixerAudio.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/SoundSynth.h"
#include "engine/audio/SilentAudioBackend.h"

namespace desktop {

namespace {
constexpr int kMixerChannels = 24;
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    backend->open_ = true;
    Uint16 format = 0;
    Mix_QuerySpec(&backend->rate_, &format, &backend->channels_);
    backend->channels_ = std::max(1, backend->channels_);
    Mix_AllocateChannels(kMixerChannels);
    backend->channelVoice_.assign(kMixerChannels, 0);
    for (const ClipInfo& info : SynthClips()) {
        if (info.music) continue;
        backend->clips_.emplace(std::string(info.id),
                                backend->MakeClip(SynthesizeClip(info.id, backend->rate_)));
    }
    MixerAudioBackend* self = backend.get();
    int rate = backend->rate_;
    backend->musicWorker_ = std::thread([self, rate] {
        self->musicSamples_ = SynthesizeClip("music", rate);
        self->musicSynthesised_ = true;
    });
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    if (musicWorker_.joinable()) musicWorker_.join();
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [id, clip] : clips_)
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudioBackend::Clip MixerAudioBackend::MakeClip(const std::vector<float>& samples) const {
    Clip clip;
    clip.pcm.resize(samples.size() * static_cast<std::size_t>(channels_));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        auto v = static_cast<Sint16>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32000.0f));
        for (int c = 0; c < channels_; ++c)
            clip.pcm[i * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)] = v;
    }
    if (!clip.pcm.empty())
        clip.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.pcm.data()),
                                       static_cast<Uint32>(clip.pcm.size() * sizeof(Sint16)));
    return clip;
}

double MixerAudioBackend::ClipLength(std::string_view clip) const {
    const ClipInfo* info = FindSynthClip(clip);
    return info ? info->seconds : -1.0;
}

bool MixerAudioBackend::OnChannel(engine::AudioVoice id, const Voice& voice) const {
    return voice.channel >= 0 && channelVoice_[static_cast<std::size_t>(voice.channel)] == id;
}

void MixerAudioBackend::Start(engine::AudioVoice id, Voice& voice) {
    auto it = clips_.find(voice.clip);
    if (it == clips_.end() || !it->second.chunk) return;
    int channel = Mix_PlayChannel(-1, it->second.chunk, voice.loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channelVoice_.size())) return;  // every channel busy
    voice.channel = channel;
    channelVoice_[static_cast<std::size_t>(channel)] = id;
    Mix_Volume(channel, static_cast<int>(std::lround(voice.volume * MIX_MAX_VOLUME)));
    if (voice.paused || hostPaused_) Mix_Pause(channel);
}

void MixerAudioBackend::Play(engine::AudioVoice id, std::string_view clip, float volume, bool loop) {
    const ClipInfo* info = FindSynthClip(clip);
    if (!info) return;
    Voice voice;
    voice.clip = std::string(info->id);
    voice.volume = volume;
    voice.loop = loop;
    if (info->music && !musicChunk_) {
        voice.waitingForMusic = true;
        voices_[id] = voice;
        return;
    }
    Start(id, voice);
    voices_[id] = voice;
}

void MixerAudioBackend::Stop(engine::AudioVoice id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    if (OnChannel(id, it->second)) {
        Mix_HaltChannel(it->second.channel);
        channelVoice_[static_cast<std::size_t>(it->second.channel)] = 0;
    }
    voices_.erase(it);
}

void MixerAudioBackend::Pause(engine::AudioVoice id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second.paused = true;
    if (OnChannel(id, it->second)) Mix_Pause(it->second.channel);
}

void MixerAudioBackend::Resume(engine::AudioVoice id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second.paused = false;
    if (OnChannel(id, it->second) && !hostPaused_) Mix_Resume(it->second.channel);
}

bool MixerAudioBackend::IsPlaying(engine::AudioVoice id) const {
    auto it = voices_.find(id);
    if (it == voices_.end()) return false;
    if (it->second.waitingForMusic) return true;
    // Mix_Playing counts a paused channel as playing, as the engine expects.
    return OnChannel(id, it->second) && Mix_Playing(it->second.channel) != 0;
}

bool MixerAudioBackend::Held(engine::AudioVoice id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && OnChannel(id, it->second) && Mix_Paused(it->second.channel) != 0;
}

void MixerAudioBackend::LoadMusicIfReady() {
    if (musicChunk_ || !musicSynthesised_) return;
    if (musicWorker_.joinable()) musicWorker_.join();
    Clip clip = MakeClip(musicSamples_);
    musicSamples_ = {};
    musicChunk_ = clip.chunk;
    clips_["music"] = std::move(clip);
    for (auto& [id, voice] : voices_)
        if (voice.waitingForMusic) {
            voice.waitingForMusic = false;
            Start(id, voice);
        }
}

void MixerAudioBackend::WaitForMusic() {
    if (musicWorker_.joinable()) musicWorker_.join();
    LoadMusicIfReady();
}

void MixerAudioBackend::Advance(std::int64_t /*realMicros*/) {
    LoadMusicIfReady();
    // Forget voices whose sound has ended.
    for (auto it = voices_.begin(); it != voices_.end();) {
        const Voice& v = it->second;
        bool ended = !v.waitingForMusic && (!OnChannel(it->first, v) || Mix_Playing(v.channel) == 0);
        it = ended ? voices_.erase(it) : std::next(it);
    }
}

void MixerAudioBackend::SetHostPaused(bool paused) {
    if (paused == hostPaused_) return;
    hostPaused_ = paused;
    for (const auto& [id, voice] : voices_) {
        if (!OnChannel(id, voice)) continue;
        if (paused)
            Mix_Pause(voice.channel);
        else if (!voice.paused)
            Mix_Resume(voice.channel);
    }
}

void MixerAudioBackend::SetMuted(bool muted) {
    muted_ = muted;
    Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

void AddSynthClipLengths(engine::SilentAudioBackend& backend) {
    for (const ClipInfo& info : SynthClips()) backend.SetClipLength(std::string(info.id), info.seconds);
    backend.SetClipLength("eating", FindSynthClip("eat")->seconds);
    backend.SetClipLength("eatingsound", FindSynthClip("eat")->seconds);
}

}  // namespace desktop
