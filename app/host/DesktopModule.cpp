#include "app/host/DesktopModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "app/host/InstallLayout.h"

namespace host {

namespace {

// $HOOKFALL_DESKTOP_MODULE, else the first candidate that exists; error lists the places
// looked at when there is none.
std::string ModulePath(std::string& error) {
    if (const char* path = std::getenv("HOOKFALL_DESKTOP_MODULE"); path && *path) return path;
    std::string exeDir = ExecutableDir();
    if (exeDir.empty()) return kDesktopModuleFile;  // left to the loader's search path
    std::vector<std::string> candidates = DesktopModuleCandidates(exeDir);
    for (const std::string& candidate : candidates)
        if (access(candidate.c_str(), F_OK) == 0) return candidate;
    error = std::string("cannot find the window module ") + kDesktopModuleFile + " in";
    for (const std::string& candidate : candidates)
        error.append(1, ' ').append(candidate, 0, candidate.find_last_of('/'));
    return {};
}

}  // namespace

DesktopModule::~DesktopModule() {
    // The module stays mapped: SDL may still run exit handlers that live in it.
    handle_ = nullptr;
}

bool DesktopModule::Load(std::string& error) {
    if (handle_) return true;
    std::string path = ModulePath(error);
    if (path.empty()) return false;
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error = "cannot load the window module " + path + ": " + (why ? why : "unknown error");
        return false;
    }
    run_ = reinterpret_cast<HookfallDesktopRunFn>(dlsym(handle_, "HookfallDesktopRun"));
    screenshot_ = reinterpret_cast<HookfallDesktopScreenshotFn>(dlsym(handle_, "HookfallDesktopScreenshot"));
    if (!run_ || !screenshot_) {
        error = "the window module " + path + " lacks its entry points";
        handle_ = nullptr;
        return false;
    }
    return true;
}

}  // namespace host
