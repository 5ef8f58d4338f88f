/*
 * Plays voices on mixer channels, or hands them to a silent backend when no device opens. The
 * state goes from Opening to Ready or Silent once, in FinishOpening, which moves the waiting
 * voices along. Clips are made into opened_ and taken over by the main thread only after an atomic
 * flag is set: deviceDone_ for the effects, musicDone_ for the music. Advance drives all this each
 * frame and drops ended voices. The audio thread enters through two callbacks, which fade single
 * channels and then limit the whole mix.
 */
#include "app/desktop/MixerAudio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/content/sound/SoundSynth.h"
#include "engine/platform/Threads.h"

namespace desktop {

using host::AddSynthClipLengths;
using host::ClipInfo;
using host::FindSynthClip;
using host::SynthClips;
using host::SynthesizeClip;

namespace {
// Also the size of channelVoice_ and fades_, which are indexed by channel. With all 24 busy a
// further voice gets no channel, stays unheard, and is forgotten at the next Advance.
constexpr int kMixerChannels = 24;
// The clips' making in a frame, when it is done between frames: a step of it is at most a few
// milliseconds, so the frame stays well short of a stall.
constexpr std::int64_t kMakingMicrosPerFrame = 3000;
// A stopped voice fades out (GainRamp's few milliseconds) and its channel is freed a little
// later, after at least one whole buffer has been faded.
constexpr int kStopAfterMillis = 80;
}  // namespace

namespace {

// Standard error goes to /dev/null while this lives (the main thread's short device open).
class QuietStandardError {
public:
    QuietStandardError() {
#ifndef __EMSCRIPTEN__
        // Text already buffered is flushed first, so it still reaches the real standard error.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only if the original was duplicated; otherwise there would be nothing to
        // restore it from.
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
#endif
    }
    ~QuietStandardError() {
#ifndef __EMSCRIPTEN__
        // Flushed before the restore, so what was buffered meanwhile goes to /dev/null too.
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
#endif
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

// The silent backend learns the clip lengths now, so it can take over the voices if the device
// fails. Without thread support the requested making is overridden by BetweenFrames.
std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Start(FailureReport onFailure, Making making) {
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    backend->onFailure_ = std::move(onFailure);
    backend->making_ = engine::platform::kThreadsAvailable ? making : Making::BetweenFrames;
    AddSynthClipLengths(backend->silent_);
    return backend;
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error) {
    // The callback holds a reference to the caller's string and outlives this call inside the
    // backend. It can run only while the state is Opening, which WaitForDevice has ended by the
    // time this returns.
    std::unique_ptr<MixerAudioBackend> backend =
        Start([&error](const std::string& reason) { error = reason; });
    backend->WaitForDevice();
    if (backend->state_ != State::Ready) return nullptr;
    return backend;
}

void MixerAudioBackend::OpenDevice() {
    if (openRequested_) return;
    openRequested_ = true;
    // SDL wants its audio subsystem and the mixer opened on the main thread, the one that pumps
    // its events: here, once. Only the clips, plain arithmetic, are made on the worker.
    Opened& o = opened_;
    // A machine without a sound device makes the sound libraries print a screenful of their
    // own attempts; the game says it in one line of its own instead (the failure report).
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        o.error = SDL_GetError();
    } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        o.error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        o.ok = true;
        Uint16 format = 0;
        // The device may run at another rate or channel count than asked for, so the clips are
        // made from what was actually opened.
        Mix_QuerySpec(&o.rate, &format, &o.channels);
        o.channels = std::max(1, o.channels);
    }
    if (!o.ok) {
        // Both flags are set on failure as well: the wait loops end, and FinishOpening sees the
        // error and goes silent.
        deviceDone_.store(true, std::memory_order_release);
        musicDone_.store(true, std::memory_order_release);
        return;
    }
    if (making_ == Making::BetweenFrames) {
        for (const ClipInfo& info : SynthClips())
            if (!info.music) toMake_.push_back(&info);
        for (const ClipInfo& info : SynthClips())
            if (info.music) toMake_.push_back(&info);
        std::reverse(toMake_.begin(), toMake_.end());  // taken from the back
        return;
    }
    // The rate is settled before the thread starts. From here the worker owns the effects and the
    // music until it sets their flags.
    if constexpr (engine::platform::kThreadsAvailable) worker_ = std::thread([this] { Synthesize(); });
}

void MixerAudioBackend::MakeSome(std::int64_t budgetMicros) {
    if (making_ != Making::BetweenFrames || !opened_.ok || musicDone_.load(std::memory_order_acquire)) return;
    Opened& o = opened_;
    const Uint64 start = SDL_GetPerformanceCounter();
    // Microseconds to counter ticks: 3000 at a 10 MHz counter is 30000 ticks. A negative budget
    // counts as zero, which still allows one step.
    const auto budget = static_cast<Uint64>(std::max<std::int64_t>(budgetMicros, 0)) *
                        SDL_GetPerformanceFrequency() / 1'000'000;
    do {
        if (!makingClip_) {
            if (toMake_.empty()) break;
            makingClip_.emplace(toMake_.back()->id, o.rate);
        }
        // In a do-while, continue jumps to the condition, so the budget is checked after every
        // step. An unfinished clip stays in makingClip_ for the next call.
        if (makingClip_->Step()) continue;
        // Refers to the clip's table entry, not to the list, so it stays valid after pop_back.
        const ClipInfo& info = *toMake_.back();
        toMake_.pop_back();
        if (info.music)
            o.music = makingClip_->Take();
        else
            o.effects.emplace(std::string(info.id), makingClip_->Take());
        makingClip_.reset();
        // Effects come before the music, so once the music is next, or nothing is left, every
        // effect is finished and the device counts as done.
        const bool effectsLeft = !toMake_.empty() && !toMake_.back()->music;
        if (!effectsLeft) deviceDone_.store(true, std::memory_order_release);
        if (toMake_.empty()) musicDone_.store(true, std::memory_order_release);
    } while (SDL_GetPerformanceCounter() - start < budget);
}

void MixerAudioBackend::Synthesize() {
    Opened& o = opened_;
    for (const ClipInfo& info : SynthClips())
        if (!info.music) o.effects.emplace(std::string(info.id), SynthesizeClip(info.id, o.rate));
    // Publishes the effects: after this store the worker writes only the music, so the main thread
    // may move the effects out while the music is still being made.
    deviceDone_.store(true, std::memory_order_release);
    o.music = SynthesizeClip("music", o.rate);
    musicDone_.store(true, std::memory_order_release);
}

MixerAudioBackend::~MixerAudioBackend() {
    // The worker writes into opened_, so it must end before any member goes away.
    if (worker_.joinable()) worker_.join();
    if (!deviceOpen_ && opened_.ok) deviceOpen_ = true;  // opened but never taken over
    if (!deviceOpen_) return;
    // Channels stop and the post-mix callback is detached before the chunks are freed, since the
    // audio thread could otherwise still read them or call into this object.
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    // Frees just the chunk headers, as quick-loaded samples belong to the pcm vectors. The music's
    // chunk is in this map too, so musicChunk_ needs no freeing of its own.
    for (auto& [id, clip] : clips_)
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Does nothing until the effects are done or the opening has failed, and nothing again once the
// state has left Opening, so callers may call it freely.
void MixerAudioBackend::FinishOpening() {
    if (state_ != State::Opening || !deviceDone_.load(std::memory_order_acquire)) return;
    if (!opened_.ok) {
        state_ = State::Silent;
        // The waiting voices go on in silence, for their clips' lengths.
        for (auto& [id, voice] : voices_) {
            silent_.Play(id, voice.clip, voice.volume, voice.loop);
            if (voice.paused) silent_.Pause(id);
        }
        voices_.clear();
        if (onFailure_) onFailure_(opened_.error);
        return;
    }
    deviceOpen_ = true;
    state_ = State::Ready;
    rate_ = opened_.rate;
    channels_ = opened_.channels;
    Mix_AllocateChannels(kMixerChannels);
    channelVoice_.assign(kMixerChannels, 0);
    fades_.clear();
    for (int c = 0; c < kMixerChannels; ++c) {
        // Held by pointer because the mixer keeps each fade's address while its effect is
        // registered; growing the vector must not move them.
        fades_.push_back(std::make_unique<ChannelFade>());
        fades_.back()->ramp.SetRate(rate_);
        fades_.back()->channels = channels_;
    }
    bus_.SetRate(rate_);
    // From here the audio thread may call AfterMix, so channels_ and the bus's rate have to be set
    // before it.
    Mix_SetPostMix(&MixerAudioBackend::AfterMix, this);
    for (auto& [id, samples] : opened_.effects) clips_.emplace(id, MakeClip(samples));
    opened_.effects.clear();
    for (auto& [id, voice] : voices_) {
        const ClipInfo* info = FindSynthClip(voice.clip);
        // Music voices go on waiting, for LoadMusicIfReady to start them.
        if (info && !info->music) {
            voice.waiting = false;
            StartVoice(id, voice);
        }
    }
}

// The chunk points into pcm without copying it. Moving a Clip keeps the vector's buffer and so the
// pointer, but a copied Clip's chunk would still point into the original. Empty samples leave the
// chunk null, which StartVoice refuses.
MixerAudioBackend::Clip MixerAudioBackend::MakeClip(const std::vector<float>& samples) const {
    Clip clip;
    clip.pcm = ClipPcm(samples, channels_);
    if (!clip.pcm.empty())
        clip.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.pcm.data()),
                                       static_cast<Uint32>(clip.pcm.size() * sizeof(Sint16)));
    return clip;
}

double MixerAudioBackend::ClipLength(std::string_view clip) const {
    const ClipInfo* info = FindSynthClip(clip);
    return info ? info->seconds : -1.0;
}

// A voice's channel number can be out of date, so the channel's recorded owner decides. If voice 5
// ended on channel 3 and voice 9 then started there, voice 5 is no longer on it. An owner of 0
// marks a released channel.
bool MixerAudioBackend::OnChannel(engine::AudioVoice id, const Voice& voice) const {
    return voice.channel >= 0 && static_cast<std::size_t>(voice.channel) < channelVoice_.size() &&
           channelVoice_[static_cast<std::size_t>(voice.channel)] == id;
}

void MixerAudioBackend::StartVoice(engine::AudioVoice id, Voice& voice) {
    auto it = clips_.find(voice.clip);
    if (it == clips_.end() || !it->second.chunk) return;
    int channel = Mix_PlayChannel(-1, it->second.chunk, voice.loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channelVoice_.size())) return;  // every channel busy
    voice.channel = channel;
    channelVoice_[static_cast<std::size_t>(channel)] = id;
    ChannelFade& fade = *fades_[static_cast<std::size_t>(channel)];
    // Undoes the zero target that a stopped voice may have left on this channel's ramp.
    fade.ramp.Start(1.0f);
    // Clears earlier effects first, so that the fade is not applied twice to the same samples.
    Mix_UnregisterAllEffects(channel);
    Mix_RegisterEffect(channel, &MixerAudioBackend::FadeChannel, nullptr, &fade);
    // The mixer's scale ends at 128, so a volume of 0.5 becomes 64.
    Mix_Volume(channel, static_cast<int>(std::lround(voice.volume * MIX_MAX_VOLUME)));
    // A voice paused while it waited, or started during the host's pause, takes its channel but
    // holds at once.
    if (voice.paused || hostPaused_) Mix_Pause(channel);
}

