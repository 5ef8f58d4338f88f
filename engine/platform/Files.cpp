// POSIX implementation of the file calls. Emscripten provides these calls too (its fsync is
// a no-op on the in-memory file system), so this file serves the WebAssembly build as well;
// there the host's file-changed hook (FileSync.h) carries each completed change to IndexedDB.

#include "engine/platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/platform/FileFaults.h"
#include "engine/platform/FileSync.h"

namespace engine::platform {

namespace {

std::string ErrnoText(int err) {
    return std::strerror(err);
}

void SetError(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + ErrnoText(err);
}

// True (with errno set) when the fault seam fails this call.
bool Injected(FileCall call, const std::string& path, const std::string& target = {}) {
    const int err = detail::InjectedError(call, path, target);
    if (err == 0) return false;
    errno = err;
    return true;
}

// Like the wrappers below, returns -1 with errno set for an injected fault, just as the system
// call would, so callers need a single error path.
int Open(const std::string& path, int flags, mode_t mode = 0) {
    if (Injected(FileCall::Open, path)) return -1;
    return ::open(path.c_str(), flags, mode);
}

int Stat(const std::string& path, struct stat& info) {
    if (Injected(FileCall::Stat, path)) return -1;
    return ::stat(path.c_str(), &info);
}

int Rename(const std::string& from, const std::string& to) {
    if (Injected(FileCall::Rename, from, to)) return -1;
    return ::rename(from.c_str(), to.c_str());
}

int Unlink(const std::string& path) {
    if (Injected(FileCall::Remove, path)) return -1;
    return ::unlink(path.c_str());
}

int MakeFolder(const std::string& path) {
    if (Injected(FileCall::MakeFolder, path)) return -1;
    return ::mkdir(path.c_str(), 0755);
}

// Splits "a/b/c.json" into "a/b" and "c.json"; a bare name lives in ".".
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        folder = std::string(1, '.');
        name = path;
    } else if (slash == 0) {
        // For "/c.json" the folder is "/"; cutting before the slash would leave it empty.
        folder = std::string(1, '/');
        name = path.substr(1);
    } else {
        folder = path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

bool WriteAll(int fd, const std::string& path, std::string_view content) {
    const char* data = content.data();
    std::size_t left = content.size();
    // The test comes last so that empty content still asks the fault seam once, though nothing is
    // written.
    do {
        if (Injected(FileCall::Write, path)) return false;
        if (left == 0) break;
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // Nothing was written, so the loop repeats with the same data and asks the seam again.
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take fewer bytes than offered: if 6 of 10 go out, the next round offers the
        // last 4.
        data += written;
        left -= static_cast<std::size_t>(written);
    } while (left > 0);
    return true;
}

// Makes a completed rename survive a power loss. Returns why it could not, or nothing. Some
// file systems refuse fsync on a folder (EINVAL): that is their normal state, not a fault. The
// new content is in place either way, so the caller's write has not failed.
std::string SyncFolder(const std::string& folder) {
    if (Injected(FileCall::FolderSync, folder))
        return "cannot sync folder " + folder + ": " + ErrnoText(errno);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return "cannot open folder " + folder + " to sync it: " + ErrnoText(errno);
    std::string why;
    // The message is built before close, which may overwrite errno.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        why = "cannot sync folder " + folder + ": " + ErrnoText(errno);
    ::close(fd);
    return why;
}

void ReportNotDurable(std::string why, std::string* warning) {
    // An empty reason is stored too, and tells the caller that the folder sync raised no
    // complaint.
    if (warning) *warning = std::move(why);
}

// WriteFileAtomically builds names from this prefix and RemoveLeftoverTemporaries searches for it,
// so both must keep using the same form.
std::string TemporaryPrefix(const std::string& name) {
    return "." + name + ".tmp-";
}

// A fresh random part for a temporary name: a new process that got a dead one's id must not
// meet its leftovers.
std::uint64_t RandomSuffix() {
    static std::mutex mutex;
    // Seeded once, on the first call, which the language makes thread-safe for a local static.
    // Later draws change the generator's state and need the mutex.
    static std::mt19937_64 generator = [] {
        std::random_device device;
        const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        // The standard lets random_device be deterministic, so the clock and process id are mixed
        // in.
        std::seed_seq seed{device(), device(), static_cast<unsigned>(now), static_cast<unsigned>(::getpid())};
        return std::mt19937_64(seed);
    }();
    std::lock_guard<std::mutex> lock(mutex);
    return generator();
}

std::string Hex(std::uint64_t value) {
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the right, four bits at a time: 0x2f gives 'f', then '2', and the rest stay '0'.
    // The width is therefore 16 for any value.
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = digits[value & 15];
    return text;
}

bool ProcessRunning(long pid) {
    // kill treats zero and negative ids as process groups, so they must not reach it.
    if (pid <= 0) return false;
    if (pid == static_cast<long>(::getpid())) return false;  // our own leftover: we write nothing now
    // Signal 0 delivers nothing and just tests for the process. EPERM means that it exists but may
    // not be signalled by us.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

namespace {

// Something is at path that cannot be followed (a link to nothing).
bool DanglingLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

bool FileExists(const std::string& path) {
    struct stat info {};
    if (Stat(path, info) == 0) return true;
    return errno == ENOENT && DanglingLink(path);
}

FileRead ReadFile(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    // Without blocking: a FIFO in the file's place would otherwise hold the start for ever.
    // Anything but a plain file is then refused below.
    const int fd = Open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        result.status = err == ENOENT || err == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = "cannot open " + path + ": " + ErrnoText(err);
        if (err == ENOENT && DanglingLink(path)) {
            // A link whose target is gone (an unmounted disk, a moved folder) is not "no file".
            result.status = ReadStatus::Failed;
            result.error = path + " is a link that cannot be followed";
        }
        return result;
    }
    auto fail = [&](ReadStatus status, const std::string& why) {
        ::close(fd);
        result.status = status;
        result.error = why;
        result.content.clear();
        return result;
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail(ReadStatus::Failed, "cannot read " + path + ": " + ErrnoText(errno));
    if (!S_ISREG(info.st_mode)) return fail(ReadStatus::Failed, path + " is not a plain file");
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes)
        return fail(ReadStatus::TooLarge, path + " is larger than " + std::to_string(maxBytes) + " bytes");
    std::string& content = result.content;
    content.assign(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    while (true) {
        // The file may have grown since fstat; read one byte past the limit to notice that.
        if (got == content.size()) {
            if (content.size() > maxBytes) break;
            const std::size_t limit = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
            content.resize(std::min(content.size() + 4096, limit));
        }
        if (Injected(FileCall::Read, path))
            return fail(ReadStatus::Failed, "cannot read " + path + ": " + ErrnoText(errno));
        const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(ReadStatus::Failed, "cannot read " + path + ": " + ErrnoText(errno));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        content.clear();
        return result;
    }
    content.resize(got);
    result.status = ReadStatus::Ok;
    return result;
}

// Folds missing, failed and too large into nullopt; callers that must tell them apart need
// ReadFile.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    FileRead read = ReadFile(path, maxBytes);
    if (read.status != ReadStatus::Ok) return std::nullopt;
    return std::move(read.content);
}

// Writes a temporary file, syncs and closes it, then renames it over the path, so readers find
// either the old content or the new. The sync must precede the rename, or a power loss could leave
// the final name on incomplete data. A failure before the rename succeeds leaves the old file
// untouched.
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error,
                         std::string* warning) {
    if (warning) warning->clear();
    std::string folder, name;
    SplitPath(path, folder, name);
    // The temporary sits in the target's own folder because rename cannot cross file systems.
    const std::string prefix = PathJoin(folder, TemporaryPrefix(name) + std::to_string(::getpid()) + "-");
    std::string temp;
    int fd = -1;
    // A name that is taken (another process's leftover, or a rare clash) gets a new draw.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = prefix + Hex(RandomSuffix());
        // O_EXCL makes open fail on an existing name instead of reusing that file. Just that
        // failure, EEXIST, leads to a new draw, up to eight in all.
        fd = Open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        SetError(error, "cannot create " + temp, errno);
        return false;
    }
    // Takes the error number as an argument because close and unlink may change errno. The direct
    // unlink stays outside the fault seam, so a Remove rule neither blocks nor counts this
    // clean-up.
    auto fail = [&](const std::string& what, int err) {
        SetError(error, what, err);
        ::unlink(temp.c_str());
        return false;
    };
    if (!WriteAll(fd, temp, content)) {
        const int err = errno;
        ::close(fd);
        return fail("cannot write " + temp, err);
    }
    if (Injected(FileCall::Sync, temp) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("cannot sync " + temp, err);
    }
    // An injected fault skips the real close, so the descriptor still has to be closed here. After
    // a real close has failed below it is not closed again, since its number may already belong to
    // another file.
    if (Injected(FileCall::Close, temp)) {
        const int err = errno;
        ::close(fd);
        return fail("cannot close " + temp, err);
    }
    if (::close(fd) != 0) return fail("cannot close " + temp, errno);
    if (Rename(temp, path) != 0) return fail("cannot replace " + path, errno);
    ReportNotDurable(SyncFolder(folder), warning);
    // Comes after the rename, so a hook that reads the path gets the new content.
    NotifyFileChanged(path);
    return true;
}

// Clears temporaries that interrupted writes of this path left in its folder, and returns how many
// were deleted. A folder that cannot be listed gives 0.
int RemoveLeftoverTemporaries(const std::string& path) {
    std::string folder, name;
    SplitPath(path, folder, name);
    const std::string prefix = TemporaryPrefix(name);
    if (Injected(FileCall::ListFolder, folder)) return 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    // Names are collected first and deleted after closedir, because POSIX leaves open how readdir
    // treats entries removed during a listing.
    std::vector<std::string> leftovers;
    const auto now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view entryName = entry->d_name;
        if (entryName.substr(0, prefix.size()) != prefix) continue;
        // ".<name>.tmp-<pid>-<random>": the writer's process id decides whether it may still be
        // writing; an old one is a leftover whoever has that id now.
        const std::string_view rest = entryName.substr(prefix.size());
        long pid = 0;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        // A rest of "412-09af" gives pid 412 with end at the '-'. Reading *end is valid even when
        // digits fill the rest, as d_name ends in a null character. A number too big for long sets
        // ec and counts as unnamed.
        const bool named = ec == std::errc() && end != rest.data() && *end == '-';
        const std::string full = PathJoin(folder, std::string(entryName));
        struct stat info {};
        // lstat does not follow links, so a link with a matching name is skipped, as are folders.
        if (::lstat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        const bool old = now - info.st_mtime > 60;
        // What stays is a file at most 60 seconds old whose id belongs to another running process:
        // at 60 seconds it is kept, at 61 it goes.
        if (!named || old || !ProcessRunning(pid)) leftovers.push_back(full);
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& leftover : leftovers)
        if (Unlink(leftover) == 0) ++removed;
    return removed;
}

bool RenameFile(const std::string& from, const std::string& to, std::string* error, std::string* warning) {
    if (warning) warning->clear();
    if (Rename(from, to) != 0) {
        SetError(error, "cannot rename " + from + " to " + to, errno);
        return false;
    }
    std::string folder, name;
    SplitPath(to, folder, name);
    ReportNotDurable(SyncFolder(folder), warning);
    // Both names are reported, since one has vanished and the other has new content.
    NotifyFileChanged(from);
    NotifyFileChanged(to);
    return true;
}

bool RemoveFile(const std::string& path) {
    if (Unlink(path) == 0) {
        NotifyFileChanged(path);
        return true;
    }
    // A file that was already absent counts as removed, but nothing changed, so the hook is not
    // told.
    return errno == ENOENT;
}

// Adds a slash only where needed: "a" and "a/" both give "a/b" for "b", and an empty folder gives
// plain "b".
std::string PathJoin(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool EnsureFolder(const std::string& path) {
    if (path.empty()) return false;
    struct stat info {};
    if (Stat(path, info) == 0) {
        if (S_ISDIR(info.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    }
    // Create each missing parent in turn, from the top.
    for (std::size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        const std::string part = path.substr(0, pos);
        if (MakeFolder(part) != 0 && errno != EEXIST) return false;
    }
    if (MakeFolder(path) != 0 && errno != EEXIST) return false;
    return Stat(path, info) == 0 && S_ISDIR(info.st_mode);
}

bool CheckWritableFolder(const std::string& path, std::string* error) {
    if (!EnsureFolder(path)) {
        const int err = errno;
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
            if (error) *error = path + " is a file, not a folder";
        } else {
            SetError(error, "cannot create the folder " + path, err);
        }
        return false;
    }
    const std::string probe =
        PathJoin(path, ".write-probe-" + std::to_string(::getpid()) + "-" + Hex(RandomSuffix()));
    const int fd = Open(probe, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot write in the folder " + path, errno);
        return false;
    }
    const bool written = WriteAll(fd, probe, "x");
    const int err = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!written) {
        SetError(error, "cannot write in the folder " + path, err);
        return false;
    }
    return true;
}

std::string AccountHome() {
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || found->pw_dir[0] != '/')
        return {};
    return found->pw_dir;
}

std::string DefaultDataFolder(std::string_view appName) {
    const std::string name(appName.empty() ? "app" : appName);
    // XDG says relative values are to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return PathJoin(xdg, name);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return PathJoin(PathJoin(home, ".local/share"), name);
    // No usable HOME (a service, a stripped environment): the account's own home. Never a
    // folder relative to wherever the game was started, where the progress would be lost.
    if (const std::string account = AccountHome(); !account.empty())
        return PathJoin(PathJoin(account, ".local/share"), name);
    return {};
}

void SleepMilliseconds(int milliseconds) {
    // Zero and negative times return at once.
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace engine::platform
