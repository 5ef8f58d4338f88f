/*
 * Turns the program's arguments into HostOptions, or into a text to print and an exit code.
 * ParseCommandLine binds each option to a field of one local HostOptions, lets CLI11 fill the
 * fields, and copies them into the result only when everything was accepted. The validators check
 * the raw text of a number before CLI11 converts it, so a bad value ends as a parse error with a
 * readable range. Help, version and errors come back in the ParseResult; nothing is printed here.
 */
#include "app/host/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "app/host/PrintableLine.h"
#include "app/host/RunLimits.h"
#include "scenes/SceneNames.h"

namespace host {

namespace {

// Range checks that name the range as a person writes it (CLI11's own print the limits of a
// double) and refuse what CLI11 would let through: "nan", "inf", 1e300.
CLI::Validator WholeNumberFromTo(std::int64_t low, std::int64_t high) {
    const std::string range = std::to_string(low) + " to " + std::to_string(high);
    return CLI::Validator(
        [low, high, range](std::string& text) -> std::string {
            std::int64_t value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // An empty string tells CLI11 the value is accepted, any other is the error message.
            // The end check refuses trailing characters: "12x" parses as 12 but stops before the
            // x.
            if (ec == std::errc() && end == text.data() + text.size())
                return value < low || value > high ? text + " is not in the range " + range : std::string();
            if (ec == std::errc::result_out_of_range) return text + " is not in the range " + range;
            return text + " is not a whole number (" + range + ")";
        },
        "", "WholeNumberFromTo");
}

// A seed: digits only, no sign, no base prefix, within 64 bits (a wrapped or reinterpreted
// value would silently play another game than the one asked for).
CLI::Validator UnsignedWholeNumber() {
    const std::string range = "0 to " + std::to_string(std::numeric_limits<std::uint64_t>::max());
    return CLI::Validator(
        [range](std::string& text) -> std::string {
            // The digits are checked first so that "-1" or "0x10" is called not a whole number,
            // while 18446744073709551616, one past the largest value, is reported as out of range.
            const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                             [](char c) { return c >= '0' && c <= '9'; });
            if (!digits) return text + " is not a whole number (" + range + ")";
            std::uint64_t value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || end != text.data() + text.size())
                return text + " is not in the range " + range;
            return {};
        },
        "", "UnsignedWholeNumber");
}

// The caller passes the range as text because std::to_string would write a double with six
// decimals.
CLI::Validator NumberFromTo(double low, double high, const std::string& range) {
    return CLI::Validator(
        [low, high, range](std::string& text) -> std::string {
            double value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec == std::errc() && end == text.data() + text.size()) {
                // from_chars accepts "nan" and "inf" as numbers. A NaN compares false with both
                // limits, so without isfinite it would pass.
                if (!std::isfinite(value) || value < low || value > high)
                    return text + " is not in the range " + range;
                return {};
            }
            if (ec == std::errc::result_out_of_range) return text + " is not in the range " + range;
            return text + " is not a number (" + range + ")";
        },
        "", "NumberFromTo");
}

}  // namespace

