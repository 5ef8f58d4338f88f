#pragma once

// The data folder of the page: an in-memory folder that is filled from IndexedDB before the
// game starts, and whose every completed change (a save written and renamed into place, a
// file removed) is copied to IndexedDB at once, one transaction per change, so IndexedDB
// holds either the old save or the new one, never half. A save counts as stored when its
// transaction has completed; the page's state (Module.hookfallStorage) tells how many changes
// were asked for, how many are stored and how long the last one took.

#include <string>

namespace web {

inline constexpr const char* kDataFolder = "/hookfall";

// Opens the store, loads its files into the folder, then calls the exported HookfallWebStart
// (also when IndexedDB cannot be opened: the game then starts with a new game, and its
// progress lasts only as long as the page).
void LoadDataFolderThenStart();

// Copies the file at path (or its removal) to IndexedDB; paths outside the data folder are
// not stored. Installed as the engine's file-changed hook.
void StoreFile(const std::string& path);

// Failed copies so far (the host logs each new one).
int StorageFailures();

}  // namespace web