void MixerAudioBackend::Play(engine::AudioVoice id, std::string_view clip, float volume, bool loop) {
    FinishOpening();
    const ClipInfo* info = FindSynthClip(clip);
    if (!info) return;
    if (state_ == State::Silent) {
        silent_.Play(id, clip, volume, loop);
        return;
    }
    Voice voice;
    voice.clip = std::string(info->id);
    voice.volume = volume;
    voice.loop = loop;
    voice.waiting = state_ == State::Opening || (info->music && !musicChunk_);
    // Started before it is stored, so that the copy in the map carries the channel number.
    if (!voice.waiting) StartVoice(id, voice);
    voices_[id] = voice;
}

void MixerAudioBackend::Stop(engine::AudioVoice id) {
    if (state_ == State::Silent) return silent_.Stop(id);
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    if (OnChannel(id, it->second)) {
        const auto channel = static_cast<std::size_t>(it->second.channel);
        // The ramp needs 5 ms, but the callback works a buffer at a time, and 1024 frames at 44100
        // Hz last about 23 ms. The 80 ms before expiry cover both.
        fades_[channel]->ramp.SetTarget(0.0f);
        if (Mix_Paused(it->second.channel))
            Mix_HaltChannel(it->second.channel);  // held: nothing is heard to fade
        else
            Mix_ExpireChannel(it->second.channel, kStopAfterMillis);
        // Gives up ownership at once, though the channel sounds on until it expires. The mixer
        // still counts it as busy, so a new voice isn't put there yet.
        channelVoice_[channel] = 0;
    }
    voices_.erase(it);
}

