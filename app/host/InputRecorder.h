#pragma once

// --record: the input events of a run written to a file as they happen, in the format of
// app/host/RecordingFormat.h.

#include <cstdint>
#include <string>

#include "app/host/RecordingFormat.h"
#include "engine/platform/OutputFile.h"

namespace engine {
class Engine;
}

namespace host {

// Writes every event the engine's input handles to a file as it happens (one write per line,
// so a run that crashes still leaves the events that led there). Must not outlive the engine.
class InputRecorder {
public:
    InputRecorder() = default;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    ~InputRecorder();

    // Creates or truncates path, writes the header and starts observing the engine's input.
    // False, with error set to a line for standard error, when the file cannot be written.
    // firstScene: the index of the scene the run opens, for the header (empty: not named).
    bool Start(engine::Engine& engine, const std::string& path, std::uint64_t seed, std::string* error,
               std::string_view firstScene = {});
    // Writes the end line with the number of frames run, closes the file and stops observing.
    // False, with error set, when any line could not be written (a full disk, for example).
    bool Finish(std::int64_t framesRun, std::string* error);

private:
    std::int64_t CurrentFrame() const;
    void Write(const RecordedEvent& event);
    void Detach();

    engine::Engine* engine_ = nullptr;
    std::string path_;
    engine::platform::OutputFile out_;
    std::string writeError_;  // why the first line that failed was not written
};

}  // namespace host
