// The reader of --replay recordings, fed any text.
//
// What must hold: a refused text says why on one line naming the file; a taken one has its
// frames in order within the run limits, and writing it out gives a text that reads back to
// the same recording.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/host/RecordingFormat.h"
#include "app/host/RunLimits.h"
#include "fuzz/FuzzSupport.h"

using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const host::RecordingReadResult result = host::ParseRecording(text, "fuzz.txt");
    if (!result.recording) {
        Require(result.error.starts_with("hookfall: fuzz.txt"), "a refusal names the file");
        Require(fuzz::IsPrintableLine(result.error), "a refusal is one printable line");
        return 0;
    }
    const host::Recording& recording = *result.recording;
    std::int64_t previous = 0;
    for (const host::RecordedEvent& event : recording.events) {
        Require(event.frame >= previous && event.frame <= host::kMaxRunFrames,
                "frames in order and in range");
        previous = event.frame;
    }
    if (recording.endFrame) Require(*recording.endFrame >= previous, "the end comes after every event");
    Require(recording.Length() >= 0 && recording.Length() <= host::kMaxRunFrames + 1,
            "a replay length in range");
    const std::string written = host::FormatRecording(recording);
    const host::RecordingReadResult again = host::ParseRecording(written, "again.txt");
    Require(again.recording.has_value(), "a written recording reads back");
    Require(*again.recording == recording, "a recording round-trips");
    return 0;
}
