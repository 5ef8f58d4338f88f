/*
 * Carries a player's progress between the save record and preferences, a text file and a link.
 * Write and Read are mirror images: fixed lines in a fixed order, closed by a digest over all that
 * precedes it. LinkValue and ReadLink wrap that same text, so a link passes the same checks as a
 * file. FromPreferences gathers the progress of this device, and Replace puts another in its
 * place, undoing its steps when a write fails.
 */
#include "game/state/ProgressFile.h"

#include <algorithm>
#include <charconv>

#include "engine/data/LinkText.h"
#include "engine/platform/WallClock.h"
#include "engine/services/Preferences.h"
#include "game/frontend/PlayerSelection.h"
#include "game/frontend/SoundSwitch.h"
#include "game/frontend/TimeManage.h"
#include "game/state/SaveLoad.h"

namespace game::ProgressFile {

namespace {

// Write and Read both build on these words, trailing spaces included; changing one makes Read
// refuse the files written before.
constexpr std::string_view kSoundPrefix = "sound ";
constexpr std::string_view kHookPrefix = "hook ";
constexpr std::string_view kAnchorPrefix = "energy-anchor ";
constexpr std::string_view kSaveLine = "save";
constexpr std::string_view kDigestPrefix = "digest ";

// The allowed characters include no space or line end, so a name fits on its one line of the file.
bool IsHookName(std::string_view name) {
    if (name.empty() || name.size() > kMaxHookName) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

// Empty text passes, so the caller checks the length as well.
bool IsLowerHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Names in order, each once: one file per progress, so the same progress always gives the
// same text.
std::vector<std::string> Canonical(std::vector<std::string> hooks) {
    // std::unique removes only equal neighbours, so the sort has to come first.
    std::sort(hooks.begin(), hooks.end());
    hooks.erase(std::unique(hooks.begin(), hooks.end()), hooks.end());
    return hooks;
}

ProgressRead Refuse(std::string error) {
    return ProgressRead{std::nullopt, std::move(error)};
}

// Splits text into lines that each ended with '\n' ("\r\n" from a file that went through
// another system is taken as '\n'); false when the last line has no end (a cut file).
bool SplitLines(std::string_view text, std::vector<std::string_view>& lines) {
    // "a\nb\n" gives the lines a and b; "a\nb" gives false, with only a in the list. The lines are
    // views into text, which must outlive them.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return false;
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end + 1);
    }
    return true;
}

}  // namespace

std::string Write(const Progress& progress) {
    std::string text = std::string(kFirstLine) + "\n";
    text += std::string(kSoundPrefix) + (progress.soundOff ? "off" : "on") + "\n";
    // The canonical order is also what Read demands; hooks written as they come could make a file
    // it refuses.
    for (const std::string& hook : Canonical(progress.hooks)) text += std::string(kHookPrefix) + hook + "\n";
    if (progress.anchor) text += std::string(kAnchorPrefix) + std::to_string(*progress.anchor) + "\n";
    text += std::string(kSaveLine) + "\n";
    text += progress.record.ToJsonText();
    // The digest has to begin a line of its own, or Read would not find it.
    if (text.back() != '\n') text += '\n';
    // The hash is taken before the digest line is appended, so it covers every line above it, with
    // line ends.
    text += std::string(kDigestPrefix) + SaveLoad::HashGenerator(text) + "\n";
    return text;
}

