#pragma once

// The game's sounds, synthesised at start-up: the effects the scenes play (win, lose, catch,
// the eating sound) and the looping music. Plain C++; samples are mono floats in -1..1.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {
class SilentAudioBackend;
}

namespace host {

struct ClipInfo {
    std::string_view id;
    double seconds;
    bool music;  // long: synthesised in the background
};

// Every clip the synthesiser makes.
std::span<const ClipInfo> SynthClips();
// The clip an id names: "eating" and "eatingsound" are the eating sound "eat". Null when unknown.
const ClipInfo* FindSynthClip(std::string_view id);

// The samples of a clip at the rate; empty for an unknown id. The music loops seamlessly: its
// last sample leads into its first.
std::vector<float> SynthesizeClip(std::string_view id, int sampleRate);

// Lengths of the game's synthesised clips, so a silent backend knows when each one ends.
void AddSynthClipLengths(engine::SilentAudioBackend& backend);

}  // namespace host
