#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/OutputFile.h"

namespace engine {

enum class LogLevel { Info, Warning };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine log: every information and warning line goes here, in order.
// Recent lines stay in memory (tests and --dump-state read them); an optional
// file sink receives every line as it is written.
class Log {
public:
    static constexpr std::size_t kKeptLines = 20000;

    void Info(std::string_view text);
    void Warning(std::string_view text);

    const std::deque<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }

    // Appends every later line to the file at path (see platform::OutputFile for what may be
    // there); false (and a warning, and why when asked) if it cannot be opened.
    bool OpenFileSink(const std::string& path, std::string* why = nullptr);
    // False, with error ("APP: cannot write the log file PATH: why"), when a line could not
    // be written to the file sink (a full disk, a device that takes nothing); true without one.
    bool FileSinkOk(std::string* error = nullptr) const;
    // Also echo lines to standard error (the desktop host's console).
    void SetEcho(bool echo) { echo_ = echo; }
    // The word the error lines for standard error start with (EngineOptions::appName).
    void SetAppName(std::string name) { appName_ = std::move(name); }

private:
    void Write(LogLevel level, std::string_view text);

    std::deque<LogLine> lines_;
    platform::OutputFile sink_;
    std::string sinkPath_;
    std::string sinkError_;  // why the first line that failed did not reach the file
    bool echo_ = false;
    std::string appName_;
};

}  // namespace engine
