#pragma once

#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

// A sound on a scene object. Play starts the clip from the beginning (a sound still playing
// starts over); hiding the object or destroying it stops it. With playOnAwake the clip starts
// when the source is added to a shown object and whenever its object is shown again.
class AudioSource : public Cloneable<AudioSource, Component> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);  // a copy is silent until it plays

    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool IsPlaying() const;

    void OnAwake() override;
    void OnDetached() override;
    void OnActiveChanged(bool activeInHierarchy) override;

private:
    AudioVoice voice_ = 0;
};

}  // namespace engine
