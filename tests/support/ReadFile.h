#pragma once

// A whole file as text, or "" when it cannot be read. Read in blocks rather than through
// istreambuf_iterator, whose inlined buffer checks g++ -O3 takes for null dereferences.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    char block[4096];
    while (in.read(block, sizeof block) || in.gcount() > 0)
        text.append(block, static_cast<std::size_t>(in.gcount()));
    return text;
}

}  // namespace testsupport
