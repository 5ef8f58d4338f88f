/*
 * Formats and stores log lines, sending each one to up to three places. Info and Warning both go
 * through Write, which tries the open file first, then standard error if echo is on, then the
 * in-memory list. A failed file write is remembered and stops further file output until
 * OpenFileSink clears it, while memory and echo carry on.
 */
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}

void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}

// Matches a whole stored text, not a part of it; the level prefix is not stored, so it must be
// left out.
bool Log::Contains(std::string_view text) const {
    for (const LogLine& line : lines_) {
        if (line.text == text) return true;
    }
    return false;
}

bool Log::OpenFileSink(const std::string& path, std::string* why) {
    sink_.Close();
    sinkError_.clear();
    sinkPath_ = path;
    std::string error;
    if (!sink_.Open(path, platform::OutputFile::Mode::Append, &error)) {
        // The old sink is already closed, so this warning reaches only memory and the echo.
        Warning("Cannot open log file --> " + path);
        if (why) *why = error;
        return false;
    }
    return true;
}

bool Log::FileSinkOk(std::string* error) const {
    if (sinkError_.empty()) return true;
    if (error)
        *error = (appName_.empty() ? "" : appName_ + ": ") + "cannot write the log file " + sinkPath_ + ": " +
                 sinkError_;
    return false;
}

void Log::Write(LogLevel level, std::string_view text) {
    const char* prefix = level == LogLevel::Warning ? "[warning] " : "[info] ";
    if (sink_.IsOpen() && sinkError_.empty()) {
        // One write per line, so a crash loses none of the lines that led to it.
        std::string line;
        line.reserve(std::strlen(prefix) + text.size() + 1);
        line.append(prefix).append(text).push_back('\n');
        const int callersErrno = errno;  // a caller may log before it reads errno
        std::string error;
        // An empty sinkError_ means no failure, so a failure without a reason still needs some
        // text.
        if (!sink_.Write(line, &error)) sinkError_ = error.empty() ? "write failed" : error;
        errno = callersErrno;
    }
    if (echo_) {
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
    lines_.push_back(LogLine{level, std::string(text)});
    while (lines_.size() > kKeptLines) lines_.pop_front();
}

}  // namespace engine
