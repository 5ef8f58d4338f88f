#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/platform/FileFaults.h"
#include "engine/platform/Files.h"

namespace engine::platform {

namespace {

int OpenLockFile(const std::string& path, int flags) {
    if (const int err = detail::InjectedError(FileCall::Open, path); err != 0) {
        errno = err;
        return -1;
    }
    // Never blocks (a FIFO put in its place) and never follows a link out of the folder.
    return ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
}

}  // namespace

FolderLock::~FolderLock() {
    Release();
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, State::Unlocked)),
      error_(std::move(other.error_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::Unlocked);
        error_ = std::move(other.error_);
    }
    return *this;
}

std::string FolderLock::FileName(std::string_view appName) {
    return std::string(appName.empty() ? "app" : appName) + ".lock";
}

FolderLock FolderLock::TryAcquire(const std::string& folder, std::string_view appName) {
    FolderLock lock;
    const std::string path = PathJoin(folder, FileName(appName));
    int fd = OpenLockFile(path, O_RDWR | O_CREAT);
    // A lock file that is there but read-only still takes a lock.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = OpenLockFile(path, O_RDONLY);
    if (fd < 0) {
        lock.state_ = State::Failed;
        lock.error_ = "cannot open " + path + ": " + std::strerror(errno);
        return lock;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        lock.state_ = State::Failed;
        lock.error_ = path + " is not a plain file";
        return lock;
    }
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int err = errno;
        ::close(fd);
        lock.state_ = err == EWOULDBLOCK ? State::Busy : State::Failed;
        if (lock.state_ == State::Failed) lock.error_ = "cannot lock " + path + ": " + std::strerror(err);
        return lock;
    }
    lock.fd_ = fd;
    lock.state_ = State::Held;
    return lock;
}

void FolderLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor drops the lock
    fd_ = -1;
    if (state_ == State::Held) state_ = State::Unlocked;
}

}  // namespace engine::platform
