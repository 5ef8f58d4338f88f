#pragma once

#include <cstddef>
#include <string>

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
    // The file is a few kilobytes; anything larger was not written by the game.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    // Binds the data folder and log that every operation uses; both belong to the engine
    // object, which binds them at start and unbinds (nullptr) before it goes. Unbound, the
    // file operations only report that to standard error.
    static void Use(const engine::DataFolder* folder, engine::Log* log);

    // Digests the live record, stores the digest in it and writes the file. If the write
    // fails, the previous file stays as it was and a warning is logged.
    static void SaveProgress();
    // The in-memory part of SaveProgress: digests the live record, stores the digest in it
    // and returns the text the file gets; empty if no digest could be made.
    static std::string SaveFileText();
    // Reads the file over the live record and checks its digest; makes the file when there is
    // none, and resets the progress when the digest does not match or the file is unusable.
    static void LoadProgress();
    // Deletes the file if there is one.
    static void DeleteProgress();
    // The digest copy of the live record: its values with Zone 1 and no digest.
    static SaveData SaveObjectCreator();
    // The pretty-printed text of a new digest copy: the text that is digested.
    static std::string SaveObjectJSON();
    // Lower-case hexadecimal SHA-256 of the bytes of saveContent.
    static std::string HashGenerator(const std::string& saveContent);
    // Full path of the save file; empty when no data folder is bound.
    static std::string GetSavePath();
};

}  // namespace game