ProgressRead Read(std::string_view text) {
    if (text.empty()) return Refuse("is empty");
    if (text.size() > kMaxBytes) return Refuse("is too large to be a Hookfall progress file");
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Tabs and line ends are the only control characters let through, and bytes from 0x7f up
        // are refused, so accented letters in UTF-8 do not pass either.
        if ((byte < 0x20 && c != '\n' && c != '\r' && c != '\t') || byte >= 0x7f)
            return Refuse("is not a text file");
    }
    // Without a line end the whole text counts as the first line, because substr takes npos as "to
    // the end".
    const std::string_view firstLine = text.substr(0, text.find_first_of("\r\n"));
    if (firstLine != kFirstLine) {
        if (firstLine.starts_with("Hookfall progress ")) {
            // The version named only when it is one short printable word.
            const std::string_view version = firstLine.substr(std::string_view("Hookfall progress ").size());
            const bool word =
                !version.empty() && version.size() <= 16 &&
                std::all_of(version.begin(), version.end(), [](char c) { return c > 0x20 && c < 0x7f; });
            return Refuse("was made by another version of the game" +
                          (word ? " (progress " + std::string(version) + ")" : std::string()));
        }
        // Looks at the first character that is not blank, only to give a player who picked some
        // other JSON file a clearer answer.
        if (text.find_first_not_of(" \t\r\n") != std::string_view::npos &&
            (text[text.find_first_not_of(" \t\r\n")] == '{' ||
             text[text.find_first_not_of(" \t\r\n")] == '['))
            return Refuse("is JSON of another kind, not a Hookfall progress file");
        return Refuse("is not a Hookfall progress file");
    }
    std::vector<std::string_view> lines;
    if (!SplitLines(text, lines)) return Refuse("is cut short");
    // A file cut exactly at a line end gets through SplitLines; the absent digest line gives it
    // away here.
    if (lines.empty() || !lines.back().starts_with(kDigestPrefix)) return Refuse("is cut short");

    // The digest first: whatever else is wrong, an edited file is told as one.
    std::string body;
    // The body is put together again from the split lines, all but the last, with plain '\n' ends.
    // A file whose line ends became "\r\n" on the way therefore still matches its digest.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        body.append(lines[i]);
        body += '\n';
    }
    const std::string_view digest = lines.back().substr(kDigestPrefix.size());
    if (digest.size() != 64 || !IsLowerHex(digest)) return Refuse("is damaged (its digest line is not one)");
    if (SaveLoad::HashGenerator(body) != digest)
        return Refuse("is damaged or was edited (its digest does not match)");

    Progress progress;
    std::size_t i = 1;
    if (i >= lines.size() || !lines[i].starts_with(kSoundPrefix)) return Refuse("has no sound line");
    const std::string_view sound = lines[i].substr(kSoundPrefix.size());
    if (sound != "on" && sound != "off") return Refuse("has a sound line that is neither on nor off");
    progress.soundOff = sound == "off";
    ++i;
    for (; i < lines.size() && lines[i].starts_with(kHookPrefix); ++i) {
        const std::string_view name = lines[i].substr(kHookPrefix.size());
        if (!IsHookName(name)) return Refuse("names a hook no game has");
        // The comparison is >=, so a repeated name is refused as well as a smaller one: after
        // "Gold", neither "Gold" nor "Amber" may follow. This keeps to one text for one progress.
        if (!progress.hooks.empty() && std::string_view(progress.hooks.back()) >= name)
            return Refuse("lists its hooks out of order");
        progress.hooks.emplace_back(name);
    }
    // The anchor line may be absent; progress.anchor then stays empty, and ToPreferences starts
    // the wait at its nowTicks.
    if (i < lines.size() && lines[i].starts_with(kAnchorPrefix)) {
        const std::optional<std::uint64_t> anchor = ParseAnchor(lines[i].substr(kAnchorPrefix.size()));
        if (!anchor) return Refuse("has an energy anchor that is not a real time");
        progress.anchor = anchor;
        ++i;
    }
    if (i >= lines.size() || lines[i] != kSaveLine) return Refuse("has no save record");
    ++i;
    std::string saveText;
    // Everything between the save line and the digest line is the record; i + 1 keeps the digest
    // out of it.
    for (; i + 1 < lines.size(); ++i) {
        saveText.append(lines[i]);
        saveText += '\n';
    }
    std::optional<SaveData> record = SaveLoad::RecordFromText(saveText);
    if (!record) return Refuse("holds a save record that does not check out");
    progress.record = *record;
    return ProgressRead{std::move(progress), {}};
}

std::string LinkValue(const Progress& progress) {
    const engine::LinkTextResult encoded =
        engine::EncodeLinkText(Write(progress), engine::LinkTextLimits{kMaxLinkChars, kMaxBytes});
    // An empty value tells the caller that the progress makes no link.
    return encoded.Ok() ? encoded.value : std::string();
}

ProgressRead ReadLink(std::string_view link) {
    std::string_view value = engine::LinkFragmentValue(link, kLinkKey);
    // A bare value is decoded as it stands, so pasting only the encoded part works. A '#' or '='
    // marks a whole link, and one without this key's value is refused.
    if (value.empty()) {
        // The encoded part alone, or a link of another kind.
        if (link.find('#') != std::string_view::npos || link.find('=') != std::string_view::npos)
            return Refuse("is not a Hookfall progress link");
        value = link;
    }
    const engine::LinkTextResult decoded =
        engine::DecodeLinkText(value, engine::LinkTextLimits{kMaxLinkChars, kMaxBytes});
    if (!decoded.Ok()) {
        if (decoded.error == engine::LinkTextError::EncodedTooLong ||
            decoded.error == engine::LinkTextError::TextTooLong)
            return Refuse("is too long to be a Hookfall progress link");
        // Told apart from other damage, since a link that lost its end can simply be copied again.
        if (decoded.error == engine::LinkTextError::CutShort ||
            decoded.error == engine::LinkTextError::BadLength)
            return Refuse("is cut short");
        return Refuse("is damaged");
    }
    return Read(decoded.value);
}

