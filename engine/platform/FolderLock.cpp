/*
 * Takes an exclusive, non-waiting flock on a folder and ties it to one object's lifetime.
 * TryAcquire opens the folder, locks the descriptor, then compares the locked folder with the one
 * now at the path, and only then gives the descriptor to the returned object. Release, the
 * destructor and move assignment give the lock up by closing that descriptor.
 */
#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/platform/FileFaults.h"

namespace engine::platform {

namespace {

int OpenFolder(const std::string& path) {
    // An injected fault sets errno as a failing open would, so TryAcquire builds its message the
    // same way for both.
    if (const int err = detail::InjectedError(FileCall::Open, path); err != 0) {
        errno = err;
        return -1;
    }
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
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

FolderLock FolderLock::TryAcquire(const std::string& folder) {
    FolderLock lock;
    auto fail = [&lock](std::string why) {
        lock.state_ = State::Failed;
        lock.error_ = std::move(why);
        return std::move(lock);
    };
    const int fd = OpenFolder(folder);
    if (fd < 0) return fail("cannot open the folder " + folder + ": " + std::strerror(errno));
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Saved first, because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            lock.state_ = State::Busy;
            return lock;
        }
        return fail("cannot lock the folder " + folder + ": " + std::strerror(err));
    }
    // A folder swapped in at the path between the open and the lock is not the one locked.
    struct stat held {};
    struct stat atPath {};
    // Device and inode together identify a folder, so equal names alone prove nothing.
    if (::fstat(fd, &held) != 0 || ::stat(folder.c_str(), &atPath) != 0 || held.st_dev != atPath.st_dev ||
        held.st_ino != atPath.st_ino) {
        ::close(fd);
        return fail("the folder " + folder + " was replaced while it was being locked");
    }
    lock.fd_ = fd;
    lock.state_ = State::Held;
    return lock;
}

void FolderLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor drops the lock
    fd_ = -1;
    // Busy and Failed survive a release, so the outcome of an attempt stays readable.
    if (state_ == State::Held) state_ = State::Unlocked;
}

}  // namespace engine::platform
