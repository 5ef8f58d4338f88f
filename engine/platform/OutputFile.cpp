/*
 * Writes output to whatever a path leads to, in one of two ways. OutputFile opens the target in
 * place, checks its kind on the open descriptor, and keeps that descriptor for repeated writes
 * until Close. WriteOutputFile resolves links first, then sends regular or absent targets to
 * WriteFileAtomically and everything else through a short-lived OutputFile. Failures come back as
 * false, with the reason stored if the caller passed a place for it.
 */
#include "engine/platform/OutputFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/platform/Files.h"

namespace engine::platform {

namespace {

// "log.txt" gives ".", "/log.txt" gives "/", and "out/log.txt" gives "out".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Why nothing could be opened at path, in words a player acts on.
std::string WhyNotOpened(const std::string& path, int err) {
    struct stat info {};
    // ENXIO alone does not tell a FIFO from a socket, so the path is looked at again. The error
    // number comes in as a parameter because this stat may change errno.
    if (err == ENXIO && ::stat(path.c_str(), &info) == 0) {
        if (S_ISFIFO(info.st_mode)) return "it is a FIFO that nothing reads";
        if (S_ISSOCK(info.st_mode)) return "it is a socket, not a file";
    }
    if (err == ENOENT) {
        // Open creates missing files, so ENOENT usually points at the folder. Links are followed
        // first, so that the folder named is the one the file would have been created in.
        const std::string folder = FolderOf(FollowLinks(path));
        if (::stat(folder.c_str(), &info) != 0) return "the folder " + folder + " does not exist";
    }
    if (err == ENOTDIR) return "the folder " + FolderOf(path) + " is not a folder";
    return std::strerror(err);
}

// What can be written in place; empty when the kind is fine.
std::string RefusedKind(const struct stat& info) {
    if (S_ISREG(info.st_mode) || S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) return {};
    if (S_ISBLK(info.st_mode)) return "it is a block device, not a file";
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    if (S_ISSOCK(info.st_mode)) return "it is a socket, not a file";
    return "it is not a file";
}

void SetError(std::string* error, std::string why) {
    if (error) *error = std::move(why);
}

// While a pipe is written, a reader that went away ends the write with EPIPE instead of the
// game by SIGPIPE: the signal is held for this thread and one it raised is taken back.
class PipeSignalHeld {
public:
    explicit PipeSignalHeld(bool pipe) : active_(pipe) {
#ifndef __EMSCRIPTEN__
        if (!active_) return;
        sigemptyset(&pipeOnly_);
        sigaddset(&pipeOnly_, SIGPIPE);
        sigset_t pending;
        // Read before blocking, so that the destructor can tell a SIGPIPE that was already waiting
        // from one raised by the write.
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipeOnly_, &old_);
#endif
    }
    ~PipeSignalHeld() {
#ifndef __EMSCRIPTEN__
        if (!active_) return;
        sigset_t pending;
        sigpending(&pending);
        // A signal that was pending beforehand belongs to someone else and is left alone.
        if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{};
            // The zero timeout takes the signal without waiting. This must come before the mask is
            // restored, or unblocking would deliver it.
            sigtimedwait(&pipeOnly_, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
#endif
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    bool active_;
    bool wasPending_ = false;
    sigset_t pipeOnly_{};
    sigset_t old_{};
};

}  // namespace

OutputFile::~OutputFile() {
    Close();
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), pipe_(std::exchange(other.pipe_, false)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        // Closes this object's own file before its descriptor is overwritten, which would leak it.
        Close();
        fd_ = std::exchange(other.fd_, -1);
        pipe_ = std::exchange(other.pipe_, false);
    }
    return *this;
}

bool OutputFile::Open(const std::string& path, Mode mode, std::string* error) {
    // The object can be reused; an error from closing the earlier file is not reported here.
    Close();
    // O_NONBLOCK: a FIFO without a reader fails at once (ENXIO) instead of waiting for one.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (mode == Mode::Append ? O_APPEND : 0);
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        SetError(error, WhyNotOpened(path, errno));
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        SetError(error, std::strerror(errno));
        ::close(fd);
        return false;
    }
    if (std::string why = RefusedKind(info); !why.empty()) {
        SetError(error, std::move(why));
        ::close(fd);
        return false;
    }
    // Emptied only after the kind check, and only for regular files, as devices and FIFOs have no
    // length to cut.
    if (S_ISREG(info.st_mode) && mode == Mode::Replace && ::ftruncate(fd, 0) != 0) {
        SetError(error, std::strerror(errno));
        ::close(fd);
        return false;
    }
    // Opened: from here writes wait as writes to any pipe or terminal do.
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    // Set only once everything has succeeded, so IsOpen stays false after a failed Open.
    fd_ = fd;
    pipe_ = S_ISFIFO(info.st_mode);
    return true;
}

