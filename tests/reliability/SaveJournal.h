#pragma once

// Reading what the game wrote: whole files, and the journal that KillAtCall.cpp keeps of
// every rename (the content about to replace each target, oldest first).

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/ReadFile.h"

namespace reliability {

inline std::string ReadText(const std::filesystem::path& path) {
    return testsupport::ReadFile(path);
}

inline std::vector<std::string> JournalFor(const std::filesystem::path& journal, const std::string& target) {
    std::vector<std::string> contents;
    const std::string text = ReadText(journal);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string::npos) break;
        const std::string header = text.substr(at, lineEnd - at);
        const std::size_t space = header.rfind(' ');
        const std::size_t size = std::stoul(header.substr(space + 1));
        if (header.substr(0, space) == target) contents.push_back(text.substr(lineEnd + 1, size));
        at = lineEnd + 1 + size;
    }
    return contents;
}

}  // namespace reliability
