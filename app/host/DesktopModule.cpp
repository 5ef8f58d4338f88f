#include "app/host/DesktopModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace host {

namespace {

std::string ModulePath() {
    if (const char* path = std::getenv("HOOKFALL_DESKTOP_MODULE"); path && *path) return path;
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "libhookfall_desktop.so";
    std::string dir(exe, static_cast<std::size_t>(n));
    dir.erase(dir.find_last_of('/') + 1);
    return dir + "libhookfall_desktop.so";
}

}  // namespace

DesktopModule::~DesktopModule() {
    // The module stays mapped: SDL may still run exit handlers that live in it.
    handle_ = nullptr;
}

bool DesktopModule::Load(std::string& error) {
    if (handle_) return true;
    std::string path = ModulePath();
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
