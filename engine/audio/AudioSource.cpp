#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

AudioSource::AudioSource(const AudioSource& other)
    : Cloneable(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake) {}

void AudioSource::Play() {
    if (!Owner().ActiveInHierarchy()) return;  // a hidden source is silent
    AudioService& audio = GetEngine().Service<AudioService>();
    audio.Stop(voice_);
    voice_ = audio.Play(clip, volume, loop);
}

void AudioSource::Stop() {
    if (voice_ == 0) return;
    if (auto* audio = GetEngine().FindService<AudioService>()) audio->Stop(voice_);
    voice_ = 0;
}

bool AudioSource::IsPlaying() const {
    const auto* audio = GetEngine().FindService<AudioService>();
    return audio && audio->IsPlaying(voice_);
}

void AudioSource::OnAwake() {
    // At the wake-up rather than on attach, so a scene builder's clip and flag are in place.
    if (playOnAwake) Play();
}

void AudioSource::OnDetached() {
    Stop();
}

void AudioSource::OnActiveChanged(bool activeInHierarchy) {
    if (!activeInHierarchy) {
        Stop();
    } else if (playOnAwake) {
        Play();
    }
}

}  // namespace engine
