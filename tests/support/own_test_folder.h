// A temporary folder name of the running test's own: its prefix, this
// process and the test's name, so that the same test run from another build
// (or by two ctest runs at once) never shares, or removes, its files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace vezavodi::test {

inline std::filesystem::path OwnTestFolder(std::string_view prefix) {
#if defined(_WIN32)
    const long process = static_cast<long>(::_getpid());
#else
    const long process = static_cast<long>(::getpid());
#endif
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return std::filesystem::temp_directory_path() /
           (std::string(prefix) + std::to_string(process) + "-" + test);
}

// The test's own folder name, with whatever an earlier run left there removed.
inline std::filesystem::path FreshTestFolder(std::string_view prefix) {
    const std::filesystem::path folder = OwnTestFolder(prefix);
    std::filesystem::remove_all(folder);
    return folder;
}

}  // namespace vezavodi::test
