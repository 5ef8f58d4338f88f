#include "app/host/DataFolderCheck.h"

#include "app/host/PrintableLine.h"
#include "engine/platform/Files.h"
#include "scenes/GameSession.h"

namespace host {

namespace {

void Stop(DataFolderCheck& check, const std::string& words) {
    check.run = false;
    check.message = PrintableLine(words);
    check.line = "hookfall: " + check.message;
}

}  // namespace

DataFolderCheck CheckDataFolder(const std::string& dataDir) {
    DataFolderCheck check;
    const std::string folder =
        dataDir.empty() ? engine::platform::DefaultDataFolder(scenes::kAppName) : dataDir;
    if (folder.empty()) {
        Stop(check,
             "no folder for the saves: HOME and XDG_DATA_HOME are not set and the account has no "
             "home; give one with --data-dir DIR");
        return check;
    }
    std::string error;
    // The lock comes before the probe, so a second game writes nothing at all in the folder.
    if (engine::platform::EnsureFolder(folder)) {
        check.lock = engine::platform::FolderLock::TryAcquire(folder);
        if (check.lock.GetState() == engine::platform::FolderLock::State::Busy) {
            check.alreadyRunning = true;
            Stop(check, "the game is already running with the data folder " + folder);
            return check;
        }
        if (!check.lock.Held()) {
            // Playing on without the lock would let a second game in to write over this one's saves.
            Stop(check, "the data folder " + folder + " cannot be locked against a second game (" +
                            check.lock.Error() + ")");
            return check;
        }
        if (engine::platform::CheckWritableFolder(folder, &error)) return check;
    } else {
        engine::platform::CheckWritableFolder(folder, &error);  // says why the folder cannot be made
        if (error.empty()) error = "cannot create the folder " + folder;
    }
    if (!dataDir.empty()) {
        // The player asked for this folder: better to stop than to play and lose the progress.
        Stop(check, "--data-dir " + dataDir + " cannot be used (" + error + ")");
        return check;
    }
    check.line = PrintableLine("hookfall: warning: the data folder " + folder + " cannot be written (" +
                               error + "); saves are tried again as the game goes on");
    check.warning = "The data folder " + folder + " cannot be written for now (" + error + ")";
    return check;
}

}  // namespace host
