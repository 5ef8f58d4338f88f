// POSIX implementation of the file calls. Emscripten provides these calls too (its fsync is
// a no-op on the in-memory file system), so this file serves the WebAssembly build as well;
// there the host's file-changed hook (FileSync.h) carries each completed change to IndexedDB.

#include "engine/platform/Files.h"

#include "engine/platform/FileSync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace engine::platform {

namespace {

std::string ErrnoText(int err) {
    return std::strerror(err);
}

void SetError(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + ErrnoText(err);
}

// Splits "a/b/c.json" into "a/b" and "c.json"; a bare name lives in ".".
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
    } else if (slash == 0) {
        folder = "/";
        name = path.substr(1);
    } else {
        folder = path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

bool WriteAll(int fd, std::string_view content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes a completed rename survive a power loss. Some file systems refuse fsync on a folder;
// the new content is in place by then, so that is not treated as a failed write.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string content(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    while (true) {
        // The file may have grown since fstat; read one byte past the limit to notice that.
        if (got == content.size()) {
            if (content.size() > maxBytes) break;
            const std::size_t limit = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
            content.resize(std::min(content.size() + 4096, limit));
        }
        const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) return std::nullopt;
    content.resize(got);
    return content;
}

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error) {
    static std::atomic<unsigned> counter{0};
    std::string folder, name;
    SplitPath(path, folder, name);
    const std::string temp = PathJoin(folder, "." + name + ".tmp-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(counter.fetch_add(1)));

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot create " + temp, errno);
        return false;
    }
    auto fail = [&](const std::string& what, int err) {
        SetError(error, what, err);
        ::unlink(temp.c_str());
        return false;
    };
    if (!WriteAll(fd, content)) {
        const int err = errno;
        ::close(fd);
        return fail("cannot write " + temp, err);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("cannot sync " + temp, err);
    }
    if (::close(fd) != 0) return fail("cannot close " + temp, errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace " + path, errno);
    SyncFolder(folder);
    NotifyFileChanged(path);
    return true;
}

bool RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0) {
        NotifyFileChanged(path);
        return true;
    }
    return errno == ENOENT;
}

std::string PathJoin(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool EnsureFolder(const std::string& path) {
    if (path.empty()) return false;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    // Create each missing parent in turn, from the top.
    for (std::size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        const std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string DefaultDataFolder() {
    // XDG says relative values are to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return PathJoin(xdg, "hookfall");
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return PathJoin(PathJoin(home, ".local/share"), "hookfall");
    return "hookfall-data";  // no home at all: next to where the game was started
}

}  // namespace engine::platform
