/*
 * Hands out a size-limited regular file line by line. Open checks the file and resets the state,
 * ReadLine searches the buffer from head_, and Fill appends another chunk whenever no line end is
 * found there. Bytes before head_ are already handed out and are dropped at the next Fill. Rewind
 * restarts the reading on the same descriptor.
 */
#include "engine/platform/LineReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::platform {

namespace {
constexpr std::size_t kChunkBytes = 64 * 1024;
}

LineReader::~LineReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool LineReader::Open(const std::string& path, std::size_t maxBytes, std::string* error, bool* missing) {
    if (fd_ >= 0) ::close(fd_);
    path_ = path;
    buffer_.clear();
    head_ = 0;
    end_ = false;
    error_.clear();
    maxBytes_ = maxBytes;
    total_ = 0;
    if (missing) *missing = false;
    // The reason goes only to the caller's error; error_ stays empty, as it is kept for failures
    // while reading.
    auto fail = [&](const std::string& why) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (error) *error = why;
        return false;
    };
    // Without blocking: a FIFO in the file's place would otherwise wait for a writer for ever.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        const int err = errno;
        // ENOTDIR means that a parent in the path is not a folder, so nothing can exist there
        // either.
        if (missing) *missing = err == ENOENT || err == ENOTDIR;
        return fail(std::strerror(err));
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return fail("it is a folder");
    if (S_ISFIFO(info.st_mode)) return fail("it is a FIFO, not a file");
    if (!S_ISREG(info.st_mode)) return fail("it is not a plain file");
    // The negative test comes first, since the cast would turn a negative size into a huge one.
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes)
        return fail("it is larger than " + std::to_string(maxBytes >> 20) + " MB");
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    return true;
}

bool LineReader::Fill() {
    if (end_ || fd_ < 0) return false;
    if (head_ > 0) {
        buffer_.erase(0, head_);
        head_ = 0;
    }
    // What remains is the unread start of a line; the new chunk goes right behind it.
    const std::size_t had = buffer_.size();
    buffer_.resize(had + kChunkBytes);
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data() + had, kChunkBytes);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error_ = "cannot read " + path_ + ": " + std::strerror(errno);
            // Cuts off the zero bytes that resize added, which would otherwise be taken for file
            // content.
            buffer_.resize(had);
            return false;
        }
        buffer_.resize(had + static_cast<std::size_t>(n));
        total_ += static_cast<std::size_t>(n);
        if (total_ > maxBytes_) {  // it grew since it was opened
            error_ = path_ + " is larger than " + std::to_string(maxBytes_) + " bytes";
            return false;
        }
        if (n == 0) end_ = true;
        return n > 0;
    }
}

LineReader::Status LineReader::ReadLine(std::string& line, std::size_t maxLineBytes) {
    for (;;) {
        const std::size_t newline = buffer_.find('\n', head_);
        if (newline != std::string::npos) {
            // The line end does not count: with a limit of 5, "abcde" passes and "abcdef" does
            // not. head_ stays put, so the next call meets the same line.
            if (newline - head_ > maxLineBytes) return Status::TooLong;
            line.assign(buffer_, head_, newline - head_);
            head_ = newline + 1;
            return Status::Line;
        }
        // Tested before reading on, so a line without an end cannot grow the buffer past the limit
        // plus one chunk.
        if (buffer_.size() - head_ > maxLineBytes) return Status::TooLong;
        if (!Fill()) {
            if (!error_.empty()) return Status::Failed;
            // A file "a\n" gives "a" and then End, not an additional empty line; "a\nb" gives "a",
            // "b", End.
            if (head_ == buffer_.size()) return Status::End;
            line.assign(buffer_, head_, std::string::npos);  // the last line has no line end
            head_ = buffer_.size();
            return Status::Line;
        }
    }
}

bool LineReader::Rewind() {
    // A failed seek leaves the buffer and position as they were.
    if (fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return false;
    buffer_.clear();
    head_ = 0;
    end_ = false;
    total_ = 0;
    error_.clear();
    return true;
}

}  // namespace engine::platform
