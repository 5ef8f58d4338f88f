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

bool Log::Contains(std::string_view text) const {
    for (const LogLine& line : lines_) {
        if (line.text == text) return true;
    }
    return false;
}

bool Log::OpenFileSink(const std::string& path) {
    if (sink_.is_open()) sink_.close();
    sink_.clear();
    sinkError_.clear();
    sinkPath_ = path;
    sink_.open(path, std::ios::out | std::ios::app);
    if (!sink_.is_open()) {
        Warning("Cannot open log file --> " + path);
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
    if (sink_.is_open() && sinkError_.empty()) {
        const int callersErrno = errno;  // a caller may log before it reads errno
        errno = 0;
        sink_ << prefix << text << '\n';
        sink_.flush();  // a crash must not lose the lines that led to it
        if (!sink_ && sinkError_.empty()) {
            const int err = errno;
            sinkError_ = err != 0 ? std::strerror(err) : "write failed";
        }
        errno = callersErrno;
    }
    if (echo_) {
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
    lines_.push_back(LogLine{level, std::string(text)});
    while (lines_.size() > kKeptLines) lines_.pop_front();
}

}  // namespace engine
