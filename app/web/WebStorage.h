#pragma once

// The data folder of the page: an in-memory folder that is filled from IndexedDB before the
// game starts and copied back to IndexedDB after every completed save (one transaction for
// all changed files, so IndexedDB holds either the old save or the new one, never half).
// A save is stored once the copy that started after it has completed; the page's state
// (Module.hookfallStorage) tells how many saves were asked for and how many are stored.

#include <string>

namespace web {

inline constexpr const char* kDataFolder = "/hookfall";

// Mounts the folder and loads it from IndexedDB; calls the exported HookfallWebStart when done
// (also when IndexedDB cannot be read: the game then starts with what it finds, a new game).
void LoadDataFolderThenStart();

// Copies the folder to IndexedDB (coalesced: at most one copy runs, and one more follows it
// when saves came meanwhile). Installed as the engine's file-changed hook.
void StoreDataFolder();

// Failed copies so far (the host logs each new one).
int StorageFailures();

}  // namespace web
