#pragma once

// Files the player names for the game's output (the log, a recording, a screenshot, a state
// dump). Whatever is at the path is written as it is meant to be written, never replaced by
// another file: a symlink is followed, a character device (/dev/null, a terminal) or a FIFO
// that something reads is opened and written; a block device, a socket, a folder or a FIFO
// that nothing reads is refused with the reason. No open ever waits (a FIFO without a reader
// would otherwise hold the start for ever). These are the player's files, not the game's data,
// so the fault seam of FileFaults.h does not reach them.

#include <string>
#include <string_view>

namespace engine::platform {

class OutputFile {
public:
    enum class Mode {
        Append,   // a regular file keeps what it holds (the log)
        Replace,  // a regular file is emptied first (a recording, a screenshot)
    };

    OutputFile() = default;
    ~OutputFile();
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False, with error saying why (no path in it), when path cannot be written.
    bool Open(const std::string& path, Mode mode, std::string* error = nullptr);
    bool IsOpen() const { return fd_ >= 0; }
    // The whole of text, or false with error (a full disk, a reader gone).
    bool Write(std::string_view text, std::string* error = nullptr);
    // Closes; false, with error, when the close reports a write that failed late.
    bool Close(std::string* error = nullptr);
    int Descriptor() const { return fd_; }

private:
    int fd_ = -1;
    bool pipe_ = false;  // a FIFO: a reader may go away
};

// Follows the symlinks at path (at most 40) to the name that is finally written; path itself
// when it is no link. A link's relative target counts from the link's folder.
std::string FollowLinks(const std::string& path);

// The whole of content at path, for one-off outputs (the state dump). A regular file (or
// nothing) at the end of path's links is replaced atomically (see WriteFileAtomically), so a
// failed write leaves the old file; the link itself stays a link. A character device or a read
// FIFO is opened and written. Error says why, naming the folder when it does not exist.
bool WriteOutputFile(const std::string& path, std::string_view content, std::string* error = nullptr);

}  // namespace engine::platform
