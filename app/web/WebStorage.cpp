/*
 * Bridges the game to the page's JavaScript storage functions, turning each log line they return
 * into a StorageLine.
 */
#include "app/web/WebStorage.h"

#include <cstdlib>

// page/library_storage.js
extern "C" {
void hookfall_storage_open(const char* folder);
void hookfall_storage_store(const char* path);
int hookfall_storage_owner();
char* hookfall_storage_take_line();
}

namespace web {

void LoadDataFolderThenStart() {
    hookfall_storage_open(kDataFolder);
}

void StoreFile(const std::string& path) {
    hookfall_storage_store(path.c_str());
}

bool OwnsSaves() {
    return hookfall_storage_owner() != 0;
}

std::optional<StorageLine> TakeStorageLine() {
    char* raw = hookfall_storage_take_line();
    if (!raw) return std::nullopt;
    StorageLine line;
    // The first character marks severity: "Wfull" becomes a warning reading "full"; an empty line
    // has none to skip.
    line.warning = raw[0] == 'W';
    line.text = raw[0] != '\0' ? raw + 1 : raw;
    // Freed only now, since text has its own copy.
    std::free(raw);
    return line;
}

}  // namespace web
