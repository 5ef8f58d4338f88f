#pragma once

// Where the data folder lives in storage that the file calls do not reach by themselves (a
// browser page keeps its files in memory and copies them to IndexedDB), the host installs a
// hook that is told of every completed write or removal and carries it to lasting storage.
// Without a hook nothing happens: on the desktop a write is durable when the call returns.

#include <functional>
#include <string>

namespace engine::platform {

using FileChangedHook = std::function<void(const std::string& path)>;

// Replaces the hook (an empty one removes it). Main thread only.
void SetFileChangedHook(FileChangedHook hook);

// Called by the file calls after a write or removal has completed.
void NotifyFileChanged(const std::string& path);

}  // namespace engine::platform
