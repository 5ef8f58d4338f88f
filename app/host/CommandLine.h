#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct HostOptions {
    bool headless = false;
    bool fullscreen = false;     // the window covers the whole screen
    std::string screenshotFile;  // --screenshot: the last frame drawn, as PNG
    std::string dataDir;         // empty: the default data folder
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::uint64_t seed = 1;
    bool seedGiven = false;  // --seed was on the command line; a replay otherwise takes the recorded seed
    std::string scene;       // name or index; empty: the splash
    std::string logFile;
    bool autoplay = false;           // a bot presses the controls as a player would
    bool careless = false;           // --careless: the bot plays carelessly (with --autoplay)
    bool human = false;              // --human: the bot plays as a new player's hands would (with --autoplay)
    std::string recordFile;          // --record: every handled input event, with its frame number
    std::string replayFile;          // --replay: feed a recording's events at their frames
    std::string dumpStateFile;       // --dump-state: scene objects, texts, save record and log at the end
    std::string exportProgressFile;  // --export-progress: write the progress file and exit
    std::string importProgress;      // --import-progress: a progress file or link to take, then exit
    bool force = false;              // --force: import even when it lowers level or coins, or loses a hook
};

struct ParseResult {
    std::optional<HostOptions> options;  // set when the game should run
    int exitCode = 0;                    // otherwise: exit with this (help/version 0, bad arguments 2)
    std::string output;                  // text for standard output (help, version)
    std::string error;                   // one-line error for standard error
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);

}  // namespace host
