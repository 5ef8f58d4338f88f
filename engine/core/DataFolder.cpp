/*
 * Maps plain file names to paths inside one folder and passes the work to the platform file
 * functions. Every operation on a file goes through Join, and reads share one size limit.
 */
#include "engine/core/DataFolder.h"

#include <utility>

#include "engine/platform/Files.h"

namespace engine {

DataFolder::DataFolder(std::string path) : path_(std::move(path)) {}

std::string DataFolder::Join(const std::string& name) const {
    return platform::PathJoin(path_, name);
}

bool DataFolder::Exists(const std::string& name) const {
    return platform::FileExists(Join(name));
}

std::optional<std::string> DataFolder::ReadAllText(const std::string& name) const {
    return platform::ReadWholeFile(Join(name), kMaxReadBytes);
}

platform::FileRead DataFolder::Read(const std::string& name) const {
    return platform::ReadFile(Join(name), kMaxReadBytes);
}

bool DataFolder::WriteAllText(const std::string& name, std::string_view text, std::string* error,
                              std::string* warning) const {
    // Cleared before anything can fail, so the early return below cannot leave a warning from an
    // earlier call.
    if (warning) warning->clear();
    // On a first run the folder does not exist yet.
    if (!platform::EnsureFolder(path_)) {
        // The error pointer is optional and is written here only on failure.
        if (error) *error = "cannot create data folder " + path_;
        return false;
    }
    // Runs only once the folder is known to exist; its result and messages go straight to the
    // caller.
    return platform::WriteFileAtomically(Join(name), text, error, warning);
}

bool DataFolder::Delete(const std::string& name) const {
    return platform::RemoveFile(Join(name));
}

bool DataFolder::Rename(const std::string& name, const std::string& newName, std::string* error,
                        std::string* warning) const {
    return platform::RenameFile(Join(name), Join(newName), error, warning);
}

// Takes the name of the real file, not of a temporary one, and returns the platform call's count.
int DataFolder::RemoveLeftovers(const std::string& name) const {
    return platform::RemoveLeftoverTemporaries(Join(name));
}

}  // namespace engine
