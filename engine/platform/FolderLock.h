#pragma once

// One game owns a data folder at a time: an advisory lock on the folder itself, held while the
// FolderLock lives. The kernel drops it when the process ends, however it ends, so a crashed
// game never leaves the folder locked. Locking the folder rather than a file in it means no
// name in the folder can be deleted, replaced or turned into a link, FIFO or folder to let a
// second game in.

#include <string>

namespace engine::platform {

class FolderLock {
public:
    enum class State {
        Unlocked,  // nothing tried, or released
        Held,      // this object holds the lock
        Busy,      // another open of the folder holds it (another game)
        Failed,    // the folder could not be opened or locked (error says why)
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Tries once, without waiting, to lock folder (which must exist).
    static FolderLock TryAcquire(const std::string& folder);

    State GetState() const { return state_; }
    bool Held() const { return state_ == State::Held; }
    const std::string& Error() const { return error_; }
    void Release();

private:
    int fd_ = -1;
    State state_ = State::Unlocked;
    std::string error_;
};

}  // namespace engine::platform