Progress FromPreferences(const SaveData& record, const engine::Preferences& preferences) {
    Progress progress;
    progress.record = record;
    const std::string prefix = PlayerSelection::kUnlockKeyPrefix;
    for (const auto& [key, value] : preferences.Values().items()) {
        // Only the integer 1 marks a hook as bought; a key holding 0 or some text is passed over.
        if (!key.starts_with(prefix) || !value.is_number_integer() || value.get<std::int64_t>() != 1)
            continue;
        const std::string name = key.substr(prefix.size());
        // A key whose name fails the check is left out, or Write would produce a line that Read
        // refuses.
        if (IsHookName(name)) progress.hooks.push_back(name);
    }
    progress.hooks = Canonical(std::move(progress.hooks));
    progress.soundOff = preferences.GetInt(SoundSwitch::kSoundOffKey, 0) == 1;
    // An anchor of an older game's local time is left behind: the wait starts again there.
    if (preferences.GetInt(TimeManage::kRealTimeKey, 0) == 1)
        progress.anchor = ParseAnchor(preferences.GetString(TimeManage::kAnchorKey, ""));
    return progress;
}

void ToPreferences(const Progress& progress, engine::Preferences& preferences, std::uint64_t nowTicks) {
    const std::string prefix = PlayerSelection::kUnlockKeyPrefix;
    // The keys are gathered first and deleted afterwards, because deleting while walking the same
    // values could upset the loop.
    std::vector<std::string> gone;
    for (const auto& [key, value] : preferences.Values().items()) {
        if (!key.starts_with(prefix)) continue;
        const std::string name = key.substr(prefix.size());
        // Unlocks the incoming progress lacks are removed, so the result is a replacement and not
        // a union of both.
        if (std::find(progress.hooks.begin(), progress.hooks.end(), name) == progress.hooks.end())
            gone.push_back(key);
    }
    for (const std::string& key : gone) preferences.DeleteKey(key);
    for (const std::string& hook : progress.hooks) preferences.SetInt(prefix + hook, 1);
    preferences.SetInt(SoundSwitch::kSoundOffKey, progress.soundOff ? 1 : 0);
    // The timer's first-run mark too, or a fresh device's first menu would restart the wait.
    preferences.SetInt(TimeManage::kFirstRunKey, 0);
    // FromPreferences reads the anchor back only when this mark is 1.
    preferences.SetInt(TimeManage::kRealTimeKey, 1);
    preferences.SetString(TimeManage::kAnchorKey, std::to_string(progress.anchor.value_or(nowTicks)));
}

bool Replace(const Progress& incoming, engine::Preferences& preferences, std::uint64_t nowTicks,
             std::string* error) {
    // Both old states are taken before anything changes, since they are all there is to go back
    // to.
    const SaveData before = SaveData::Instance;
    const Progress beforePreferences = FromPreferences(before, preferences);
    SaveData::Instance = incoming.record;
    if (!SaveLoad::TrySaveProgress()) {
        // The save was not written, and the preferences are still untouched, so restoring the
        // record in memory is enough.
        SaveData::Instance = before;
        if (error) *error = "the save file cannot be written";
        return false;
    }
    ToPreferences(incoming, preferences, nowTicks);
    if (!preferences.Save()) {
        // The store keeps failed changes to write later: the old values take their place.
        ToPreferences(beforePreferences, preferences, nowTicks);
        SaveData::Instance = before;
        // By now the save file holds the incoming record, so the old one is written over it again.
        SaveLoad::TrySaveProgress();
        if (error) *error = "the preferences cannot be written";
        return false;
    }
    return true;
}

// Reads, for example, "level 3, 120 coins, hooks Amber Gold".
std::string Summary(const Progress& progress) {
    std::string text = "level " + std::to_string(progress.record.Level) + ", " +
                       std::to_string(progress.record.Coins) + " coins, ";
    if (progress.hooks.empty()) return text + "no hooks bought";
    text += "hooks";
    for (const std::string& hook : progress.hooks) text += " " + hook;
    return text;
}

// Lists only what goes down: level 5 against an incoming 3 gives "level 5 (the file has 3)", while
// equal or higher values add nothing. An empty list means no loss in level, coins or hooks.
std::vector<std::string> WhatWouldBeLost(const Progress& current, const Progress& incoming) {
    std::vector<std::string> lost;
    if (incoming.record.Level < current.record.Level)
        lost.push_back("level " + std::to_string(current.record.Level) + " (the file has " +
                       std::to_string(incoming.record.Level) + ")");
    if (incoming.record.Coins < current.record.Coins)
        lost.push_back(std::to_string(current.record.Coins) + " coins (the file has " +
                       std::to_string(incoming.record.Coins) + ")");
    for (const std::string& hook : current.hooks) {
        if (std::find(incoming.hooks.begin(), incoming.hooks.end(), hook) == incoming.hooks.end())
            lost.push_back("the hook " + hook);
    }
    return lost;
}

std::string JoinPhrases(const std::vector<std::string>& phrases) {
    std::string text;
    for (std::size_t i = 0; i < phrases.size(); ++i) {
        // The last phrase is joined by "and", those before it by commas: three phrases give "a, b
        // and c", two give "a and b", one stands alone, and none gives an empty text.
        if (i > 0) text += i + 1 == phrases.size() ? " and " : ", ";
        text += phrases[i];
    }
    return text;
}

}  // namespace game::ProgressFile
