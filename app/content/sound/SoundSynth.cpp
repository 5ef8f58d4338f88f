/*
 * Makes the game's sounds from arithmetic alone, as mono float samples. An id is looked up in the
 * clip table, which fixes the buffer's length and whether it wraps, and a composer for that clip
 * then queues steps that mix notes and noise into the buffer. The steps run strictly in order,
 * because they share one buffer and one noise sequence and the levelling has to come last. A
 * caller can run them one at a time or let the final take run whatever is left. The clip lengths
 * can also be given to a silent backend without making a sound.
 */
#include "app/content/sound/SoundSynth.h"

#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <utility>

namespace host {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr double kMusicBpm = 120.0;
// The lead melody is stored for two halves of four bars, so a count above 8 would index past it.
constexpr int kMusicBars = 8;
constexpr double kMusicSeconds = kMusicBars * 4 * 60.0 / kMusicBpm;  // 16 s

// The last field also makes the buffer wrap, so only the music carries its tails over. In the
// other clips whatever passes the length is cut, so their notes have to fit: the last note of
// "catch" starts at 0.09 and lasts 0.25, ending exactly at 0.34.
constexpr ClipInfo kClips[] = {
    {"win", 1.4, false},  {"lose", 1.8, false},           {"catch", 0.34, false},
    {"eat", 0.42, false}, {"music", kMusicSeconds, true},
};

// Converts a note number to hertz: 69 is 440, and each 12 steps double it, so 81 gives 880 and 57
// gives 220.
float Midi(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

// Writes into a buffer, wrapping past the end when the clip loops.
struct Track {
    std::vector<float>& out;
    int rate;
    bool wrap;
    // Samples are added, not stored, so overlapping notes mix. Past the end of a looping buffer of
    // 1000 samples, index 1010 lands on 10; without looping it is dropped.
    void Add(std::size_t i, float v) {
        if (i < out.size())
            out[i] += v;
        else if (wrap)
            out[i % out.size()] += v;
    }
    std::size_t At(double seconds) const { return static_cast<std::size_t>(seconds * rate); }
};

// A small generator with a fixed start, so a clip comes out the same on each run as long as its
// steps draw in the same order.
struct Noise {
    std::uint32_t state = 0x9e3779b9u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly; dividing by 2^23 gives 0 to just under 2, and
        // subtracting 1 gives -1 to just under 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

// A plucked or struck tone: harmonics with an exponential decay and a short attack.
void Tone(Track& t, double start, double length, float freq, float gain, float decay, const float* harmonics,
          int count, float vibrato = 0, float attack = 0.004f) {
    std::size_t first = t.At(start), n = t.At(length);
    float phase = 0;
    for (std::size_t k = 0; k < n; ++k) {
        float time = static_cast<float>(k) / static_cast<float>(t.rate);
        float f = freq * (1 + vibrato * std::sin(kTwoPi * 5.5f * time));
        // Phase is summed in cycles sample by sample, so the vibrato bends the pitch without
        // jumps. Multiplying the changing frequency by time would distort it.
        phase += f / static_cast<float>(t.rate);
        float env = std::min(1.0f, time / attack) * std::exp(-time * decay);
        float tail = static_cast<float>(n - k) / (0.01f * static_cast<float>(t.rate));  // no click at the end
        env *= std::min(1.0f, tail);
        float v = 0;
        // Entry h sounds at h + 1 times the base frequency. The array must hold at least count
        // entries; a smaller count just uses the first ones.
        for (int h = 0; h < count; ++h)
            v += harmonics[h] * std::sin(kTwoPi * phase * static_cast<float>(h + 1));
        t.Add(first + k, v * env * gain);
    }
}

void Kick(Track& t, double start, float gain) {
    std::size_t first = t.At(start), n = t.At(0.18);
    float phase = 0;
    for (std::size_t k = 0; k < n; ++k) {
        float time = static_cast<float>(k) / static_cast<float>(t.rate);
        // The pitch drops fast from 158 Hz towards 48 Hz and is near 53 Hz after a tenth of a
        // second.
        float f = 48 + 110 * std::exp(-time * 30);
        phase += f / static_cast<float>(t.rate);
        const float knock = 0.45f * std::sin(kTwoPi * phase * 5) * std::exp(-time * 45);
        t.Add(first + k, (std::sin(kTwoPi * phase) * 0.8f + knock) * std::exp(-time * 16) * gain);
    }
}

void Hiss(Track& t, double start, double length, float gain, float decay, float brightness, Noise& noise,
          float toneHz = 0) {
    std::size_t first = t.At(start), n = t.At(length);
    float low = 0, prev = 0;
    for (std::size_t k = 0; k < n; ++k) {
        float time = static_cast<float>(k) / static_cast<float>(t.rate);
        float x = noise.Next();
        low += (x - low) * brightness;  // one-pole low pass
        float high = x - prev;          // and a simple high pass for hats
        prev = x;
        // Brightness has two roles: up to 0.5 it sets how much the low pass lets through, and
        // above that it selects the high pass instead. The drums' 0.35 is low-passed noise, the
        // hats' 0.9 high-passed.
        float v = brightness > 0.5f ? high : low;
        if (toneHz > 0) v = v * 0.7f + 0.5f * std::sin(kTwoPi * toneHz * time);
        float env = std::exp(-time * decay) * std::min(1.0f, static_cast<float>(n - k) / 40.0f);
        t.Add(first + k, v * env * gain);
    }
}

// Scales the whole buffer so its loudest sample reaches the peak: a maximum of 1.6 and a peak of
// 0.8 halve everything. A silent buffer is left alone, which avoids dividing by zero.
void Normalise(std::vector<float>& samples, float peak) {
    float m = 0;
    for (float s : samples) m = std::max(m, std::fabs(s));
    if (m <= 0) return;
    float k = peak / m;
    for (float& s : samples) s *= k;
}

constexpr float kBell[] = {1.0f, 0.5f, 0.22f, 0.1f};
constexpr float kPluck[] = {1.0f, 0.35f, 0.2f, 0.12f, 0.06f};
constexpr float kBrass[] = {1.0f, 0.7f, 0.5f, 0.35f, 0.22f, 0.12f};
// The bass and the low brass lean on their upper harmonics: a phone's speaker plays little
// below a few hundred hertz, and the ear hears the missing fundamental from them.
constexpr float kBass[] = {1.0f, 0.55f, 0.5f, 0.45f, 0.38f, 0.3f, 0.22f, 0.15f};
constexpr float kLead[] = {1.0f, 0.0f, 0.33f, 0.0f, 0.2f};

// A clip's making as a list of steps (a note, a drum hit, the final levelling), run in order
// over one buffer: whole at once, or a few steps at a time between a host's frames.
struct Plan {
    std::vector<float> out;
    Track track;
    Noise noise;
    // Steps run after the composer has returned, so they must capture by value or refer only to
    // static data and to this plan's own members.
    std::vector<std::function<void(Track&)>> steps;

    // The buffer starts as zeros, which the adding steps rely on.
    Plan(double seconds, int rate, bool wrap)
        : out(static_cast<std::size_t>(seconds * rate)), track{out, rate, wrap} {}
    // A copy's track would still write to the first plan's buffer, and its steps would still point
    // to the first plan's noise.
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;
    void Add(std::function<void(Track&)> step) { steps.push_back(std::move(step)); }
    // Has to be queued last, since it measures only what has been mixed by then.
    void Level(float peak) {
        Add([peak](Track& t) { Normalise(t.out, peak); });
    }
};

void Win(Plan& p) {
    static constexpr float kNotes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        p.Add([i](Track& t) { Tone(t, i * 0.1, 0.9, Midi(kNotes[i]), 0.35f, 5.0f, kBell, 4); });
    for (float n : {84.0f, 88.0f, 91.0f})
        p.Add([n](Track& t) { Tone(t, 0.42, 0.95, Midi(n), 0.22f, 3.2f, kBell, 4, 0.004f); });
    p.Add([](Track& t) { Tone(t, 0.42, 0.9, Midi(96), 0.08f, 4.0f, kBell, 2); });
    p.Level(0.8f);
}

void Lose(Plan& p) {
    static constexpr float kNotes[] = {67, 66, 65, 64};
    static constexpr double kStarts[] = {0.0, 0.32, 0.64, 0.96}, kLengths[] = {0.3, 0.3, 0.3, 0.8};
    for (int i = 0; i < 4; ++i)
        p.Add([i](Track& t) {
            // The fourth note differs from the others: it is longer, decays more slowly and has
            // more vibrato.
            Tone(t, kStarts[i], kLengths[i], Midi(kNotes[i] - 12), 0.4f, i == 3 ? 1.8f : 3.5f, kBrass, 6,
                 i == 3 ? 0.012f : 0.004f, 0.03f);
            // The same line an octave up, for a phone's speaker.
            Tone(t, kStarts[i], kLengths[i], Midi(kNotes[i]), 0.3f, i == 3 ? 1.8f : 3.5f, kBrass, 6,
                 i == 3 ? 0.012f : 0.004f, 0.03f);
        });
    p.Level(0.75f);
}

void Catch(Plan& p) {
    // A quick upward pop, then two bright notes.
    p.Add([](Track& t) {
        std::size_t n = t.At(0.05);
        float phase = 0;
        for (std::size_t k = 0; k < n; ++k) {
            float time = static_cast<float>(k) / static_cast<float>(t.rate);
            // The frequency climbs from 300 to 1200 Hz within 0.05 seconds while the level falls
            // to zero, so the pop ends without a click.
            phase += (300 + 900 * time / 0.05f) / static_cast<float>(t.rate);
            t.Add(k, std::sin(kTwoPi * phase) * 0.5f * (1 - time / 0.05f));
        }
    });
    p.Add([](Track& t) { Tone(t, 0.03, 0.12, Midi(88), 0.4f, 18, kPluck, 5); });
    p.Add([](Track& t) { Tone(t, 0.09, 0.25, Midi(95), 0.4f, 11, kPluck, 5); });
    p.Level(0.8f);
}

void Eat(Plan& p) {
    // Both bites draw from one generator, so the second continues the noise instead of repeating
    // the first.
    Noise* noise = &p.noise;
    for (double at : {0.0, 0.17}) {  // two crunchy bites with a soft thump
        p.Add([at, noise](Track& t) { Hiss(t, at, 0.11, 0.6f, 28, 0.25f, *noise); });
        p.Add([at](Track& t) {
            std::size_t first = t.At(at), n = t.At(0.12);
            float phase = 0;
            for (std::size_t k = 0; k < n; ++k) {
                float time = static_cast<float>(k) / static_cast<float>(t.rate);
                phase += (140 - 70 * time / 0.12f) / static_cast<float>(t.rate);
                float tail = static_cast<float>(n - k) / (0.01f * static_cast<float>(t.rate));  // no click
                t.Add(first + k,
                      std::sin(kTwoPi * phase) * 0.5f * std::exp(-time * 20) * std::min(1.0f, tail));
            }
        });
    }
    p.Level(0.75f);
}

// A light loop in C major: I - vi - IV - V twice, bass, plucked arpeggios, a lead and drums.
void Music(Plan& p) {
    static constexpr double beat = 60.0 / kMusicBpm;
    static constexpr float roots[4] = {48, 45, 41, 43};  // C, A, F, G (octave 3)
    static constexpr float chordTones[4][3] = {{0, 4, 7}, {0, 3, 7}, {0, 4, 7}, {0, 4, 7}};
    // The lead, one bar per chord: (beat in bar, length in beats, note); a second half varies it.
    struct Note {
        double at, length;
        float note;
    };
    // Indexed by half, chord and note. The lengths in each bar add up to four beats, and each
    // start is the sum of the lengths before it.
    static constexpr Note lead[2][4][4] = {
        {{{0, 1, 76}, {1, 0.5, 79}, {1.5, 0.5, 76}, {2, 2, 72}},
         {{0, 1, 76}, {1, 1, 72}, {2, 1, 69}, {3, 1, 72}},
         {{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 1, 72}, {3, 1, 69}},
         {{0, 1, 74}, {1, 1, 71}, {2, 1, 74}, {3, 1, 79}}},
        {{{0, 1, 79}, {1, 0.5, 81}, {1.5, 0.5, 79}, {2, 2, 76}},
         {{0, 1, 76}, {1, 1, 79}, {2, 1, 81}, {3, 1, 76}},
         {{0, 1, 77}, {1, 1, 81}, {2, 1, 84}, {3, 1, 81}},
         {{0, 1.5, 79}, {1.5, 0.5, 77}, {2, 1, 74}, {3, 1, 71}}},
    };
    Noise* noise = &p.noise;
    for (int bar = 0; bar < kMusicBars; ++bar) {
        int chord = bar % 4;
        double barStart = bar * 4 * beat;
        float root = roots[chord];
        // Bass on 1, 3 and the "and" of 4.
        for (double b : {0.0, 2.0, 3.5})
            p.Add([=](Track& t) {
                // The last bass note of the loop starts at 14 + 1.75 = 15.75 seconds and lasts
                // 0.45, so its final 0.2 seconds wrap onto the start of the buffer and the loop
                // joins smoothly.
                Tone(t, barStart + b * beat, beat * 0.9, Midi(root), 0.26f, 3.5f, kBass, 8, 0, 0.006f);
            });
        // Arpeggio in eighths.
        static constexpr int pattern[8] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int e = 0; e < 8; ++e) {
            // Two octaves above the bass root, plus the chord tone: the first bar runs 72, 76, 79,
            // 76 and repeats.
            float note = root + 24 + chordTones[chord][pattern[e]];
            p.Add([=](Track& t) {
                Tone(t, barStart + e * beat * 0.5, beat * 0.5, Midi(note), 0.1f, 9.0f, kPluck, 5);
            });
        }
        // The capture copies the note, so the step doesn't depend on the loop's reference.
        for (const Note& n : lead[bar / 4][chord])
            p.Add([=](Track& t) {
                Tone(t, barStart + n.at * beat, n.length * beat, Midi(n.note), 0.18f, 1.6f, kLead, 5, 0.006f,
                     0.015f);
            });
        // Drums.
        p.Add([=](Track& t) {
            Kick(t, barStart, 0.4f);
            Kick(t, barStart + 2 * beat, 0.36f);
            Hiss(t, barStart + beat, 0.14, 0.22f, 22, 0.35f, *noise, 190);
            Hiss(t, barStart + 3 * beat, 0.14, 0.22f, 22, 0.35f, *noise, 190);
            for (int e = 0; e < 8; ++e)
                Hiss(t, barStart + e * beat * 0.5, 0.04, e % 2 ? 0.05f : 0.08f, 90, 0.9f, *noise);
        });
    }
    p.Level(0.8f);
}

// A clip added to the table needs a line here too; without one it gets no steps and comes out as
// silence of its full length.
void Compose(const ClipInfo& clip, Plan& plan) {
    if (clip.id == "win") Win(plan);
    if (clip.id == "lose") Lose(plan);
    if (clip.id == "catch") Catch(plan);
    if (clip.id == "eat") Eat(plan);
    if (clip.id == "music") Music(plan);
}

}  // namespace

std::span<const ClipInfo> SynthClips() {
    return kClips;
}

// Two other names lead to "eat"; apart from them the match is exact, including case. Unknown ids
// give null.
const ClipInfo* FindSynthClip(std::string_view id) {
    if (id == "eating" || id == "eatingsound") id = "eat";
    for (const ClipInfo& clip : kClips)
        if (clip.id == id) return &clip;
    return nullptr;
}

struct ClipSynthesis::Steps : Plan {
    using Plan::Plan;
};

// Only allocates the buffer and queues the steps; no sound is computed yet. An unknown id or a
// rate of zero or less leaves no plan, which counts as done and yields no samples.
ClipSynthesis::ClipSynthesis(std::string_view id, int sampleRate) {
    const ClipInfo* clip = FindSynthClip(id);
    if (!clip || sampleRate <= 0) return;
    steps_ = std::make_unique<Steps>(clip->seconds, sampleRate, clip->music);
    Compose(*clip, *steps_);
}

// Defaulted here, after Steps is complete, because destroying the held plan needs its full type. A
// move hands over the pointer and leaves the plan where it is, so the references inside it stay
// valid.
ClipSynthesis::ClipSynthesis(ClipSynthesis&&) noexcept = default;
ClipSynthesis& ClipSynthesis::operator=(ClipSynthesis&&) noexcept = default;
ClipSynthesis::~ClipSynthesis() = default;

bool ClipSynthesis::Done() const {
    return !steps_ || next_ >= steps_->steps.size();
}

// Runs one step and tells whether more remain, so the call that runs the last step already returns
// false.
bool ClipSynthesis::Step() {
    if (Done()) return false;
    steps_->steps[next_++](steps_->track);
    return !Done();
}

std::vector<float> ClipSynthesis::Take() {
    while (Step()) {
    }
    if (!steps_) return {};
    std::vector<float> samples = std::move(steps_->out);
    // The plan is dropped because its buffer has been moved out; a second call then returns an
    // empty vector.
    steps_.reset();
    return samples;
}

std::vector<float> SynthesizeClip(std::string_view id, int sampleRate) {
    return ClipSynthesis(id, sampleRate).Take();
}

void AddSynthClipLengths(engine::SilentAudioBackend& backend) {
    for (const ClipInfo& info : SynthClips()) backend.SetClipLength(std::string(info.id), info.seconds);
    // The other names are not in the table, so they are registered by hand and must match those
    // accepted by FindSynthClip. The lookup result is used unchecked, which relies on "eat"
    // staying in the table.
    backend.SetClipLength("eating", FindSynthClip("eat")->seconds);
    backend.SetClipLength("eatingsound", FindSynthClip("eat")->seconds);
}

}  // namespace host
