// The reader of shared runs, fed any text: as the run's own text, and as a link.
//
// What must hold: a refused text says which kind of fault it has and, when damaged, where; a
// taken one has its input in order within the run's end and limits, and writing it out gives
// a text that reads back to the same run.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "game/run/Run.h"

using fuzz::Require;

namespace {

void Check(std::string_view text) {
    const game::RunReadResult result = game::ParseRun(text);
    if (!result.run) {
        Require(result.error != game::RunReadError::None, "a refusal has a kind");
        Require(fuzz::IsPrintableLine(result.detail), "a refusal's detail is one printable line");
        return;
    }
    const game::Run& run = *result.run;
    std::int64_t previous = 0;
    for (const game::RunEvent& event : run.events) {
        Require(event.frame >= previous && event.frame <= run.end.frame, "input in order and before the end");
        previous = event.frame;
    }
    Require(run.startFrame <= run.end.frame && run.end.frame <= game::kMaxRunFrames,
            "start and end in range");
    Require(run.events.size() <= game::kMaxRunEvents, "no more input than a run holds");
    const std::string written = game::FormatRun(run);
    const game::RunReadResult again = game::ParseRun(written);
    Require(again.run.has_value(), "a written run reads back");
    Require(game::FormatRun(*again.run) == written, "a run round-trips");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check(text);
    // With a check line that holds, so the reader's other rules are reached too.
    if (size < game::kMaxRunTextBytes) Check(game::WithFreshCheck(text));
    return 0;
}
