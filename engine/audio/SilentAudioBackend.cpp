/*
 * Simulates playback with a table of clip lengths and a played-time counter per voice, without
 * producing sound. Play copies the clip's length into the voice, Advance adds frame time to it,
 * and IsPlaying compares the two.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <cmath>

namespace engine {

void SilentAudioBackend::SetClipLength(std::string clip, double seconds) {
    // A repeated name replaces its length, but voices already started keep the length they copied.
    lengths_[std::move(clip)] = seconds;
}

double SilentAudioBackend::ClipLength(std::string_view clip) const {
    auto it = lengths_.find(clip);
    return it == lengths_.end() ? -1.0 : it->second;
}

void SilentAudioBackend::Play(AudioVoice voice, std::string_view clip, float /*volume*/, bool loop) {
    double seconds = ClipLength(clip);
    Voice v;
    // 1.5 seconds becomes 1500000; an unknown clip (-1) or a zero length gives 0, which IsPlaying
    // reports as not playing even when looping.
    v.lengthUs = seconds > 0 ? std::llround(seconds * 1e6) : 0;
    v.loop = loop;
    voices_[voice] = v;
}

void SilentAudioBackend::Stop(AudioVoice voice) {
    voices_.erase(voice);
}

void SilentAudioBackend::Pause(AudioVoice voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = true;
}

void SilentAudioBackend::Resume(AudioVoice voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
}

bool SilentAudioBackend::IsPlaying(AudioVoice voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    const Voice& v = it->second;
    return v.loop ? v.lengthUs > 0 : v.playedUs < v.lengthUs;
}

void SilentAudioBackend::Advance(std::int64_t realMicros) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // A looping voice counts on past its length without wrapping, so PlayedMicros gives total
        // time, not a position in the clip. With frames of 250000, a 1500000 voice that does not
        // loop is erased on the sixth.
        if (!v.paused) v.playedUs += realMicros;
        if (!v.loop && v.playedUs >= v.lengthUs) {
            it = voices_.erase(it);  // run out, like a mixer channel that frees itself
        } else {
            ++it;
        }
    }
}

std::int64_t SilentAudioBackend::PlayedMicros(AudioVoice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0 : it->second.playedUs;
}

}  // namespace engine
