#pragma once

// The game's sounds, synthesised at start-up: the effects the scenes play (win, lose, catch,
// the eating sound) and the looping music. Plain C++; samples are mono floats in -1..1.

#include <cstddef>
#include <memory>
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

// The same clip made a step at a time (a note, a drum hit, the final levelling: a few
// milliseconds each), so a host without threads makes its sounds between frames and no frame
// waits for them. The samples are SynthesizeClip's.
class ClipSynthesis {
public:
    ClipSynthesis(std::string_view id, int sampleRate);  // nothing to make for an unknown id
    ClipSynthesis(ClipSynthesis&&) noexcept;
    ClipSynthesis& operator=(ClipSynthesis&&) noexcept;
    ~ClipSynthesis();

    // Runs the next step; false once none is left.
    bool Step();
    bool Done() const;
    // The samples, running the steps that are left first; the synthesis is spent afterwards.
    std::vector<float> Take();

private:
    struct Steps;
    std::unique_ptr<Steps> steps_;
    std::size_t next_ = 0;
};

// Lengths of the game's synthesised clips, so a silent backend knows when each one ends.
void AddSynthClipLengths(engine::SilentAudioBackend& backend);

}  // namespace host
