#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace testsupport {

// The system's temporary folder with this process's id in the name: test folders below it are
// fixed per test, but two test runs at once (two checkouts, or two build types) never share them.
// The folder goes again when the process ends, if its tests left it empty.
inline std::filesystem::path TempRoot() {
    struct Root {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("hookfall-tests-" + std::to_string(::getpid()));
        Root() {
            std::error_code ignored;
            std::filesystem::create_directories(path, ignored);
        }
        ~Root() {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    };
    static const Root root;
    return root.path;
}

}  // namespace testsupport
