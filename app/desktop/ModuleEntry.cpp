// The entry points `hookfall` looks up after loading the desktop module (see app/host/DesktopModule.h).

#include "app/desktop/DesktopRunner.h"
#include "app/desktop/Offscreen.h"
#include "app/host/DesktopModule.h"

extern "C" {

__attribute__((visibility("default"))) int HookfallDesktopRun(const host::HostOptions* options) {
    return desktop::RunDesktop(*options);
}

__attribute__((visibility("default"))) int HookfallDesktopScreenshot(engine::Engine* engine,
                                                                     const char* path) {
    return desktop::SaveScreenshot(*engine, path);
}
}
