#pragma once

// A run as a link: the page's address with the run's text, compressed and base64url-encoded,
// in its fragment "#run=..." (a browser never sends the fragment to a server).

#include <string>
#include <string_view>

#include "game/run/Run.h"

namespace game {

// The largest link a run may make: a browser's address bar and the share sheets take this.
inline constexpr std::size_t kMaxRunLinkChars = 64 * 1024;

// The link of a run under the page address base; empty, with why in error, when the run
// makes no link (too long).
std::string MakeRunLink(const Run& run, const std::string& base, std::string* error = nullptr);

// Whether text is meant as a run link: an address or a fragment with "run=" in it.
bool LooksLikeRunLink(std::string_view text);

// The run a link holds, or why not (cut short, edited, oversized, not a run, another version).
RunReadResult ReadRunLink(std::string_view link);

// The one line a player reads about a run that cannot be watched.
std::string RunReadErrorText(const RunReadResult& result);

}  // namespace game
