#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Files.h"

namespace engine {

// The per-application persistent data folder, with whole-file operations. Or a folder of its
// own in memory, which no disk and no other store ever sees (a watched run's progress).
class DataFolder {
public:
    static constexpr std::size_t kMaxReadBytes = 1 << 20;  // no real file of ours is larger
    static constexpr const char* kMemoryPath = "(memory)";

    explicit DataFolder(std::string path);
    static DataFolder InMemory();
    bool InMemoryOnly() const { return memory_ != nullptr; }

    const std::string& Path() const { return path_; }
    std::string Join(const std::string& name) const;

    bool Exists(const std::string& name) const;
    std::optional<std::string> ReadAllText(const std::string& name) const;
    // The same, telling a missing file from one that could not be read.
    platform::FileRead Read(const std::string& name) const;
    // Atomic and durable (see platform::WriteFileAtomically, also for warning).
    bool WriteAllText(const std::string& name, std::string_view text, std::string* error = nullptr,
                      std::string* warning = nullptr) const;
    bool Delete(const std::string& name) const;
    // Renames name to newName in this folder, replacing what newName held.
    bool Rename(const std::string& name, const std::string& newName, std::string* error = nullptr,
                std::string* warning = nullptr) const;
    // Removes what interrupted writes of name left behind (see platform::RemoveLeftoverTemporaries).
    int RemoveLeftovers(const std::string& name) const;

private:
    std::string path_;
    // In memory: the files by name (shared, so a copy of the folder is the same folder).
    std::shared_ptr<std::map<std::string, std::string, std::less<>>> memory_;
};

}  // namespace engine
