// The mix as the device hears it, rendered offline: the synthesised clips on faded channels,
// summed as the mixer sums them (16-bit, saturating), then through the post-mix bus.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "app/content/sound/SoundSynth.h"
#include "app/desktop/MixBus.h"

namespace desktoptest {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr std::size_t kBlock = 1024;  // frames per buffer, as the mixer opens the device

enum class Cue { Play, Stop, Mute, Unmute };
struct Event {
    double at;  // seconds; takes effect at the start of the buffer it falls in, as on the device
    Cue cue;
    std::string clip = {};  // Stop stops the latest voice of the clip
    float volume = 1;
    std::size_t fromFrame = 0;  // where in its clip a voice starts
};

struct Mix {
    std::vector<std::int16_t> out;  // interleaved, after the bus
    bool clampedBeforeTheBus = false;
};

std::size_t BlockOf(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate / static_cast<double>(kBlock)));
}

const std::vector<std::int16_t>& Pcm(const std::string& clip) {
    static std::map<std::string, std::vector<std::int16_t>> made;
    auto it = made.find(clip);
    if (it == made.end())
        it = made.emplace(clip, desktop::ClipPcm(host::SynthesizeClip(clip, kRate), kChannels)).first;
    return it->second;
}

Mix Render(const std::vector<Event>& events, double seconds) {
    struct Voice {
        std::string clip;
        const std::vector<std::int16_t>* pcm;
        std::size_t frame = 0;
        int volume = 128;
        bool loop = false;
        bool stopped = false;
        bool done = false;
        std::unique_ptr<desktop::GainRamp> fade = std::make_unique<desktop::GainRamp>(kRate);
    };
    std::vector<Voice> voices;
    desktop::MasterBus bus(kRate);
    Mix mix;
    const std::size_t blocks = BlockOf(seconds) + 1;
    mix.out.resize(blocks * kBlock * kChannels);
    std::vector<std::int16_t> channel(kBlock * kChannels);
    for (std::size_t b = 0; b < blocks; ++b) {
        for (const Event& e : events) {
            if (BlockOf(e.at) != b) continue;
            if (e.cue == Cue::Play) {
                Voice v;
                v.clip = e.clip;
                v.pcm = &Pcm(e.clip);
                v.volume = static_cast<int>(std::lround(e.volume * 128));
                v.loop = e.clip == "music";
                v.frame = e.fromFrame;
                v.fade->Start(1.0f);
                voices.push_back(std::move(v));
            } else if (e.cue == Cue::Stop) {
                for (auto it = voices.rbegin(); it != voices.rend(); ++it)
                    if (it->clip == e.clip && !it->stopped) {
                        it->stopped = true;
                        it->fade->SetTarget(0.0f);
                        break;
                    }
            } else {
                bus.SetMuted(e.cue == Cue::Mute);
            }
        }
        std::vector<std::int32_t> sum(kBlock * kChannels, 0);
        for (Voice& v : voices) {
            if (v.done) continue;
            const std::size_t frames = v.pcm->size() / kChannels;
            std::fill(channel.begin(), channel.end(), 0);
            for (std::size_t f = 0; f < kBlock && (v.loop || v.frame < frames); ++f, ++v.frame)
                for (int c = 0; c < kChannels; ++c)
                    channel[f * kChannels + c] = (*v.pcm)[(v.frame % frames) * kChannels + c];
            v.fade->Apply(channel.data(), static_cast<int>(kBlock), kChannels);
            for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += channel[i] * v.volume / 128;
            v.done = (!v.loop && v.frame >= frames) || (v.stopped && v.fade->Silent());
        }
        std::int16_t* out = mix.out.data() + b * kBlock * kChannels;
        for (std::size_t i = 0; i < sum.size(); ++i) {
            if (sum[i] > INT16_MAX || sum[i] < INT16_MIN) mix.clampedBeforeTheBus = true;
            out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum[i], INT16_MIN, INT16_MAX));
        }
        bus.Process(out, static_cast<int>(kBlock), kChannels);
    }
    return mix;
}

// The largest magnitude of a minus b (left channel) over frames [from, to).
int MaxDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b, std::size_t from,
                  std::size_t to) {
    int most = 0;
    for (std::size_t f = from; f < to && f * kChannels < a.size(); ++f)
        most = std::max(most, std::abs(a[f * kChannels] - b[f * kChannels]));
    return most;
}

struct StepCase {
    const char* name;
    std::vector<Event> heard;   // with the change
    std::vector<Event> before;  // the same without it: what went on playing until the change
    double change;
};

class MixStepTest : public ::testing::TestWithParam<StepCase> {};

