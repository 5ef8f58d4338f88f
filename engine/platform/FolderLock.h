#pragma once

// One game owns a data folder at a time: an advisory lock on a lock file in the folder, held
// while the FolderLock lives. The kernel drops it when the process ends, however it ends, so
// a crashed game never leaves the folder locked.

#include <string>
#include <string_view>

namespace engine::platform {

class FolderLock {
public:
    // The lock file's name: the application's name (EngineOptions::appName) and ".lock".
    static std::string FileName(std::string_view appName);

    enum class State {
        Unlocked,  // nothing tried, or released
        Held,      // this object holds the lock
        Busy,      // another open of the lock file holds it (another game)
        Failed,    // the lock file could not be opened or locked (error says why)
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Tries once, without waiting, to lock the application's lock file in folder (made if
    // missing).
    static FolderLock TryAcquire(const std::string& folder, std::string_view appName);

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
