#pragma once

// The window, drawing and sound live in a module (libhookfall_desktop.so beside the
// executable in the build tree, in the library folder once installed) that is loaded only when a window or a
// screenshot is wanted, so headless runs never load SDL and start small.

#include <string>

#include "app/host/CommandLine.h"

namespace engine {
class Engine;
}

extern "C" {
using HookfallDesktopRunFn = int (*)(const host::HostOptions*);
using HookfallDesktopScreenshotFn = int (*)(engine::Engine*, const char*);
}

namespace host {

class DesktopModule {
public:
    DesktopModule() = default;
    ~DesktopModule();
    DesktopModule(const DesktopModule&) = delete;
    DesktopModule& operator=(const DesktopModule&) = delete;

    // Loads the module from where InstallLayout says ($HOOKFALL_DESKTOP_MODULE overrides the path);
    // false with a message in error when it cannot.
    bool Load(std::string& error);

    int RunDesktop(const HostOptions& options) const { return run_(&options); }
    int SaveScreenshot(engine::Engine& engine, const std::string& path) const {
        return screenshot_(&engine, path.c_str());
    }

private:
    void* handle_ = nullptr;
    HookfallDesktopRunFn run_ = nullptr;
    HookfallDesktopScreenshotFn screenshot_ = nullptr;
};

}  // namespace host
