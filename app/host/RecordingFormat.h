#pragma once

// Input recordings for --record and --replay: every input event the engine handled, with the
// number of the frame that handled it, in world units so that a replay does not depend on the
// window size. The file is text, one line each:
//
//   hookfall-input 1 seed 42 scene 2  header: format version, the run's seed and the index of
//                                   the scene it started in (older recordings have none), then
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
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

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
    // The scene the recorded run started in, as the scene list's index; empty in a recording
    // from before headers named it.
    std::string firstScene;
    std::vector<RecordedEvent> events;     // in file order
    std::optional<std::int64_t> endFrame;  // frames the recorded run lasted, when it ended cleanly
    bool operator==(const Recording&) const = default;

    // Frames a replay needs: the recorded length, else up to the last event.
    std::int64_t Length() const;
};

std::string FormatRecordingHeader(std::uint64_t seed, bool hostCanQuit = true,
                                  std::string_view firstScene = {});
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

// A recording file read one event at a time, in the memory of one line: the replayer's
// stream. Open it, then Read until End or Error; Rewind starts it over.
class RecordingStream {
public:
    enum class Next { Event, End /* line or file, cleanly */, Error };

    explicit RecordingStream(const std::string& path);
    RecordingStream(const RecordingStream&) = delete;
    RecordingStream& operator=(const RecordingStream&) = delete;
    ~RecordingStream();

    // False, with error set to one printable line, when the file cannot be read.
    bool Open(std::string& error);
    Next Read();
    // Back to the file's start, to be read again from its header; false when it cannot be.
    bool Rewind();

    const std::string& Path() const;
    const RecordedEvent& Event() const;  // the last Event read
    const std::string& Error() const;    // after an Error
    std::uint64_t Seed() const;
    bool HostCanQuit() const;
    const std::string& FirstScene() const;
    std::optional<std::int64_t> EndFrame() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
