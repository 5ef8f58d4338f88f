#pragma once

// Operating-system file calls live here and nowhere else, so that a port to another
// platform replaces one source file. Every system call goes through the fault seam of
// FileFaults.h first, so tests can make any of them fail.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::platform {

// True when anything is at path, a folder included (the caller then finds it unreadable).
bool FileExists(const std::string& path);

enum class ReadStatus {
    Ok,
    Missing,   // nothing at the path
    TooLarge,  // a file larger than the limit: not read at all
    Failed,    // something is there but could not be read (an I/O or permission error, a folder...)
};

struct FileRead {
    ReadStatus status = ReadStatus::Failed;
    std::string content;  // Ok only
    std::string error;    // why, for a log line (all but Ok)
};

// The whole file, or why not. A missing file is told apart from one that could not be read.
FileRead ReadFile(const std::string& path, std::size_t maxBytes);

// The whole file, or nullopt when it cannot be read or is larger than maxBytes.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes);

// Durable replace: writes content to a temporary file in the same folder, flushes and
// syncs it, renames it over path and syncs the folder. On any failure the old file is
// left untouched, the temporary file removed, and error (if given) describes the cause.
// Temporary names are ".<name>.tmp-<process id>-<random>", unique beyond the process id.
// When the file was replaced but the folder could not be synced (the change may not survive a
// power cut), the write counts as done and warning (if given) says why; else it is cleared.
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error = nullptr,
                         std::string* warning = nullptr);

// Removes the temporaries that WriteFileAtomically(path) left in path's folder when a process
// died in mid-write: those of processes no longer running, and any older than a minute (their
// process id now belongs to someone else). Returns how many went.
int RemoveLeftoverTemporaries(const std::string& path);

// Renames from over to (replacing it) and syncs the folder. False, with error, on failure;
// from is then untouched. A folder that could not be synced sets warning, as above.
bool RenameFile(const std::string& from, const std::string& to, std::string* error = nullptr,
                std::string* warning = nullptr);

// Deletes path if it exists. False only when it existed and could not be removed.
bool RemoveFile(const std::string& path);

std::string PathJoin(const std::string& folder, const std::string& name);

// Creates the folder and its parents if needed.
bool EnsureFolder(const std::string& path);

// Creates the folder if needed and proves that files can be made, written and removed in it.
// False, with error saying why, when not.
bool CheckWritableFolder(const std::string& path, std::string* error = nullptr);

// $XDG_DATA_HOME/APP (an absolute one), else $HOME/.local/share/APP (an absolute HOME), else
// the same under the account's home from the password database; empty when there is none of
// these (the caller asks for --data-dir instead of guessing). APP is the application's name
// (EngineOptions::appName).
std::string DefaultDataFolder(std::string_view appName);

// The current account's home folder from the password database; empty when it has none.
std::string AccountHome();

// Blocks the calling thread briefly (the stores' retries of a failed read).
void SleepMilliseconds(int milliseconds);

}  // namespace engine::platform