// A stop, a replay over a playing voice, a mute and an unmute each come in over a few
// milliseconds, never in one sample: what the change takes away (or gives back) is, in its
// first half millisecond, a small part of what it is 10 to 20 ms later.
TEST_P(MixStepTest, NoStepInOneSample) {
    const StepCase& c = GetParam();
    const Mix heard = Render(c.heard, 2.0);
    const Mix before = Render(c.before, 2.0);
    const std::size_t frame = BlockOf(c.change) * kBlock;
    constexpr std::size_t kFirst = kRate / 2000;  // half a millisecond
    const int first = MaxDifference(heard.out, before.out, frame, frame + kFirst);
    const int later = MaxDifference(heard.out, before.out, frame + kRate / 100, frame + kRate / 50);
    ASSERT_GT(later, 1000) << c.name << ": the change is not heard";
    ASSERT_EQ(MaxDifference(heard.out, before.out, 0, frame), 0) << c.name;
    EXPECT_LT(first, later / 4) << c.name << " at " << c.change << " s";
}

const Event kMusic{0.0, Cue::Play, "music", 0.6f};

INSTANTIATE_TEST_SUITE_P(
    Changes, MixStepTest,
    ::testing::Values(
        StepCase{"LoseStoppedMidNote",
                 {kMusic, {0.1, Cue::Play, "lose"}, {0.6, Cue::Stop, "lose"}},
                 {kMusic, {0.1, Cue::Play, "lose"}},
                 0.6},
        StepCase{
            "CatchCutAndReplayed",
            {kMusic, {0.3, Cue::Play, "catch"}, {0.555, Cue::Stop, "catch"}, {0.555, Cue::Play, "catch"}},
            {kMusic, {0.3, Cue::Play, "catch"}, {0.555, Cue::Play, "catch"}},
            0.555},
        StepCase{"WinStoppedAtItsPeak",
                 {kMusic, {0.2, Cue::Play, "win"}, {0.65, Cue::Stop, "win"}},
                 {kMusic, {0.2, Cue::Play, "win"}},
                 0.65},
        StepCase{"MutedOverTheMusic", {kMusic, {0.8, Cue::Mute}}, {kMusic}, 0.8},
        StepCase{"UnmutedOverTheMusic",
                 {kMusic, {0.8, Cue::Mute}, {1.3, Cue::Unmute}},
                 {kMusic, {0.8, Cue::Mute}},
                 1.3}),
    [](const ::testing::TestParamInfo<StepCase>& param) { return std::string(param.param.name); });

// The peak between samples, as a meter oversampling four times sees it (windowed sinc).
double TruePeak(const std::vector<std::int16_t>& pcm) {
    constexpr int kTaps = 16;
    const auto frames = static_cast<long>(pcm.size() / kChannels);
    double peak = 0;
    for (long f = 0; f < frames; ++f)
        for (int phase = 0; phase < 4; ++phase) {
            const double t = phase / 4.0;
            double v = 0;
            for (int k = -kTaps + 1; k <= kTaps; ++k) {
                const long at = f + k;
                if (at < 0 || at >= frames) continue;
                const double x = k - t;
                const double sinc =
                    std::fabs(x) < 1e-9 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
                const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * x / kTaps);
                v += pcm[static_cast<std::size_t>(at) * kChannels] * sinc * window;
            }
            peak = std::max(peak, std::fabs(v));
        }
    return peak / 32768.0;
}

// The loudest moment the game makes often: a catch whose peak falls on the music's loudest
// spot. Nothing clamps, before the bus or after it, and the true peak stays under -1 dBTP.
TEST(MixHeadroomTest, ACatchOnTheMusicsLoudestSpotClampsNothing) {
    const std::vector<float> music = host::SynthesizeClip("music", kRate);
    const std::vector<float> hit = host::SynthesizeClip("catch", kRate);
    const auto loudest = static_cast<std::size_t>(
        std::max_element(music.begin(), music.end(),
                         [](float a, float b) { return std::fabs(a) < std::fabs(b); }) -
        music.begin());
    const auto catchPeak = static_cast<std::size_t>(
        std::max_element(hit.begin(), hit.end(),
                         [](float a, float b) { return std::fabs(a) < std::fabs(b); }) -
        hit.begin());
    // The catch starts on the third buffer; the music is started at the point in its loop that
    // brings its loudest spot under the catch's peak.
    constexpr std::size_t kCatchBlock = 2;
    const std::size_t meet = kCatchBlock * kBlock + catchPeak;
    const std::size_t from = (loudest + music.size() - meet % music.size()) % music.size();
    const Mix mix = Render({{0.0, Cue::Play, "music", 0.6f, from},
                            {static_cast<double>(kCatchBlock * kBlock) / kRate, Cue::Play, "catch"}},
                           1.0);
    EXPECT_FALSE(mix.clampedBeforeTheBus);
    int peak = 0;
    for (std::int16_t s : mix.out) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32767);
    EXPECT_LT(20 * std::log10(TruePeak(mix.out)), -1.0);
}

}  // namespace
}  // namespace desktoptest
