/*
 * Offers whole-file operations by name over two stores: a directory on disk, reached through the
 * platform file functions, or a map held in memory. Each operation checks memory_ first and
 * touches the disk only when it is null. Failures come back as return values, with text in the
 * optional error and warning strings where a caller passes them.
 */
#include "engine/core/DataFolder.h"

#include <utility>

#include "engine/platform/Files.h"

namespace engine {

DataFolder::DataFolder(std::string path) : path_(std::move(path)) {}

DataFolder DataFolder::InMemory() {
    DataFolder folder(kMemoryPath);
    // The pointer being set, not the map having entries, selects the memory store, so an empty
    // folder still counts as one in memory.
    folder.memory_ = std::make_shared<std::map<std::string, std::string, std::less<>>>();
    return folder;
}

std::string DataFolder::Join(const std::string& name) const {
    return platform::PathJoin(path_, name);
}

bool DataFolder::Exists(const std::string& name) const {
    if (memory_) return memory_->contains(name);
    return platform::FileExists(Join(name));
}

std::optional<std::string> DataFolder::ReadAllText(const std::string& name) const {
    if (memory_) {
        auto it = memory_->find(name);
        if (it == memory_->end()) return std::nullopt;
        return it->second;
    }
    return platform::ReadWholeFile(Join(name), kMaxReadBytes);
}

platform::FileRead DataFolder::Read(const std::string& name) const {
    if (memory_) {
        platform::FileRead read;
        auto it = memory_->find(name);
        if (it == memory_->end()) {
            read.status = platform::ReadStatus::Missing;
        } else if (it->second.size() > kMaxReadBytes) {
            read.status = platform::ReadStatus::TooLarge;
        } else {
            read.status = platform::ReadStatus::Ok;
            read.content = it->second;
        }
        return read;
    }
    return platform::ReadFile(Join(name), kMaxReadBytes);
}

bool DataFolder::WriteAllText(const std::string& name, std::string_view text, std::string* error,
                              std::string* warning) const {
    // Cleared up front, so a caller reusing the string sees no old warning when the folder cannot
    // be created.
    if (warning) warning->clear();
    if (memory_) {
        (*memory_)[name] = std::string(text);
        return true;
    }
    // On a first run the folder does not exist yet.
    if (!platform::EnsureFolder(path_)) {
        if (error) *error = "cannot create data folder " + path_;
        return false;
    }
    return platform::WriteFileAtomically(Join(name), text, error, warning);
}

bool DataFolder::Delete(const std::string& name) const {
    if (memory_) {
        // Erasing an absent name does nothing, so deleting a missing file succeeds here.
        memory_->erase(name);
        return true;
    }
    return platform::RemoveFile(Join(name));
}

bool DataFolder::Rename(const std::string& name, const std::string& newName, std::string* error,
                        std::string* warning) const {
    if (memory_) {
        if (warning) warning->clear();
        auto it = memory_->find(name);
        if (it == memory_->end()) {
            if (error) *error = "no file " + name;
            return false;
        }
        // The text is taken out and the old entry erased before the new one is stored. Renaming
        // "a" to "a" therefore keeps the file; erasing last would lose it.
        std::string content = std::move(it->second);
        memory_->erase(it);
        (*memory_)[newName] = std::move(content);
        return true;
    }
    return platform::RenameFile(Join(name), Join(newName), error, warning);
}

int DataFolder::RemoveLeftovers(const std::string& name) const {
    // Writes to the map create no temporary files, so there is nothing to count.
    if (memory_) return 0;
    return platform::RemoveLeftoverTemporaries(Join(name));
}

}  // namespace engine
