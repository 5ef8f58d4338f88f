#pragma once

// The data folder of the page: an in-memory folder filled from IndexedDB before the game
// starts, whose every completed change (a save written and renamed into place, a file removed)
// is copied to IndexedDB at once (page/library_storage.js). A change counts as stored only once
// its transaction has committed; a failed one is kept and written again. One tab owns the saves
// at a time (a Web Lock): the game starts only in the tab that holds it, and a tab whose lock
// another tab takes stops saving at once. The page's state (Module.hookfallStorage) tells how
// many changes were asked for, which are still pending and how long the last one took.

#include <optional>
#include <string>

namespace web {

inline constexpr const char* kDataFolder = "/hookfall";

// Takes the saves' lock (or waits for it, showing that the game is open in another tab), loads
// the stored files into the folder, then calls the exported HookfallWebStart (also when
// IndexedDB cannot be opened: the game then starts with a new game, and its progress lasts
// only as long as the page).
void LoadDataFolderThenStart();

// Copies the file at path (or its removal) to IndexedDB; paths outside the data folder are
// not stored, and nothing is stored once another tab has taken the saves. Installed as the
// engine's file-changed hook.
void StoreFile(const std::string& path);

// False once another tab has taken the saves.
bool OwnsSaves();

// The store's next line for the game's log, if any.
struct StorageLine {
    bool warning = false;
    std::string text;
};
std::optional<StorageLine> TakeStorageLine();

}  // namespace web
