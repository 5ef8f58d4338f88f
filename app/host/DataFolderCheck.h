#pragma once

#include <string>

#include "engine/platform/FolderLock.h"

namespace host {

// Whether the game can keep its progress in the data folder, checked before a run starts. It
// holds the folder's lock: keep it for the whole run.
struct DataFolderCheck {
    bool run = true;              // false: stop with exit code 2 (another game owns the folder, its
                                  // lock cannot be taken, or a --data-dir that cannot be used)
    bool alreadyRunning = false;  // the reason to stop was another game on the folder
    std::string line;             // one line for standard error, when there is something to say
    std::string message;          // the same words without the program's name (a window's notice)
    std::string warning;          // for the game's log: trouble found, saves are tried as usual
    engine::platform::FolderLock lock;
};

// dataDir is the --data-dir value, empty for the default folder. The folder is made if it is
// missing, its lock taken (another game holding it, or a lock that cannot be taken, stops this
// one before anything is written),
// and then a file is made, written and removed in it to prove it can be written. A default
// folder that cannot be written is only reported: every save is still tried, and the first
// one that can land does.
DataFolderCheck CheckDataFolder(const std::string& dataDir);

}  // namespace host
