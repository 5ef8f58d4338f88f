/*
 * Holds one process-wide callback for changed files and runs it with the path on each
 * notification, if one is set.
 */
#include "engine/platform/FileSync.h"

#include <utility>

namespace engine::platform {

namespace {
FileChangedHook& Hook() {
    static FileChangedHook hook;
    return hook;
}
}  // namespace

void SetFileChangedHook(FileChangedHook hook) {
    Hook() = std::move(hook);
}

void NotifyFileChanged(const std::string& path) {
    if (const FileChangedHook& hook = Hook()) hook(path);
}

}  // namespace engine::platform
