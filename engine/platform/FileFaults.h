#pragma once

// The file layer's fault seam. Every operating-system call that Files.cpp makes asks the
// installed hook first, so a test can make any chosen call fail exactly as the system would
// (an I/O error on a read, a full disk on a write, a refused rename, too many open files...)
// without breaking a real disk, and can watch which calls a store makes and in what order.
//
// Two ways to drive it:
//   - FileFaults: a table of rules for the usual cases, with counters. For example
//         engine::platform::FileFaults faults;
//         faults.Add({FileCall::Read, EIO});                         // every read fails
//         faults.Add({FileCall::Rename, EXDEV, "SavedGame", 1, 2});  // 2nd and 3rd rename of it
//     The rules apply while the object lives; its destructor removes them.
//   - ScopedFileCallHook: any function of the call site, for what the table cannot say (a
//     simulated crash at the n-th call: the hook may _exit a forked child, for instance).
// Only one hook is installed at a time; a newer one hides an older one until it goes.
// With no hook installed the seam costs one atomic load per call.

#include <cerrno>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::platform {

enum class FileCall {
    Stat,        // asking whether something is at a path
    Open,        // opening or creating a file
    Read,        // each read(2) of an open file
    Write,       // each write(2) to an open file
    Sync,        // fsync of a written file
    Close,       // closing a written file (where a deferred write error shows)
    Rename,      // renaming (path: from, target: to)
    FolderSync,  // fsync of a folder after a rename
    Remove,      // deleting a file
    MakeFolder,  // creating one folder
    ListFolder,  // reading a folder's entries
};
inline constexpr std::size_t kFileCallKinds = 11;

const char* FileCallName(FileCall call);

struct FileCallSite {
    FileCall call;
    std::string_view path;
    std::string_view target;  // rename only
};

// Decides one call: 0 lets it run; an errno value makes it fail with that error, as if the
// system had returned it. Called on the thread that makes the call.
using FileCallHook = std::function<int(const FileCallSite&)>;

class ScopedFileCallHook {
public:
    explicit ScopedFileCallHook(FileCallHook hook);
    ~ScopedFileCallHook();
    ScopedFileCallHook(const ScopedFileCallHook&) = delete;
    ScopedFileCallHook& operator=(const ScopedFileCallHook&) = delete;

private:
    std::shared_ptr<const FileCallHook> previous_;
};

struct FileFault {
    FileFault(FileCall faultCall, int faultError = EIO, std::string faultPathPart = {}, int faultSkip = 0,
              int faultTimes = -1)
        : call(faultCall),
          error(faultError),
          pathPart(std::move(faultPathPart)),
          skip(faultSkip),
          times(faultTimes) {}

    FileCall call;
    int error;             // the errno to fail with
    std::string pathPart;  // only calls whose path contains this; empty: any path
    int skip;              // let this many matching calls through first
    int times;             // then fail this many of them; -1: every one from then on
};

// A table of faults, checked in order: the first rule that matches a call and still has
// failures to give decides it. Counts every call it sees.
class FileFaults {
public:
    FileFaults();
    ~FileFaults();
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;

    FileFaults& Add(FileFault fault);
    void Clear();  // no more faults; the counters go on

    int Calls(FileCall call) const;     // calls of that kind seen, failed or not
    int Failures(FileCall call) const;  // of which failed by a rule
    // Every call seen, in order, as "Rename /path -> /target" or "Write /path" lines.
    std::vector<std::string> Trace() const;

private:
    struct Rule {
        FileFault fault;
        int seen = 0;
        int failed = 0;
    };
    int Decide(const FileCallSite& site);

    mutable std::mutex mutex_;
    std::vector<Rule> rules_;
    int calls_[kFileCallKinds] = {};
    int failures_[kFileCallKinds] = {};
    std::vector<std::string> trace_;
    std::unique_ptr<ScopedFileCallHook> hook_;
};

namespace detail {
// What Files.cpp calls before each system call: 0, or the errno to fail with.
int InjectedError(FileCall call, std::string_view path, std::string_view target = {});
}  // namespace detail

}  // namespace engine::platform
