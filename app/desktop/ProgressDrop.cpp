/*
 * Links the window to the session's progress panel in both directions: a dropped file is read and
 * offered to the session, and a pending export request is answered with a file in the data folder.
 * Both functions report the outcome on the panel, and failed reads and writes are logged with
 * their path.
 */
#include "app/desktop/ProgressDrop.h"

#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "scenes/GameSession.h"

namespace desktop {

namespace {

constexpr const char* kExportName = "hookfall-progress.txt";

}  // namespace

void OfferDroppedFile(scenes::GameSession& session, const std::string& path) {
    // The size limit comes from the session, so a huge file is turned down as TooLarge instead of
    // being loaded whole.
    const engine::platform::FileRead read = engine::platform::ReadFile(path, session.MaxProgressFileBytes());
    if (read.status == engine::platform::ReadStatus::Ok) {
        session.OfferProgress(read.content, false);
    } else if (read.status == engine::platform::ReadStatus::TooLarge) {
        session.ReportProgress("That file is too large to be a Hookfall progress file. Nothing changed.");
    } else {
        session.Engine().Logger().Warning("Progress file cannot be read --> " + path + ": " + read.error);
        session.ReportProgress("That file could not be read. Nothing changed.");
    }
}

void ServeProgressRequests(scenes::GameSession& session) {
    if (!session.TakeProgressExportRequest()) return;
    engine::Engine& engine = session.Engine();
    std::string error;
    // The panel gets its success message only after this write has returned true; on failure the
    // function leaves early with the reason shown.
    if (!engine.Data().WriteAllText(kExportName, session.ProgressFileText(), &error)) {
        engine.Logger().Warning("Progress export failed --> " + engine.Data().Join(kExportName) + ": " +
                                error);
        session.ReportProgress("Could not save the progress file: " + error);
        return;
    }
    engine.Logger().Info("Progress exported --> " + engine.Data().Join(kExportName) +
                         " (as a link: " + session.ProgressLinkFragment() + ")");
    session.ReportProgress("Saved " + engine.Data().Join(kExportName));
}

}  // namespace desktop
