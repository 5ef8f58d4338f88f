#pragma once

// --replay: a recording's events fed back to the engine at their frames.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "app/host/RecordingFormat.h"

namespace engine {
class Engine;
}

namespace host {

// Feeds a recording's events to the engine's input (and ad taps to its ads) at their frames.
class InputReplayer {
public:
    // Every event in memory (tests, recordings made on the spot).
    explicit InputReplayer(Recording recording);
    InputReplayer(InputReplayer&&) noexcept;
    InputReplayer& operator=(InputReplayer&&) noexcept;
    ~InputReplayer();

    struct OpenResult;
    // A replay file, checked whole in one pass that keeps no event, then read again as the
    // frames come: no more than the next event is held, so memory does not grow with the file.
    static OpenResult Open(const std::string& path);

    std::uint64_t Seed() const { return seed_; }
    // The scene the recorded run started in (the scene list's index), empty when it does not say.
    const std::string& FirstScene() const { return firstScene_; }
    // Frames a replay needs: the recorded length, else up to the last event.
    std::int64_t Length() const { return length_; }

    // Hands the recorded wall clock to the engine, so that what the first scene reads as it is
    // built is what it read when recorded: call it before the first scene (QueueDue does it
    // otherwise).
    void Prepare(engine::Engine& engine);
    // Queues the events of the frame the engine is about to run (and any earlier ones not yet
    // fed): call it before each Engine::RunFrame.
    void QueueDue(engine::Engine& engine);
    bool Done() const { return ahead_.empty(); }
    // Events read and not yet fed.
    std::size_t HeldEvents() const { return ahead_.size(); }
    // Empty while the replay feeds what the file held when it was checked; else one printable
    // line for standard error: the file was cut short or changed while it played, so the run
    // did not play what was recorded (the host ends it with a non-zero exit code).
    const std::string& Failure() const { return failure_; }

private:
    InputReplayer() = default;
    void ReadAhead(engine::Engine* engine);
    void Feed(engine::Engine& engine, const RecordedEvent& event);

    std::deque<RecordedEvent> ahead_;  // all events in memory, or the next one of the file
    std::unique_ptr<RecordingStream> stream_;
    bool streamFinished_ = false;
    std::uint64_t seed_ = 1;
    std::int64_t length_ = 0;
    bool hostCanQuit_ = true;
    std::string firstScene_;
    bool hasClock_ = false;
    bool prepared_ = false;
    // What the checking pass read, to hold the replaying pass to it.
    std::uint64_t checkedEvents_ = 0;
    std::uint64_t checkedDigest_ = 0;
    bool checkedEndLine_ = false;
    std::uint64_t readEvents_ = 0;
    std::uint64_t readDigest_ = 0;
    std::string failure_;
};

struct InputReplayer::OpenResult {
    std::optional<InputReplayer> replayer;  // set on success
    std::string error;                      // otherwise one printable line for standard error
};

}  // namespace host