// Expects the arguments without the program name: no positional argument is defined, so CLI11
// would refuse it as an extra one. Every refusal gives exit code 2 and a one-line error.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    HostOptions o;
    CLI::App app{"Hookfall: catch the falling balls with your hook.", "hookfall"};
    app.set_version_flag("--version", std::string("hookfall ") + HOOKFALL_VERSION);
    app.add_flag("--headless", o.headless, "Run without a window or audio");
    app.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    app.add_option("--screenshot", o.screenshotFile, "At the end, save the last frame to FILE.png")
        ->type_name("FILE.png");
    app.add_option("--data-dir", o.dataDir,
                   "Folder for the save file and preferences (default: $XDG_DATA_HOME/hookfall, else "
                   "~/.local/share/hookfall)")
        ->type_name("DIR");
    auto* frames = app.add_option("--frames", o.frames, "Stop after N frames")
                       ->check(WholeNumberFromTo(0, kMaxRunFrames))
                       ->type_name("N");
    // The range text is written out by hand and has to be changed together with kMaxRunSeconds.
    auto* seconds = app.add_option("--seconds", o.seconds, "Stop after S seconds of play")
                        ->check(NumberFromTo(0, kMaxRunSeconds, "0 to 100000000"))
                        ->type_name("S");
    // Giving both limits is a parse error, so at most one of them was set by the user.
    frames->excludes(seconds);
    app.add_option("--seed", o.seed, "Seed of the random generator")
        ->check(UnsignedWholeNumber())
        ->type_name("N");
    // The name or index is not checked here; any text is taken over as it is.
    app.add_option("--scene", o.scene, "Start in this scene, by name or index: " + scenes::SceneChoices())
        ->type_name("NAME|INDEX");
    app.add_option("--log", o.logFile, "Write every log line to FILE")->type_name("FILE");
    auto* autoplay = app.add_flag("--autoplay", o.autoplay, "A bot presses the controls as a player would");
    auto* careless =
        app.add_flag("--careless", o.careless,
                     "The bot plays carelessly: misses on purpose, lowers the hook into hazards, "
                     "leaves mid-level and presses tools while they run or cannot be paid")
            ->needs(autoplay);
    // needs and excludes are enforced during the parse: --human without --autoplay, or together
    // with --careless, is refused.
    app.add_flag("--human", o.human,
                 "The bot plays with a person's hands: slower and less exact, a slip now and then, no tools")
        ->needs(autoplay)
        ->excludes(careless);
    app.add_option("--record", o.recordFile, "Write every input event with its frame number to FILE")
        ->type_name("FILE");
    app.add_option("--replay", o.replayFile,
                   "Play the input events recorded in FILE, or watch the shared run of a LINK (or of a file "
                   "holding one)")
        ->type_name("FILE|LINK");
    app.add_option("--dump-state", o.dumpStateFile,
                   "At the end, write the scene objects, texts, save record and log to FILE.json")
        ->type_name("FILE.json");
    auto* exportProgress = app.add_option("--export-progress", o.exportProgressFile,
                                          "Write the progress (save and bought hooks) to FILE, print it as a "
                                          "link too, and exit");
    auto* importProgress =
        app.add_option("--import-progress", o.importProgress,
                       "Replace the progress with a progress FILE or LINK and exit (refused "
                       "when it would lower the level or the coins or lose a hook)");
    exportProgress->excludes(importProgress);
    app.add_flag("--force", o.force, "With --import-progress: replace even what the import would lose")
        ->needs(importProgress);

    ParseResult result;
    // This overload of CLI11's parse takes its arguments from the back of the vector and uses them
    // up, so it gets a reversed copy. In the original order "--seed 5" would be read as 5 and then
    // --seed.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // The help and version exceptions derive from CLI::ParseError, so their handlers must
        // stand before that one, or --help would end as an error with code 2.
        result.output = app.help();
        return result;
    } catch (const CLI::CallForVersion&) {
        result.output = app.version() + "\n";
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        // The message can repeat what the user typed, so it goes through PrintableLine first.
        result.error = PrintableLine(std::string("hookfall: ") + e.what() + " (see --help)");
        return result;
    }
    // An empty folder name would look the same as the option left out, and the default folder
    // would be used unasked; only the count tells the two apart.
    if (app.count("--data-dir") > 0 && o.dataDir.empty()) {
        result.exitCode = 2;
        result.error = "hookfall: --data-dir needs a folder; leave it out for the default one (see --help)";
        return result;
    }
    // The value alone cannot show whether a seed was asked for, since the user may give the very
    // number the field starts with.
    o.seedGiven = app.count("--seed") > 0;
    result.options = o;
    return result;
}

}  // namespace host
