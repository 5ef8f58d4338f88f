#include "app/host/InstallLayout.h"

#include <unistd.h>

#include <climits>

// The build sets this to the module folder as seen from the installed executable's folder
// (for instance "../lib/x86_64-linux-gnu/hookfall").
#ifndef HOOKFALL_MODULE_DIR_FROM_BIN
#define HOOKFALL_MODULE_DIR_FROM_BIN "../lib/hookfall"
#endif

namespace host {

std::string ExecutableDir() {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    std::string dir(exe, static_cast<std::size_t>(n));
    dir.erase(dir.find_last_of('/') + 1);
    return dir;
}

std::vector<std::string> DesktopModuleCandidates(const std::string& exeDir) {
    return {exeDir + kDesktopModuleFile, exeDir + HOOKFALL_MODULE_DIR_FROM_BIN + "/" + kDesktopModuleFile};
}

}  // namespace host
