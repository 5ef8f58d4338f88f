#pragma once

// Input recordings for --record and --replay: every input event the engine handled, with the
// number of the frame that handled it, in world units so that a replay does not depend on the
// window size. The file is text, one line each:
//
//   hookfall-input 1 seed 42        header: format version and the run's seed, then
//                                   "noquit" when recorded in a host that cannot quit (a page)
//   frame 120 down 0 -0.53 -4.21    pointer 0 pressed at world point (-0.53, -4.21)
//   frame 121 move 0 -0.5 -4.1
//   frame 135 up 0 -0.5 -4.1
//   frame 200 back                  the back key
//   frame 210 key down left         a key-aim key (one no control took) pressed, or released
//   frame 230 key up left
//   frame 0 clock 639020736000000000  the wall clock's reading taken at that frame's start
//   frame 310 ad close              a tap on the full-screen ad's close control (or the back
//   frame 320 ad open               key over it), on the ad itself, or on banner 3
//   frame 330 ad banner 3
//   frame 600 end                   the recorded run lasted 600 frames
//
// Frames count from 0 (the first frame the host runs) and never go backwards; several events
// may share a frame and are fed in file order. Coordinates are written in their shortest exact
// form, so a replay feeds the very floats that were recorded. Blank lines and lines starting
// with '#' are ignored, so recordings can be written by hand.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "engine/platform/OutputFile.h"

namespace engine {
class Engine;
class InputService;
}  // namespace engine

namespace host {

inline constexpr int kRecordingFormatVersion = 1;
// A larger file is refused rather than read (ten hours of 60 fps mouse moves fit).
inline constexpr std::size_t kMaxRecordingBytes = std::size_t{64} << 20;
// No line of ours comes near this; a longer one is refused rather than held.
inline constexpr std::size_t kMaxRecordingLineBytes = 4096;

enum class RecordedKind { Down, Move, Up, Back, Clock, AdClose, AdOpen, AdBanner, KeyDown, KeyUp };

struct RecordedEvent {
    std::int64_t frame = 0;
    RecordedKind kind = RecordedKind::Down;
    int id = 0;                           // pointer id (not used by Back)
    engine::Vec2 world;                   // world point (not used by Back)
    std::int64_t ticks = 0;               // Clock: the wall clock's reading
    std::uint64_t banner = 0;             // AdBanner only
    engine::Key key = engine::Key::None;  // KeyDown and KeyUp only
    bool operator==(const RecordedEvent&) const = default;
};

struct Recording {
    std::uint64_t seed = 1;
    // The recording host could quit: a page cannot, and its menu shows no EXIT and asks no quit
    // question, so a replay runs with the same capability to play the same game.
    bool hostCanQuit = true;
    std::vector<RecordedEvent> events;     // in file order
    std::optional<std::int64_t> endFrame;  // frames the recorded run lasted, when it ended cleanly
    bool operator==(const Recording&) const = default;

    // Frames a replay needs: the recorded length, else up to the last event.
    std::int64_t Length() const;
};

std::string FormatRecordingHeader(std::uint64_t seed, bool hostCanQuit = true);
std::string FormatRecordedEvent(const RecordedEvent& event);  // without the line end
std::string FormatEndLine(std::int64_t frames);
std::string FormatRecording(const Recording& recording);

struct RecordingReadResult {
    std::optional<Recording> recording;  // set on success
    // Otherwise one line for standard error, naming the file and the line:
    // "hookfall: replay.txt line 7: expected 'frame N down|move|up ID X Y'".
    std::string error;
};

// fileName is only used in error messages.
RecordingReadResult ParseRecording(std::string_view text, std::string_view fileName);
RecordingReadResult ReadRecordingFile(const std::string& path);

// Writes every event the engine's input handles to a file as it happens (flushed line by line,
// so a run that crashes still leaves the events that led there). Must not outlive the engine.
class InputRecorder {
public:
    InputRecorder() = default;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    ~InputRecorder();

    // Creates or truncates path, writes the header and starts observing the engine's input.
    // False, with error set to a line for standard error, when the file cannot be written.
    bool Start(engine::Engine& engine, const std::string& path, std::uint64_t seed, std::string* error);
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

private:
    struct Stream;
    InputReplayer() = default;
    void ReadAhead(engine::Engine* engine);
    void Feed(engine::Engine& engine, const RecordedEvent& event);

    std::deque<RecordedEvent> ahead_;  // all events in memory, or the next one of the file
    std::unique_ptr<Stream> stream_;
    std::uint64_t seed_ = 1;
    std::int64_t length_ = 0;
    bool hostCanQuit_ = true;
    bool hasClock_ = false;
    bool prepared_ = false;
};

struct InputReplayer::OpenResult {
    std::optional<InputReplayer> replayer;  // set on success
    std::string error;                      // otherwise one printable line for standard error
};

}  // namespace host
