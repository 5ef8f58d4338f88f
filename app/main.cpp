/*
 * Turns the command line into one run and returns its exit code. Parsing may end the program by
 * itself, and a progress command is served before a display is looked for. What remains is a game
 * in a window or a headless one, with the desktop module loaded beforehand where needed.
 */
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/host/CommandLine.h"
#include "app/host/DesktopModule.h"
#include "app/host/HeadlessRunner.h"
#include "app/host/PrintableLine.h"
#include "app/host/ProgressCommands.h"

namespace {
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (wayland && *wayland);
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    host::ParseResult parsed = host::ParseCommandLine(args);
    if (!parsed.options) {
        if (!parsed.output.empty()) std::cout << parsed.output;
        if (!parsed.error.empty()) std::cerr << parsed.error << "\n";
        return parsed.exitCode;
    }
    const host::HostOptions& options = *parsed.options;
    // Moving progress needs no window and runs no game.
    if (host::WantsProgressCommand(options)) return host::RunProgressCommand(options, std::cout, std::cerr);
    if (!options.headless && !HasDisplay()) {
        std::cerr << "hookfall: no display found; run with --headless to play without a window\n";
        return 1;
    }
    // The window and the screenshots come from the desktop module, loaded only for them.
    host::DesktopModule desktop;
    // A headless run that saves a screenshot still needs the module; one without starts even where
    // it cannot be loaded.
    if (!options.headless || !options.screenshotFile.empty()) {
        std::string error;
        if (!desktop.Load(error)) {
            std::cerr << host::PrintableLine("hookfall: " + error) << "\n";
            return 1;
        }
    }
    if (!options.headless) return desktop.RunDesktop(options);
    if (!options.screenshotFile.empty())
        return host::RunHeadless(options, [&](engine::Engine& engine) {
            // Captures desktop and options by reference; both live in main until RunHeadless has
            // returned.
            return desktop.SaveScreenshot(engine, options.screenshotFile);
        });
    return host::RunHeadless(options);
}
