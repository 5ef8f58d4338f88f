#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::platform {

// Reads a text file one line at a time through a small buffer, so that a large file costs no
// more memory than its longest line. Only plain files open (a FIFO or a device would block or
// never end); the opening never blocks.
class LineReader {
public:
    enum class Status {
        Line,     // line holds the next line, without its line end
        End,      // no more lines
        TooLong,  // the line is longer than the limit (the reader stops there)
        Failed,   // a read error (error says why)
    };

    LineReader() = default;
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // False with error set (why, without the path) when the path cannot be opened, is not a
    // plain file, or holds more than maxBytes; missing tells a path with nothing there from one
    // that cannot be read.
    bool Open(const std::string& path, std::size_t maxBytes, std::string* error, bool* missing = nullptr);
    Status ReadLine(std::string& line, std::size_t maxLineBytes);
    // Back to the first line (the same open file, even if the path was replaced meanwhile).
    bool Rewind();
    const std::string& Error() const { return error_; }

private:
    bool Fill();

    int fd_ = -1;
    std::string path_;
    std::string buffer_;
    std::size_t head_ = 0;
    std::size_t maxBytes_ = 0;
    std::size_t total_ = 0;
    bool end_ = false;
    std::string error_;
};

}  // namespace engine::platform
