/*
 * Plays clips by handing numbered voices to a replaceable backend and keeping a list of those it
 * started. Play adds a voice to the list, Stop and the per-frame prune take it off, and pausing or
 * swapping the backend walks it. The pause and mute flags are held here, so they outlast a swap.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"

namespace engine {

AudioService::AudioService(Engine& engine)
    : engine_(engine), backend_(std::make_unique<SilentAudioBackend>()) {}

AudioService::~AudioService() {
    for (AudioVoice voice : voices_) backend_->Stop(voice);
}

void AudioService::ReplaceBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    for (AudioVoice voice : voices_) backend_->Stop(voice);
    voices_.clear();
    backend_ = std::move(backend);
    // The pause needs no handing over: the list is empty now, and Play pauses each new voice
    // itself.
    backend_->SetMuted(muted_);
}

void AudioService::SetMuted(bool muted) {
    muted_ = muted;
    backend_->SetMuted(muted);
}

void AudioService::OnFrameBegin() {
    // Time moves before the prune, so a voice that this step brings to its end leaves the list in
    // the same call.
    backend_->Advance(engine_.Time().FrameRealMicros());
    Prune();
}

void AudioService::Prune() {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [this](AudioVoice v) { return !backend_->IsPlaying(v); }),
                  voices_.end());
}

AudioVoice AudioService::Play(std::string_view clip, float volume, bool loop) {
    if (clip.empty()) return 0;
    if (backend_->ClipLength(clip) < 0) {
        if (reportedClips_.emplace(clip).second)
            engine_.Logger().Warning("Audio clip not found: " + std::string(clip));
        return 0;
    }
    AudioVoice voice = nextVoice_++;
    backend_->Play(voice, clip, std::clamp(volume, 0.0f, 1.0f), loop);
    if (paused_) backend_->Pause(voice);
    voices_.push_back(voice);
    return voice;
}

void AudioService::Stop(AudioVoice voice) {
    auto it = std::find(voices_.begin(), voices_.end(), voice);
    // Covers 0 and voices already pruned; AudioSource passes 0 before its first sound.
    if (it == voices_.end()) return;
    voices_.erase(it);
    backend_->Stop(voice);
}

bool AudioService::IsPlaying(AudioVoice voice) const {
    // The list can still hold a voice that ended since the last prune, so the backend is asked
    // too.
    return voice != 0 && std::find(voices_.begin(), voices_.end(), voice) != voices_.end() &&
           backend_->IsPlaying(voice);
}

std::size_t AudioService::PlayingCount() const {
    return static_cast<std::size_t>(std::count_if(voices_.begin(), voices_.end(),
                                                  [this](AudioVoice v) { return backend_->IsPlaying(v); }));
}

void AudioService::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (AudioVoice voice : voices_) {
        if (paused)
            backend_->Pause(voice);
        else
            backend_->Resume(voice);
    }
}

}  // namespace engine
