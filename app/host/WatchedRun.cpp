/*
 * Decides whether the replay option names a shared run rather than an input recording, and how
 * many frames a watched run gets. OpenWatchedRun takes the option as a file holding a link or as
 * the link itself, and hands the text to OpenRunLink. A result with neither run nor error means
 * "not a shared run", and StartRun then goes on to open a replay.
 */
#include "app/host/WatchedRun.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/host/FrameDriver.h"
#include "app/host/PrintableLine.h"
#include "game/run/RunLink.h"

namespace host {

namespace {

// Enough of a file to hold any run link; a recording is told by its first line.
std::optional<std::string> FileStart(const std::string& path) {
    // With an error code passed in, a link given in place of a path yields false here instead of
    // an exception.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(game::kMaxRunLinkChars + 4096, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read early, so the text is cut to the bytes that
    // arrived.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

}  // namespace

WatchOpen OpenWatchedRun(const HostOptions& options) {
    WatchOpen open;
    if (options.replayFile.empty()) return open;
    std::string link;
    if (std::optional<std::string> start = FileStart(options.replayFile)) {
        if (start->starts_with("hookfall-input") || !game::LooksLikeRunLink(*start)) return open;
        link = std::move(*start);
    } else if (game::LooksLikeRunLink(options.replayFile)) {
        link = options.replayFile;
    } else {
        return open;  // the recording reader names the missing file
    }
    return OpenRunLink(link);
}

WatchOpen OpenRunLink(const std::string& link) {
    WatchOpen open;
    game::RunReadResult read = game::ReadRunLink(link);
    if (!read.run) {
        open.notice = game::RunReadErrorText(read);
        // The notice is the plain text for a player; the error is the same text, prefixed and made
        // printable for the report.
        open.error = PrintableLine("hookfall: " + open.notice);
        return open;
    }
    open.run = std::move(read.run);
    return open;
}

std::int64_t WatchedRunFrames(const HostOptions& options, const game::Run& run) {
    if (options.frames) return *options.frames;
    // A part of a frame counts as a whole one: at 60 frames a second, 0.51 seconds is 30.6 and
    // gives 31.
    if (options.seconds)
        return static_cast<std::int64_t>(std::ceil(*options.seconds * kSteadyFramesPerSecond));
    // The 1 turns a frame number into a count: an end at frame 99 gives 100 frames, plus the
    // settling ones.
    return run.end.frame + 1 + kWatchedRunSettleFrames;
}

}  // namespace host
