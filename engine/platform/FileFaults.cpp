/*
 * Decides, before a file call runs, whether it should fail and with which errno. InjectedError
 * fetches the installed hook and runs it; a FileFaults object installs one that leads to Decide,
 * which records the call and then walks its rules. hookMutex covers just the exchange or copy of
 * the hook, while each FileFaults guards its rules, counters and trace with its own mutex.
 */
#include "engine/platform/FileFaults.h"

#include <atomic>

namespace engine::platform {

namespace {

std::mutex hookMutex;
std::shared_ptr<const FileCallHook> installedHook;
// Mirrors whether installedHook is set, so calls made without a hook need not take the mutex.
std::atomic<bool> anyHook{false};

std::shared_ptr<const FileCallHook> Swap(std::shared_ptr<const FileCallHook> hook) {
    std::lock_guard<std::mutex> lock(hookMutex);
    // The old hook is returned to be kept for restoring; if the caller drops it, it is destroyed
    // after the lock is released.
    std::shared_ptr<const FileCallHook> old = std::move(installedHook);
    installedHook = std::move(hook);
    anyHook.store(installedHook != nullptr, std::memory_order_release);
    return old;
}

}  // namespace

const char* FileCallName(FileCall call) {
    switch (call) {
        case FileCall::Stat:
            return "Stat";
        case FileCall::Open:
            return "Open";
        case FileCall::Read:
            return "Read";
        case FileCall::Write:
            return "Write";
        case FileCall::Sync:
            return "Sync";
        case FileCall::Close:
            return "Close";
        case FileCall::Rename:
            return "Rename";
        case FileCall::FolderSync:
            return "FolderSync";
        case FileCall::Remove:
            return "Remove";
        case FileCall::MakeFolder:
            return "MakeFolder";
        case FileCall::ListFolder:
            return "ListFolder";
    }
    return "?";
}

ScopedFileCallHook::ScopedFileCallHook(FileCallHook hook)
    : previous_(Swap(std::make_shared<const FileCallHook>(std::move(hook)))) {}

// Restores the hook found at construction, so nested hooks must be destroyed newest first.
ScopedFileCallHook::~ScopedFileCallHook() {
    Swap(std::move(previous_));
}

// hook_ is the last member, so the mutex, rules and counters exist before another thread can reach
// Decide.
FileFaults::FileFaults()
    : hook_(std::make_unique<ScopedFileCallHook>([this](const FileCallSite& site) { return Decide(site); })) {
}

FileFaults::~FileFaults() {
    hook_.reset();  // before the rules go
}

FileFaults& FileFaults::Add(FileFault fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_.push_back({std::move(fault)});
    return *this;
}

void FileFaults::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_.clear();
}

int FileFaults::Calls(FileCall call) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_[static_cast<std::size_t>(call)];
}

int FileFaults::Failures(FileCall call) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failures_[static_cast<std::size_t>(call)];
}

std::vector<std::string> FileFaults::Trace() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return trace_;
}

int FileFaults::Decide(const FileCallSite& site) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto kind = static_cast<std::size_t>(site.call);
    ++calls_[kind];
    std::string line = std::string(FileCallName(site.call)) + " " + std::string(site.path);
    if (!site.target.empty()) line += " -> " + std::string(site.target);
    trace_.push_back(std::move(line));
    for (Rule& rule : rules_) {
        const FileFault& f = rule.fault;
        if (f.call != site.call) continue;
        if (!f.pathPart.empty() && site.path.find(f.pathPart) == std::string_view::npos) continue;
        // With skip 1 and times 2, the first match has index 0 and passes, the second and third
        // fail, and the fourth finds failed at 2 and moves on to the next rule. A call failed by
        // an earlier rule returns at once, so it does not advance seen in later ones.
        const int index = rule.seen++;
        if (index < f.skip) continue;
        if (f.times >= 0 && rule.failed >= f.times) continue;
        ++rule.failed;
        ++failures_[kind];
        return f.error;
    }
    return 0;
}

namespace detail {

int InjectedError(FileCall call, std::string_view path, std::string_view target) {
    if (!anyHook.load(std::memory_order_acquire)) return 0;
    std::shared_ptr<const FileCallHook> hook;
    {
        std::lock_guard<std::mutex> lock(hookMutex);
        // The shared copy keeps the hook alive while it runs, even if another thread replaces it.
        // The lock ends first, so a hook may make file calls itself.
        hook = installedHook;
    }
    return hook && *hook ? (*hook)(FileCallSite{call, path, target}) : 0;
}

}  // namespace detail

}  // namespace engine::platform
