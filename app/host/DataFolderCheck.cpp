#include "app/host/DataFolderCheck.h"

#include "engine/platform/Files.h"

namespace host {

DataFolderCheck CheckDataFolder(const std::string& dataDir) {
    DataFolderCheck check;
    const std::string folder = dataDir.empty() ? engine::platform::DefaultDataFolder() : dataDir;
    std::string error;
    if (engine::platform::CheckWritableFolder(folder, &error)) return check;
    check.saving = false;
    if (!dataDir.empty()) {
        // The player asked for this folder: better to stop than to play and lose the progress.
        check.run = false;
        check.line = "hookfall: --data-dir " + dataDir + " cannot be used (" + error + ")";
    } else {
        check.line = "hookfall: warning: the data folder " + folder + " cannot be written (" + error +
                     "); playing without saving";
    }
    return check;
}

}  // namespace host
