#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/host/CommandLine.h"
#include "app/host/HeadlessRunner.h"

namespace {
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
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
    if (!options.headless) {
        if (!HasDisplay()) {
            std::cerr << "hookfall: no display found; run with --headless to play without a window\n";
        } else {
            std::cerr << "hookfall: this build has no window yet; run with --headless\n";
        }
        return 1;
    }
    return host::RunHeadless(options);
}