void MixerAudioBackend::Pause(engine::AudioVoice id) {
    if (state_ == State::Silent) return silent_.Pause(id);
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // Recorded even without a channel, so a waiting voice starts out held.
    it->second.paused = true;
    if (OnChannel(id, it->second)) Mix_Pause(it->second.channel);
}

void MixerAudioBackend::Resume(engine::AudioVoice id) {
    if (state_ == State::Silent) return silent_.Resume(id);
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second.paused = false;
    // During the host's pause only the flag changes; SetHostPaused resumes the channel later.
    if (OnChannel(id, it->second) && !hostPaused_) Mix_Resume(it->second.channel);
}

bool MixerAudioBackend::IsPlaying(engine::AudioVoice id) const {
    if (state_ == State::Silent) return silent_.IsPlaying(id);
    auto it = voices_.find(id);
    if (it == voices_.end()) return false;
    if (it->second.waiting) return true;
    // Mix_Playing counts a paused channel as playing, as the engine expects.
    return OnChannel(id, it->second) && Mix_Playing(it->second.channel) != 0;
}

bool MixerAudioBackend::Held(engine::AudioVoice id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && OnChannel(id, it->second) && Mix_Paused(it->second.channel) != 0;
}

void MixerAudioBackend::LoadMusicIfReady() {
    if (state_ != State::Ready || musicChunk_ || !musicDone_.load(std::memory_order_acquire)) return;
    Clip clip = MakeClip(opened_.music);
    opened_.music = {};
    // Taken before the move below. The pointer stays good, because the moved clip keeps its sample
    // buffer.
    musicChunk_ = clip.chunk;
    clips_["music"] = std::move(clip);
    // In the Ready state only music voices can still be waiting, so each one found here can start.
    for (auto& [id, voice] : voices_)
        if (voice.waiting) {
            voice.waiting = false;
            StartVoice(id, voice);
        }
}

