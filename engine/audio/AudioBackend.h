#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// One playing instance of a clip. The audio service hands out ids and never reuses one, so a
// stale id is simply unknown to the backend.
using AudioVoice = std::uint64_t;

// Where sound actually goes: the desktop host plugs in its mixer; headless runs use the
// silent backend. Called on the main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // The clip's length in seconds; negative when the backend does not know the clip.
    virtual double ClipLength(std::string_view clip) const = 0;

    // Starts the clip on a new voice (volume 0..1); a looping voice plays until stopped.
    virtual void Play(AudioVoice voice, std::string_view clip, float volume, bool loop) = 0;
    virtual void Stop(AudioVoice voice) = 0;
    // Pause holds a voice at its place; Resume goes on from there.
    virtual void Pause(AudioVoice voice) = 0;
    virtual void Resume(AudioVoice voice) = 0;
    // Started and not stopped or run out; a paused voice is still playing.
    virtual bool IsPlaying(AudioVoice voice) const = 0;

    // Muted: every voice goes on playing unheard, and is heard again when unmuted.
    virtual void SetMuted(bool /*muted*/) {}

    // Once per frame with the frame's real time, for backends that keep time themselves.
    virtual void Advance(std::int64_t /*realMicros*/) {}
};

}  // namespace engine
