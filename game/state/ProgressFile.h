#pragma once

// The portable progress file: what a player carries from one device to another (no server, no
// account). A small text of the game's own, versioned:
//
//     Hookfall progress 1
//     sound on|off
//     hook <Name>                  one line per bought hook, names in order
//     energy-anchor <ticks>        the energy timer's last refill (UTC ticks), when there is one
//     save                         the save file's text follows, digest and all
//     {
//         ...
//     }
//     digest <SHA-256 of every line above, each with its newline>
//
// Energy and the refill anchor travel as they were, so a move grants nothing and a second
// import of the same file gives nothing more. The reader is as strict as the save file's: the
// file's own digest, the save record's digest and its ranges, a size cap, printable text only,
// one form per line; anything else is refused with one phrase and no progress.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/SaveData.h"

namespace engine {
class Preferences;
}

namespace game {

struct Progress {
    SaveData record;                      // with its digest, as the save file holds it
    std::vector<std::string> hooks;       // the bought hooks (preference Unlocked.<Name>)
    bool soundOff = false;                // the speaker choice (preference SoundOff)
    std::optional<std::uint64_t> anchor;  // the energy timer's anchor (preference LastOpen)

    bool operator==(const Progress&) const = default;
};

struct ProgressRead {
    std::optional<Progress> progress;
    std::string error;  // when refused: a phrase such as "is damaged or was edited"
};

namespace ProgressFile {

constexpr const char* kFirstLine = "Hookfall progress 1";
// The page's address carries a progress file in its fragment under this key.
constexpr const char* kLinkKey = "progress";
// A progress file is about two kilobytes; anything much larger was not written by the game.
constexpr std::size_t kMaxBytes = 64 * 1024;
// A link's encoded part: the compressed file, base64url.
constexpr std::size_t kMaxLinkChars = 16 * 1024;
// A hook's name as the shop's entries have them.
constexpr std::size_t kMaxHookName = 64;

std::string Write(const Progress& progress);
ProgressRead Read(std::string_view text);

// The link's encoded part for a progress, and a progress back from a whole link, a bare
// fragment or the encoded part alone.
std::string LinkValue(const Progress& progress);
ProgressRead ReadLink(std::string_view link);

// What the preference store holds of a progress (the record comes from the save file).
Progress FromPreferences(const SaveData& record, const engine::Preferences& preferences);
// Sets the progress's preference values, removing the hooks it lacks; nowTicks is the anchor
// when the progress has none (the wait starts again, nothing granted). Writes nothing itself.
void ToPreferences(const Progress& progress, engine::Preferences& preferences, std::uint64_t nowTicks);

// Replaces the live progress with incoming: SaveData::Instance written through the bound save
// store (its crash-safe write), then the preference values through the store's own. When the
// preferences cannot be written, the old record is written back. False, with the reason, when
// the progress is as it was.
bool Replace(const Progress& incoming, engine::Preferences& preferences, std::uint64_t nowTicks,
             std::string* error);

// "level 12, 950 coins, hooks SteelHook GoldenHook" (or "no hooks bought").
std::string Summary(const Progress& progress);
// What replacing current by incoming would lose: "level 12 (the file has 5)",
// "950 coins (the file has 100)", "the hook GoldenHook"; empty when nothing is lost.
std::vector<std::string> WhatWouldBeLost(const Progress& current, const Progress& incoming);
// The phrases joined: "a, b and c".
std::string JoinPhrases(const std::vector<std::string>& phrases);

}  // namespace ProgressFile

}  // namespace game
