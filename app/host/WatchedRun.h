#pragma once

// --replay with a shared run: the argument is a run link, or a file holding one, told apart
// from a recording by its content. A watched run plays on a store of its own in memory, so the
// data folder's progress is never read or written.

#include <cstdint>
#include <optional>
#include <string>

#include "app/host/CommandLine.h"
#include "game/run/Run.h"

namespace host {

// Frames a watched run plays past its panel when no --frames says otherwise: the panel's own
// steps (the game over's pause) have run, and the game stands still.
inline constexpr std::int64_t kWatchedRunSettleFrames = 60;

struct WatchOpen {
    std::optional<game::Run> run;  // set: --replay names a run that can be watched
    std::string error;             // set: --replay names a run that cannot (one printable line)
    std::string notice;            // and the same words for the player, without the program's name
};
// Neither set: --replay names a recording (or nothing).
WatchOpen OpenWatchedRun(const HostOptions& options);
// A run link the host was handed (the page's address): the run, or why it cannot be watched.
WatchOpen OpenRunLink(const std::string& link);

// The frames a watched run plays: --frames or --seconds, else to its panel and a little past.
std::int64_t WatchedRunFrames(const HostOptions& options, const game::Run& run);

}  // namespace host
