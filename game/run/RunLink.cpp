/*
 * Turns a run into a link and a link back into a run. On the way out the run is formatted as text,
 * encoded and put behind the page address; on the way in the link is trimmed, measured, decoded
 * and parsed, and the first step that fails decides the error. Both ways share one set of limits.
 */
#include "game/run/RunLink.h"

#include "engine/data/LinkText.h"

namespace game {

namespace {

engine::LinkTextLimits Limits() {
    engine::LinkTextLimits limits;
    limits.maxEncoded = kMaxRunLinkChars;
    limits.maxText = kMaxRunTextBytes;
    return limits;
}

RunReadResult Refused(RunReadError error, std::string detail) {
    RunReadResult result;
    result.error = error;
    result.detail = std::move(detail);
    return result;
}

}  // namespace

std::string MakeRunLink(const Run& run, const std::string& base, std::string* error) {
    const engine::LinkTextResult encoded = engine::EncodeLinkText(FormatRun(run), Limits());
    if (!encoded.Ok()) {
        if (error) *error = engine::LinkTextErrorText(encoded.error);
        return {};
    }
    return base + "#run=" + encoded.value;
}

// Nothing is decoded here, so a damaged link still counts as one and ReadRunLink gets to say what
// is wrong with it. A "?run=" in an address's query does not count.
bool LooksLikeRunLink(std::string_view text) {
    return text.starts_with("run=") || text.starts_with("#run=") ||
           text.find("#run=") != std::string_view::npos;
}

RunReadResult ReadRunLink(std::string_view link) {
    while (!link.empty() && (link.back() == '\n' || link.back() == '\r' || link.back() == ' '))
        link.remove_suffix(1);
    while (!link.empty() && (link.front() == ' ' || link.front() == '\n')) link.remove_prefix(1);
    // The bound is on the whole link, address included, and leaves 4096 characters beyond the
    // longest encoded run: 65536 + 4096 = 69632 characters still go on, 69633 are refused before
    // any decoding.
    if (link.size() > kMaxRunLinkChars + 4096)
        return Refused(RunReadError::TooLarge, "the link is larger than any run's");
    const std::string_view encoded = engine::LinkFragmentValue(link, "run");
    if (encoded.empty()) return Refused(RunReadError::NotARun, "the link holds no run");
    const engine::LinkTextResult text = engine::DecodeLinkText(encoded, Limits());
    if (!text.Ok()) {
        // Size is told apart from damage because the player reads a different sentence for each.
        const bool large = text.error == engine::LinkTextError::EncodedTooLong ||
                           text.error == engine::LinkTextError::TextTooLong;
        return Refused(large ? RunReadError::TooLarge : RunReadError::Damaged,
                       engine::LinkTextErrorText(text.error));
    }
    return ParseRun(text.value);
}

std::string RunReadErrorText(const RunReadResult& result) {
    switch (result.error) {
        case RunReadError::None:
            return {};
        case RunReadError::NotARun:
            return "This link holds no run.";
        case RunReadError::OtherVersion:
            return "This run was made by Hookfall " + result.madeBy + "; this version (" + RunGameVersion() +
                   ") cannot replay it exactly, so it plays nothing.";
        case RunReadError::Damaged:
            return "This run link is damaged (cut short or edited): " + result.detail + ".";
        case RunReadError::TooLarge:
            return "This run link is larger than any run.";
    }
    return {};
}

}  // namespace game
