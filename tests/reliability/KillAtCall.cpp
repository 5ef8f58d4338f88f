// Preloaded into the game by the crash tests (LD_PRELOAD): the process kills itself with
// SIGKILL at a chosen fsync or rename, before or after the call runs, so a test can stop a
// save at each of its steps. Before each rename it appends what is about to replace the
// target to a journal, so the test knows which saves had finished.
//   HOOKFALL_KILL_AT       the n-th fsync or rename (counted together, from 1) that kills
//   HOOKFALL_KILL_AFTER    1: kill once that call has run; otherwise just before it
//   HOOKFALL_KILL_JOURNAL  file receiving "<target> <size>\n<content>" for each rename

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::atomic<long> calls{0};

long KillAt() {
    static const long at = [] {
        const char* value = std::getenv("HOOKFALL_KILL_AT");
        return value ? std::atol(value) : 0L;
    }();
    return at;
}

bool KillAfter() {
    const char* value = std::getenv("HOOKFALL_KILL_AFTER");
    return value && value[0] == '1';
}

void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0) return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void Journal(const char* from, const char* to) {
    const char* journal = std::getenv("HOOKFALL_KILL_JOURNAL");
    if (!journal) return;
    std::string content;
    const int in = ::open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0) return;
    char buffer[4096];
    for (ssize_t got; (got = ::read(in, buffer, sizeof buffer)) > 0;)
        content.append(buffer, static_cast<std::size_t>(got));
    ::close(in);
    const std::string entry = std::string(to) + " " + std::to_string(content.size()) + "\n" + content;
    const int out = ::open(journal, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (out < 0) return;
    WriteAll(out, entry.data(), entry.size());
    ::close(out);
}

// Counts one call; true when it is the one to kill at.
bool IsKillCall() {
    return ++calls == KillAt();
}

}  // namespace

extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    const bool kill = IsKillCall();
    if (kill && !KillAfter()) ::raise(SIGKILL);
    const int result = real(fd);
    if (kill) ::raise(SIGKILL);
    return result;
}

extern "C" int rename(const char* from, const char* to) {
    using Rename = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    const bool kill = IsKillCall();
    if (kill && !KillAfter()) ::raise(SIGKILL);
    Journal(from, to);
    const int result = real(from, to);
    if (kill) ::raise(SIGKILL);
    return result;
}
