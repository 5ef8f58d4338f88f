#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/state/SaveData.h"

namespace engine {
class DataFolder;
class Log;
}  // namespace engine

namespace game {

// The save file "SavedGame.json" in the data folder: SaveData::Instance written as JSON with a
// SHA-256 digest of its content, and read back over the live record.
class SaveLoad {
public:
    static constexpr const char* kFileName = "SavedGame.json";
    // Where a file that was read but rejected (digest, form, ranges) is kept before a new game
    // takes its place: the newest one only, for a player or support to bring back.
    static constexpr const char* kRejectedFileName = "SavedGame.json.rejected";
    // The file is a few kilobytes; anything larger was not written by the game.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    // A read that fails is tried again after these pauses (milliseconds) before it counts.
    static constexpr int kReadRetryPausesMs[] = {10, 50};

    // Binds the data folder and log that every operation uses; both belong to the engine
    // object, which binds them at start and unbinds (nullptr) before it goes. Unbound, the
    // file operations only report that to standard error. Binding starts a new run of the
    // store: it forgets what it knew of the file and removes the temporary files that earlier
    // processes left in the folder when they died in mid-save. With saving false (a data
    // folder that cannot be written) the file is read but never written.
    static void Use(const engine::DataFolder* folder, engine::Log* log, bool saving = true);

    // Digests the live record, stores the digest in it and writes the file. If the write
    // fails, the previous file stays as it was, a warning is logged and the record is kept to
    // be written again by the next save or load. Nothing is written over a save file that
    // could not be read in this run (a warning says so).
    static void SaveProgress();
    // The in-memory part of SaveProgress: digests the live record, stores the digest in it
    // and returns the text the file gets; empty if no digest could be made.
    static std::string SaveFileText();
    // Reads the file over the live record and checks its digest; makes the file when there is
    // none. A file that was read but is rejected (digest, form, size, values no game reaches)
    // is kept aside under kRejectedFileName and replaced by a new game. A file that cannot be
    // read (after brief retries) is left as it is: the live record becomes the progress this
    // run already had, if any. When the last save failed, that save is tried again instead of
    // reading the older file over the newer progress.
    static void LoadProgress();
    // The record a save file's text holds, when the store would accept it (its form, its
    // digest and the game's ranges); nullopt otherwise. Reads nothing else, changes nothing.
    static std::optional<SaveData> RecordFromText(std::string_view text);
    // Digests the live record and writes the file, as SaveProgress does, telling whether the
    // file now holds the live record (false: logged, and kept to be written again).
    static bool TrySaveProgress();
    // Deletes the file if there is one.
    static void DeleteProgress();
    // The digest copy of the live record: its values with Zone 1 and no digest.
    static SaveData SaveObjectCreator();
    static SaveData SaveObjectCreator(const SaveData& record);
    // A record with its digest as one line of JSON (a run carries the progress it started
    // from), and back: false, record untouched, unless the text holds a whole record whose
    // digest and ranges hold as the file's must.
    static std::string RecordText(const SaveData& record);
    static bool ReadRecordText(std::string_view text, SaveData& record);
    // The pretty-printed text of a new digest copy: the text that is digested.
    static std::string SaveObjectJSON();
    // Lower-case hexadecimal SHA-256 of the bytes of saveContent.
    static std::string HashGenerator(const std::string& saveContent);
    // Full path of the save file; empty when no data folder is bound.
    static std::string GetSavePath();
};

}  // namespace game
