/*
 * Float clips become interleaved 16-bit samples here, gains glide towards their targets, and the
 * finished mix is limited. One thread sets a ramp's target through atomics; the processing side
 * moves the gain itself, one step a frame. Begin must run before a buffer's first NextGain, so
 * that a fresh start takes effect there.
 */
#include "app/desktop/MixBus.h"

#include <algorithm>
#include <cmath>

namespace desktop {

std::vector<std::int16_t> ClipPcm(const std::vector<float>& samples, int channels) {
    const auto count = static_cast<std::size_t>(std::max(1, channels));
    std::vector<std::int16_t> pcm(samples.size() * count);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Clamping comes before scaling, so a sample of 2.0 counts as 1.0 and gives 19660, well
        // inside 16 bits.
        auto v = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * kClipScale));
        for (std::size_t c = 0; c < count; ++c) pcm[i * count + c] = v;
    }
    return pcm;
}

GainRamp::GainRamp(int rate) {
    SetRate(rate);
}

void GainRamp::SetRate(int rate) {
    // At 44100 Hz this is 1 / 220.5, so a full fade takes 221 frames. The outer max keeps the step
    // at 1 or less.
    step_ = 1.0f / static_cast<float>(std::max(1.0, kRampSeconds * std::max(rate, 1)));
}

void GainRamp::Start(float gain) {
    target_.store(gain, std::memory_order_relaxed);
    silent_.store(gain <= 0, std::memory_order_relaxed);
    // Stored last, with release: the exchange in Begin that sees the flag also sees the new
    // target.
    snap_.store(true, std::memory_order_release);
}

void GainRamp::SetTarget(float gain) {
    target_.store(gain, std::memory_order_relaxed);
    if (gain > 0) silent_.store(false, std::memory_order_relaxed);
}

float GainRamp::NextGain() {
    const float target = target_.load(std::memory_order_relaxed);
    if (gain_ < target)
        gain_ = std::min(target, gain_ + step_);
    else if (gain_ > target)
        gain_ = std::max(target, gain_ - step_);
    return gain_;
}

void GainRamp::Begin() {
    if (snap_.exchange(false, std::memory_order_acquire)) gain_ = target_.load(std::memory_order_relaxed);
}

void GainRamp::Apply(std::int16_t* samples, int frames, int channels) {
    Begin();
    for (int f = 0; f < frames; ++f) {
        const float g = NextGain();
        for (int c = 0; c < channels; ++c) {
            std::int16_t& s = samples[f * channels + c];
            s = static_cast<std::int16_t>(std::lround(static_cast<float>(s) * g));
        }
    }
    if (gain_ <= 0 && target_.load(std::memory_order_relaxed) <= 0)
        silent_.store(true, std::memory_order_relaxed);
}

float MasterBus::Limit(float x) {
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    // Above the knee the curve bends smoothly (same slope at the knee) towards the ceiling.
    constexpr float room = kCeiling - kKnee;
    // For 1.0 this gives 0.63 + 0.21 * tanh(1.76), about 0.828.
    const float y = kKnee + room * std::tanh((a - kKnee) / room);
    return x < 0 ? -y : y;
}

void MasterBus::Process(std::int16_t* samples, int frames, int channels) {
    master_.Begin();
    for (int f = 0; f < frames; ++f) {
        const float g = master_.NextGain();
        for (int c = 0; c < channels; ++c) {
            std::int16_t& s = samples[f * channels + c];
            s = static_cast<std::int16_t>(
                std::lround(Limit(static_cast<float>(s) / 32768.0f * g) * 32767.0f));
        }
    }
}

}  // namespace desktop