void MixerAudioBackend::WaitForDevice() {
    OpenDevice();
    while (!deviceDone_.load(std::memory_order_acquire)) {
        if (making_ == Making::BetweenFrames)
            MakeSome(1'000'000);
        else
            SDL_Delay(1);
    }
    FinishOpening();
}

void MixerAudioBackend::WaitForMusic() {
    OpenDevice();
    // After a failed opening musicDone_ is already set, so this loop ends without making anything.
    while (making_ == Making::BetweenFrames && !musicDone_.load(std::memory_order_acquire))
        MakeSome(1'000'000);
    // Joining is the wait for the music, as setting musicDone_ is the last thing the worker does.
    if (worker_.joinable()) worker_.join();
    FinishOpening();
    LoadMusicIfReady();
}

void MixerAudioBackend::Advance(std::int64_t realMicros) {
    // Clips are made first, so that effects finished in this slice can be taken over and started
    // in the same call.
    MakeSome(kMakingMicrosPerFrame);
    FinishOpening();
    if (state_ == State::Silent) return silent_.Advance(realMicros);
    if (state_ != State::Ready) return;
    LoadMusicIfReady();
    // Forget voices whose sound has ended.
    for (auto it = voices_.begin(); it != voices_.end();) {
        const Voice& v = it->second;
        // Ended means played out, or without a channel of its own. Waiting voices are kept, and so
        // are paused ones, because the mixer counts a paused channel as playing.
        bool ended = !v.waiting && (!OnChannel(it->first, v) || Mix_Playing(v.channel) == 0);
        it = ended ? voices_.erase(it) : std::next(it);
    }
}

void MixerAudioBackend::SetHostPaused(bool paused) {
    if (paused == hostPaused_) return;
    hostPaused_ = paused;
    // Voices without a channel are skipped; StartVoice checks hostPaused_ when they get one. A
    // stopped voice is no longer in the map, so its short fade runs on.
    for (const auto& [id, voice] : voices_) {
        if (!OnChannel(id, voice)) continue;
        if (paused)
            Mix_Pause(voice.channel);
        else if (!voice.paused)
            Mix_Resume(voice.channel);
    }
}

void MixerAudioBackend::SetMuted(bool muted) {
    muted_ = muted;
    // Works before the device opens as well: the bus's first Begin jumps straight to the target,
    // so a game muted early starts silent.
    bus_.SetMuted(muted);
}

void MixerAudioBackend::FadeChannel(int /*channel*/, void* stream, int bytes, void* fade) {
    auto& f = *static_cast<ChannelFade*>(fade);
    // Bytes to frames: 4096 bytes of 16-bit stereo are 2048 samples, or 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(std::int16_t)) / f.channels;
    f.ramp.Apply(static_cast<std::int16_t*>(stream), frames, f.channels);
}

// Runs on the audio thread over the summed mix, after the channels' own fades.
void MixerAudioBackend::AfterMix(void* backend, Uint8* stream, int bytes) {
    auto& b = *static_cast<MixerAudioBackend*>(backend);
    const int frames = bytes / static_cast<int>(sizeof(std::int16_t)) / b.channels_;
    b.bus_.Process(reinterpret_cast<std::int16_t*>(stream), frames, b.channels_);
}

}  // namespace desktop
