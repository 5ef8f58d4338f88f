#include "app/host/CommandLine.h"

#include <CLI/CLI.hpp>

namespace host {

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    HostOptions o;
    CLI::App app{"Hookfall: catch the falling balls with your hook.", "hookfall"};
    app.set_version_flag("--version", std::string("hookfall ") + HOOKFALL_VERSION);
    app.add_flag("--headless", o.headless, "Run without a window or audio");
    app.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    app.add_option("--screenshot", o.screenshotFile, "At the end, save the last frame to FILE.png");
    app.add_option("--data-dir", o.dataDir, "Folder for the save file and preferences");
    auto* frames = app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    auto* seconds =
        app.add_option("--seconds", o.seconds, "Stop after S seconds of play")->check(CLI::NonNegativeNumber);
    frames->excludes(seconds);
    app.add_option("--seed", o.seed, "Seed of the random generator");
    app.add_option("--scene", o.scene, "Start in this scene (name or index)");
    app.add_option("--log", o.logFile, "Write every log line to FILE");
    app.add_flag("--autoplay", o.autoplay, "A bot presses the controls as a player would");
    app.add_option("--record", o.recordFile, "Write every input event with its frame number to FILE");
    app.add_option("--replay", o.replayFile, "Play the input events recorded in FILE");
    app.add_option("--dump-state", o.dumpStateFile,
                   "At the end, write the scene objects, texts, save record and log to FILE.json");

    ParseResult result;
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        result.output = app.help();
        return result;
    } catch (const CLI::CallForVersion&) {
        result.output = app.version() + "\n";
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        result.error = std::string("hookfall: ") + e.what() + " (see --help)";
        return result;
    }
    o.seedGiven = app.count("--seed") > 0;
    result.options = o;
    return result;
}

}  // namespace host
