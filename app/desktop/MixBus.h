#pragma once

// The sample arithmetic around the mixer, in plain C++ so it is tested offline: each voice's
// gain moves to its target over a few milliseconds (a stop, a start over a playing sound, a
// mute: never a step in one sample), and after the mix a master gain and a soft limiter keep
// the output's peaks clear of full scale.

#include <atomic>
#include <cstdint>
#include <vector>

namespace desktop {

// How loud the clips go into the mixer: their peaks (0.8 after levelling) sit well below
// full scale, so a catch over the music's loudest spot sums without clipping.
inline constexpr float kClipScale = 0.6f * 32767.0f;
// The clip's samples in the device's interleaved signed 16-bit format, scaled by kClipScale.
std::vector<std::int16_t> ClipPcm(const std::vector<float>& samples, int channels);

// A gain that ramps linearly to its target. The target is set on the main thread; the samples
// are processed on the audio thread.
class GainRamp {
public:
    static constexpr double kRampSeconds = 0.005;
    explicit GainRamp(int rate = 44100);
    void SetRate(int rate);
    // The gain the voice starts at, at once: for a voice just started on a quiet channel.
    void Start(float gain);
    void SetTarget(float gain);
    float Target() const { return target_.load(std::memory_order_relaxed); }
    // Applies the gain to interleaved frames in place.
    void Apply(std::int16_t* samples, int frames, int channels);
    // Or frame by frame: Begin once per buffer, then one NextGain per frame.
    void Begin();
    float NextGain();
    // The ramp has reached a target of zero: the voice is silent.
    bool Silent() const { return silent_.load(std::memory_order_relaxed); }

private:
    std::atomic<float> target_{1.0f};
    std::atomic<bool> snap_{true};
    std::atomic<bool> silent_{false};
    float gain_ = 1.0f;
    float step_ = 1.0f;
};

// What follows the mix: the master gain (mute and unmute ramp), then a soft limiter whose
// output never passes kCeiling, transparent below kKnee.
class MasterBus {
public:
    static constexpr float kKnee = 0.63f;     // about -4 dBFS
    static constexpr float kCeiling = 0.84f;  // -1.5 dBFS, so inter-sample peaks stay under -1 dBTP
    explicit MasterBus(int rate = 44100) : master_(rate) {}
    void SetRate(int rate) { master_.SetRate(rate); }
    void SetMuted(bool muted) { master_.SetTarget(muted ? 0.0f : 1.0f); }
    void Process(std::int16_t* samples, int frames, int channels);
    static float Limit(float x);

private:
    GainRamp master_;
};

}  // namespace desktop
