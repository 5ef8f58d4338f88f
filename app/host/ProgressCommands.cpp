/*
 * Carries out the progress export and import commands on a data folder and returns the exit code.
 * RunProgressCommand checks the folder, then hands over to Export or Import. Both use ReadSave,
 * which sorts the save file into usable, missing, rejected or unreadable, and both answer a
 * refusal with one line and exit code 2. Import reads and checks the source, reads the save and
 * looks for losses before it changes anything in the folder. SaveLoad and SaveData::Instance are
 * shared state, which Import sets up just before the replacement.
 */
#include "app/host/ProgressCommands.h"

#include <filesystem>
#include <optional>
#include <string>

#include "app/host/DataFolderCheck.h"
#include "app/host/PrintableLine.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/data/LinkText.h"
#include "engine/platform/Files.h"
#include "engine/platform/WallClock.h"
#include "engine/services/Preferences.h"
#include "game/state/ProgressFile.h"
#include "game/state/SaveLoad.h"
#include "scenes/GameSession.h"

namespace host {

namespace {

namespace PF = game::ProgressFile;

// record is empty only when the read failed, so callers must test error before they dereference
// it.
struct SaveRead {
    std::optional<game::SaveData> record;  // the folder's progress (a new game when there is no file)
    bool missing = false;
    bool rejected = false;  // a file that the game would reset at its next start
    std::string error;      // the file could not be read: nothing is known of it
};

// A file over the size limit counts as rejected, like one whose text does not parse, because
// neither yields a record. A failed read is kept apart, since the file behind it may be perfectly
// good.
SaveRead ReadSave(const engine::DataFolder& folder) {
    SaveRead result;
    const engine::platform::FileRead read = folder.Read(game::SaveLoad::kFileName);
    if (read.status == engine::platform::ReadStatus::Missing) {
        result.missing = true;
        result.record = game::SaveData();
    } else if (read.status == engine::platform::ReadStatus::Failed) {
        result.error = read.error;
    } else if (read.status == engine::platform::ReadStatus::TooLarge) {
        result.rejected = true;
        result.record = game::SaveData();
    } else {
        result.record = game::SaveLoad::RecordFromText(read.content);
        if (!result.record) {
            // A new game stands in for the unusable record, so Import still has something to
            // compare against and start from.
            result.rejected = true;
            result.record = game::SaveData();
        }
    }
    return result;
}

// A link is what the page's address gives: a fragment under the progress key, with or
// without the address before it. Anything else names a file.
bool IsLink(const std::string& source) {
    // The overload with an error code does not throw. If the lookup fails it returns false, and
    // the text is then judged by its form alone. A file that exists wins over a link.
    std::error_code ignored;
    if (std::filesystem::exists(source, ignored)) return false;
    return !engine::LinkFragmentValue(source, PF::kLinkKey).empty() ||
           source.find("://") != std::string::npos;
}

// A negative reading must not reach the cast: -1 would become 18446744073709551615 ticks.
std::uint64_t NowTicks() {
    const std::int64_t now = engine::SystemWallClock().NowTicks();
    return now < 0 ? 0 : static_cast<std::uint64_t>(now);
}

// The three refusals come before the record is used: after a read error there is none, and for a
// missing or rejected save it is only a blank new game, which must not be exported as the player's
// progress.
int Export(const HostOptions& options, const engine::DataFolder& folder, std::ostream& out,
           std::ostream& errors) {
    const SaveRead save = ReadSave(folder);
    const std::string savePath = folder.Join(game::SaveLoad::kFileName);
    if (!save.error.empty()) {
        errors << PrintableLine("hookfall: cannot read the save file " + savePath + " (" + save.error +
                                "); nothing exported")
               << "\n";
        return 2;
    }
    if (save.missing) {
        errors << PrintableLine("hookfall: there is no progress to export in " + folder.Path() +
                                " (no save file yet)")
               << "\n";
        return 2;
    }
    if (save.rejected) {
        errors << PrintableLine(
                      "hookfall: the save file " + savePath +
                      " does not check out (the game resets it at its next start); nothing exported")
               << "\n";
        return 2;
    }
    // Declared before preferences, which is given a reference to it, so that it is destroyed after
    // them.
    engine::Log log;
    const engine::Preferences preferences(folder, log);
    const game::Progress progress = PF::FromPreferences(*save.record, preferences);
    std::string error;
    std::string warning;
    if (!engine::platform::WriteFileAtomically(options.exportProgressFile, PF::Write(progress), &error,
                                               &warning)) {
        errors << PrintableLine("hookfall: cannot write the progress file " + options.exportProgressFile +
                                " (" + error + ")")
               << "\n";
        return 2;
    }
    // Both lines are printed only after the write succeeded, so a failed export leaves nothing on
    // out.
    out << PrintableLine("hookfall: progress exported to " + options.exportProgressFile + ": " +
                         PF::Summary(progress))
        << "\n";
    out << "hookfall: the same progress as a link (after the game page's address): #" << PF::kLinkKey << "="
        << PF::LinkValue(progress) << "\n";
    return 0;
}

// Returns before the first change to the folder on a bad source, an unreadable save or an unforced
// loss.
int Import(const HostOptions& options, const engine::DataFolder& folder, std::ostream& out,
           std::ostream& errors) {
    const std::string& source = options.importProgress;
    game::ProgressRead incoming;
    if (IsLink(source)) {
        incoming = PF::ReadLink(source);
        if (!incoming.progress) {
            errors << PrintableLine("hookfall: the progress link " + incoming.error + "; nothing changed")
                   << "\n";
            return 2;
        }
    } else {
        const engine::platform::FileRead read = engine::platform::ReadFile(source, PF::kMaxBytes);
        if (read.status == engine::platform::ReadStatus::TooLarge) {
            // progress stays unset here, so the check below refuses the file with the same wording
            // as one that does not parse.
            incoming.error = "is too large to be a Hookfall progress file";
        } else if (read.status != engine::platform::ReadStatus::Ok) {
            errors << PrintableLine("hookfall: cannot read the progress file " + source + " (" + read.error +
                                    "); nothing changed")
                   << "\n";
            return 2;
        } else {
            incoming = PF::Read(read.content);
        }
        if (!incoming.progress) {
            errors << PrintableLine("hookfall: " + source + " " + incoming.error + "; nothing changed")
                   << "\n";
            return 2;
        }
    }

    const SaveRead save = ReadSave(folder);
    const std::string savePath = folder.Join(game::SaveLoad::kFileName);
    if (!save.error.empty()) {
        errors << PrintableLine("hookfall: cannot read the save file " + savePath + " (" + save.error +
                                "); nothing changed")
               << "\n";
        return 2;
    }
    engine::Log log;
    engine::Preferences preferences(folder, log);
    // No save yet: no level or coins to lose (the new game the folder would start is not progress).
    const game::Progress current =
        PF::FromPreferences(save.missing ? incoming.progress->record : *save.record, preferences);
    // With no save the incoming record is compared with itself, so only the preferences can show a
    // loss. A rejected save is compared as a new game, so what the damaged file held is not
    // counted.
    const std::vector<std::string> lost = PF::WhatWouldBeLost(current, *incoming.progress);
    if (!lost.empty() && !options.force) {
        errors << PrintableLine("hookfall: the import would lose " + PF::JoinPhrases(lost) +
                                "; nothing changed (--force replaces them anyway)")
               << "\n";
        return 2;
    }
    if (save.rejected) {
        // As the game does with such a file: kept aside for a player or support to bring back.
        std::string error;
        // This has to come before Replace writes the new save file, or the damaged one could no
        // longer be kept.
        if (!folder.Rename(game::SaveLoad::kFileName, game::SaveLoad::kRejectedFileName, &error)) {
            errors << PrintableLine("hookfall: cannot keep the damaged save file " + savePath + " aside (" +
                                    error + "); nothing changed")
                   << "\n";
            return 2;
        }
    }
    // SaveLoad is given the addresses of objects that live only as long as this command, so the
    // matching call with null pointers must follow Replace on success and failure alike.
    game::SaveLoad::Use(&folder, &log);
    // Replace is not passed the folder's current record, so it is put in the shared instance
    // first.
    game::SaveData::Instance = *save.record;
    std::string error;
    const bool replaced = PF::Replace(*incoming.progress, preferences, NowTicks(), &error);
    game::SaveLoad::Use(nullptr, nullptr);
    if (!replaced) {
        std::string reason;
        // Each pass overwrites reason, so the last log line is the one shown. An empty log adds no
        // brackets to the message.
        for (const engine::LogLine& line : log.Lines()) reason = line.text;  // the store's own words
        errors << PrintableLine("hookfall: the progress was not imported: " + error +
                                (reason.empty() ? "" : " (" + reason + ")"))
               << "\n";
        return 2;
    }
    out << PrintableLine("hookfall: progress imported: " + PF::Summary(*incoming.progress)) << "\n";
    return 0;
}

}  // namespace

bool WantsProgressCommand(const HostOptions& options) {
    return !options.exportProgressFile.empty() || !options.importProgress.empty();
}

// check stays in scope until the command returns, because the folder's lock has to last through
// the whole export or import.
int RunProgressCommand(const HostOptions& options, std::ostream& out, std::ostream& errors) {
    const DataFolderCheck check = CheckDataFolder(options.dataDir);
    if (!check.run) {
        errors << check.line << "\n";
        return 2;
    }
    const engine::DataFolder folder(
        options.dataDir.empty() ? engine::platform::DefaultDataFolder(scenes::kAppName) : options.dataDir);
    // When both options are given, the export runs and the import is not attempted.
    if (!options.exportProgressFile.empty()) return Export(options, folder, out, errors);
    return Import(options, folder, out, errors);
}

}  // namespace host
