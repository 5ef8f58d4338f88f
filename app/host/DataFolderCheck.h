#pragma once

#include <string>

namespace host {

// Whether the game can keep its progress in the data folder, checked before a run starts.
struct DataFolderCheck {
    bool run = true;     // false: stop with exit code 2 (a --data-dir that cannot be used)
    bool saving = true;  // false: play without writing the save file or the preferences
    std::string line;    // one line for standard error, when there is something to say
};

// dataDir is the --data-dir value, empty for the default folder. The folder is made if it is
// missing, and a file is made, written and removed in it to prove it can be written.
DataFolderCheck CheckDataFolder(const std::string& dataDir);

}  // namespace host
