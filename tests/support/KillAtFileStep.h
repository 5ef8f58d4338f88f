#pragma once

#include <signal.h>

#include "engine/platform/FileFaults.h"

namespace testsupport {

// A file-call hook that kills the process at the killAt-th step of its crash-safe writes (a
// write, a sync, a rename or a folder's sync), as a power cut or a kill would.
inline engine::platform::FileCallHook KillAtFileStep(int killAt) {
    return [steps = 0, killAt](const engine::platform::FileCallSite& site) mutable {
        using engine::platform::FileCall;
        const bool step = site.call == FileCall::Write || site.call == FileCall::Sync ||
                          site.call == FileCall::Rename || site.call == FileCall::FolderSync;
        if (step && ++steps == killAt) ::raise(SIGKILL);
        return 0;
    };
}

}  // namespace testsupport
