#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing but keeps time like a mixer: a voice that does not loop stops playing once
// its clip's length of real time has passed without pause. Clip lengths are given up front.
class SilentAudioBackend : public AudioBackend {
public:
    void SetClipLength(std::string clip, double seconds);

    double ClipLength(std::string_view clip) const override;
    void Play(AudioVoice voice, std::string_view clip, float volume, bool loop) override;
    void Stop(AudioVoice voice) override;
    void Pause(AudioVoice voice) override;
    void Resume(AudioVoice voice) override;
    bool IsPlaying(AudioVoice voice) const override;
    void Advance(std::int64_t realMicros) override;

    // Real time a voice has played, in microseconds (0 for an unknown voice).
    std::int64_t PlayedMicros(AudioVoice voice) const;
    std::size_t VoiceCount() const { return voices_.size(); }

private:
    struct Voice {
        std::int64_t lengthUs = 0;
        std::int64_t playedUs = 0;
        bool loop = false;
        bool paused = false;
    };
    std::map<std::string, double, std::less<>> lengths_;
    std::map<AudioVoice, Voice> voices_;
};

}  // namespace engine