bool OutputFile::Write(std::string_view text, std::string* error) {
    if (fd_ < 0) {
        SetError(error, "the file is not open");
        return false;
    }
    // Lives until the function returns, so it covers each write of the loop and the reading of
    // errno.
    const PipeSignalHeld held(pipe_);
    const char* data = text.data();
    std::size_t left = text.size();
    // A write may accept only part: if 4096 of 10000 bytes are taken, data moves on by 4096 and
    // 5904 are left. An empty text succeeds without a write.
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            SetError(error, errno == EPIPE ? "nothing reads it any more" : std::strerror(errno));
            return false;
        }
        // Without this, a target that accepts nothing would keep the loop running for ever.
        if (written == 0) {
            SetError(error, "it takes nothing more");
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

bool OutputFile::Close(std::string* error) {
    if (fd_ < 0) return true;
    // Cleared before closing, so that even a failed close is not repeated by the destructor on a
    // number that may have been reused by then.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR) {
        SetError(error, std::strerror(errno));
        return false;
    }
    return true;
}

std::string FollowLinks(const std::string& path) {
    std::string at = path;
    std::vector<char> target(4096);
    // The bound ends a cycle of links; the result may then still be a link.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        // A name that does not exist also ends the walk, so a dangling link yields the name to be
        // created.
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
        const ssize_t length = ::readlink(at.c_str(), target.data(), target.size());
        // readlink cuts a long target without saying so; a completely filled buffer is therefore
        // treated as cut off.
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return at;
        std::string next(target.data(), static_cast<std::size_t>(length));
        // From "/a/log", a target "b/x" is joined to "/a", while "/b/x" replaces the whole path.
        at = next.front() == '/' ? next : PathJoin(FolderOf(at), next);
    }
    return at;
}

bool WriteOutputFile(const std::string& path, std::string_view content, std::string* error) {
    // Resolved before the atomic write, so that the link's target is replaced and not the link.
    const std::string target = FollowLinks(path);
    struct stat info {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (!exists || S_ISREG(info.st_mode)) {
        const std::string folder = FolderOf(target);
        struct stat folderInfo {};
        if (::stat(folder.c_str(), &folderInfo) != 0) {
            SetError(error,
                     errno == ENOENT ? "the folder " + folder + " does not exist" : std::strerror(errno));
            return false;
        }
        if (!S_ISDIR(folderInfo.st_mode)) {
            SetError(error, "the folder " + folder + " is not a folder");
            return false;
        }
        return WriteFileAtomically(target, content, error);
    }
    OutputFile file;
    std::string why;
    // The order matters: Close comes last because a delayed write error may only show there. If
    // Open or Write fails, the destructor closes the file.
    if (!file.Open(target, OutputFile::Mode::Replace, &why) || !file.Write(content, &why) ||
        !file.Close(&why)) {
        SetError(error, why);
        return false;
    }
    return true;
}

}  // namespace engine::platform
