/*
 * Creates, fills, reads and empties a directory on disk that belongs to one process. The
 * constructor picks the place, makes the directory and clears it, and the destructor deletes it
 * with its contents. Listing and deleting report through error codes rather than exceptions, while
 * a folder or file that cannot be made stops the run through Require.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fuzz {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const char* name) {
    std::error_code error;
    const fs::path base =
        fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    // The process id keeps fuzzers running side by side apart: name "save" in process 42 gives
    // hookfall-fuzz-save-42.
    path_ = (base / (std::string("hookfall-fuzz-") + name + "-" + std::to_string(getpid()))).string();
    fs::create_directories(path_, error);
    Require(fs::is_directory(path_, error), "scratch folder made");
    Clear();
}

ScratchFolder::~ScratchFolder() {
    std::error_code error;
    fs::remove_all(path_, error);
}

void ScratchFolder::Clear() const {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(path_, error)) fs::remove_all(entry.path(), error);
}

std::string ScratchFolder::Read(const std::string& name) const {
    // A file that cannot be opened reads as an empty string; Has tells a missing file from an
    // empty one.
    std::ifstream in(engine::platform::PathJoin(path_, name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool ScratchFolder::Has(const std::string& name) const {
    std::error_code error;
    return fs::exists(engine::platform::PathJoin(path_, name), error);
}

void ScratchFolder::Write(const std::string& name, std::string_view content) const {
    std::ofstream out(engine::platform::PathJoin(path_, name), std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Catches a failed open too, since writing to an unopened stream sets its failure state.
    Require(static_cast<bool>(out), "scratch file written");
}

int ScratchFolder::HiddenFiles() const {
    std::error_code error;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(path_, error)) {
        if (entry.path().filename().string().starts_with(".")) ++count;
    }
    return count;
}

}  // namespace fuzz
