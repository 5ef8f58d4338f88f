#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

// Plays clips on the backend and owns the global audio pause. Starts with the silent
// backend; the desktop host swaps in its mixer before the first scene.
class AudioService : public EngineSystem {
public:
    explicit AudioService(Engine& engine);
    ~AudioService() override;

    // Before the input phase, so a sound started in a frame counts from that frame's end.
    void OnFrameBegin() override;

    // Voices on the old backend are stopped and forgotten.
    template <class T>
    T& SetBackend(std::unique_ptr<T> backend) {
        T& ref = *backend;
        ReplaceBackend(std::move(backend));
        return ref;
    }
    AudioBackend& Backend() { return *backend_; }

    // A new voice, or 0 when there is nothing to play (no clip, or a clip the backend does
    // not know, which is logged once). While the audio is paused the voice starts paused.
    AudioVoice Play(std::string_view clip, float volume, bool loop);
    void Stop(AudioVoice voice);
    bool IsPlaying(AudioVoice voice) const;
    std::size_t PlayingCount() const;

    // The global pause: every voice, and every voice started meanwhile, holds its place
    // until the pause ends.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    // The player's mute: voices play on unheard (music keeps its place). A new backend
    // takes it over.
    void SetMuted(bool muted);
    bool Muted() const { return muted_; }

private:
    void ReplaceBackend(std::unique_ptr<AudioBackend> backend);
    void Prune();

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioVoice> voices_;  // started and not yet known to have ended
    std::set<std::string, std::less<>> reportedClips_;
    AudioVoice nextVoice_ = 1;
    bool paused_ = false;
    bool muted_ = false;
};

}  // namespace engine
