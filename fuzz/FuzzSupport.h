#pragma once

// Shared pieces of the fuzz targets: a scratch data folder of this process, and a check that
// stops the run with a message the fuzzer keeps beside the input that broke it.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace fuzz {

// Stops the process (the fuzzer reports it as a crash and saves the input) when ok is false.
inline void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

// Whether any line of the log holds part.
inline bool LogHas(const engine::Log& log, std::string_view part) {
    for (const engine::LogLine& line : log.Lines()) {
        if (line.text.find(part) != std::string::npos) return true;
    }
    return false;
}

// No control byte: one line that a terminal shows as it is.
inline bool IsPrintableLine(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return true;
}

// A data folder for this process, emptied before each input. Files go to memory (/dev/shm)
// where there is one, as every input writes and syncs files.
class ScratchFolder {
public:
    explicit ScratchFolder(const char* name);
    ~ScratchFolder();  // the folder goes when the fuzzer ends its run
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return path_; }
    // Removes every file in the folder.
    void Clear() const;
    std::string Read(const std::string& name) const;
    bool Has(const std::string& name) const;
    void Write(const std::string& name, std::string_view content) const;
    // Files whose name starts with a dot (the atomic writes' temporaries).
    int HiddenFiles() const;

private:
    std::string path_;
};

}  // namespace fuzz
