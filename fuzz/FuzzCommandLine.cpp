// The command line, fed any arguments (the input split at zero bytes).
//
// What must hold: every outcome is a run with options inside the run limits, or an exit with
// 0 (help, version) or 2 (an error on one line); nothing escapes as an exception.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/host/CommandLine.h"
#include "app/host/RunLimits.h"
#include "fuzz/FuzzSupport.h"

using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;  // without the program name, as main passes them
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty() && args.size() < 64) {
        const std::size_t end = input.find('\0');
        args.emplace_back(input.substr(0, end));
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    const host::ParseResult result = host::ParseCommandLine(args);
    if (result.options) {
        const host::HostOptions& options = *result.options;
        Require(result.exitCode == 0 && result.error.empty(), "a run has no error");
        if (options.frames)
            Require(*options.frames >= 0 && *options.frames <= host::kMaxRunFrames, "frames in range");
        if (options.seconds) {
            Require(std::isfinite(*options.seconds) && *options.seconds >= 0 &&
                        *options.seconds <= host::kMaxRunSeconds,
                    "seconds in range");
        }
        return 0;
    }
    Require(result.exitCode == 0 || result.exitCode == 2, "an exit is 0 or 2");
    if (result.exitCode == 2) {
        Require(!result.error.empty(), "an error says why");
        Require(fuzz::IsPrintableLine(result.error), "an error is one printable line");
    } else {
        Require(!result.output.empty(), "help and version print something");
    }
    return 0;
}
