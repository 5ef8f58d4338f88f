#pragma once

#include <gtest/gtest.h>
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

// An empty folder of the running test's own below TempRoot(): the prefix, then the test's suite
// and name (parameterised cases included), so no two tests share one. Anything a test before
// left there goes first.
inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
        if (c == '/') c = '-';
    std::filesystem::path folder = TempRoot() / (prefix + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace testsupport
