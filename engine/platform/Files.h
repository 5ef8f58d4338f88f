#pragma once

// Operating-system file calls live here and nowhere else, so that a port to another
// platform replaces one source file.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::platform {

// True when anything is at path, a folder included (the caller then finds it unreadable).
bool FileExists(const std::string& path);

// The whole file, or nullopt when it cannot be read or is larger than maxBytes
// (a larger file is not read at all).
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes);

// Durable replace: writes content to a temporary file in the same folder, flushes and
// syncs it, renames it over path and syncs the folder. On any failure the old file is
// left untouched, the temporary file removed, and error (if given) describes the cause.
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error = nullptr);

// Deletes path if it exists. False only when it existed and could not be removed.
bool RemoveFile(const std::string& path);

std::string PathJoin(const std::string& folder, const std::string& name);

// Creates the folder and its parents if needed.
bool EnsureFolder(const std::string& path);

// $XDG_DATA_HOME/hookfall, else ~/.local/share/hookfall.
std::string DefaultDataFolder();

}  // namespace engine::platform
