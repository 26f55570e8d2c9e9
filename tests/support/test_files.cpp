/*
 * Locates the built simulator libraries and gives tests throwaway folders and small file
 * operations. Copying and writing report a failure through gtest assertions, while removal and
 * folder creation drop the error, so a caller of those must check the outcome itself if it
 * matters.
 */
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace vezavodi::test {

std::string ExecutableFolder() {
#if defined(_WIN32)
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path().string();
#else
    return fs::read_symlink("/proc/self/exe").parent_path().string();
#endif
}

std::string SimulatorLibraryName() {
#if defined(_WIN32)
    return "corvanesim.dll";
#else
    return "libcorvanesim.so";
#endif
}

std::string IncompleteSimulatorLibraryName() {
#if defined(_WIN32)
    return "corvanesim_noevents.dll";
#else
    return "libcorvanesim_noevents.so";
#endif
}

char Separator() {
#if defined(_WIN32)
    return '\\';
#else
    return '/';
#endif
}

ScratchFolder::ScratchFolder() {
    std::random_device random;
    const fs::path base = fs::temp_directory_path();
    // create_directory returns false when the name already exists, so a clash draws another number
    // and an existing folder is not reused. Other errors throw and end the loop.
    for (;;) {
        const fs::path candidate = base / ("vezavodi-test-" + std::to_string(random()));
        if (fs::create_directory(candidate)) {
            path_ = candidate.string();
            return;
        }
    }
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void CopyFileOrFail(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    // A fatal assertion returns from this helper alone; the calling test runs on unless it checks
    // for the failure.
    ASSERT_FALSE(error) << "copy " << from << " -> " << to << ": " << error.message();
}

void WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

bool RemoveFile(const std::string& path) {
    std::error_code ignored;
    // False covers both a file that was not there and a removal that failed.
    return fs::remove(path, ignored);
}

void MakeFolders(const std::string& path) {
    std::error_code ignored;
    fs::create_directories(path, ignored);
}

}  // namespace vezavodi::test
