// The native service table, which is built member by member: none left unset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "own_test_folder.h"
#include "platform/platform.h"

namespace vezavodi {
namespace {

// A member added to ServiceTable must be set by both native tables and
// checked below.
static_assert(sizeof(platform::ServiceTable) == 11 * sizeof(void (*)()),
              "ServiceTable changed: update the native tables and this test");

TEST(NativeServices, EveryServiceIsSet) {
    const platform::ServiceTable& table = platform::NativeServices();
    EXPECT_NE(table.loadLibrary, nullptr);
    EXPECT_NE(table.resolveSymbol, nullptr);
    EXPECT_NE(table.freeLibrary, nullptr);
    EXPECT_NE(table.allocateZeroed, nullptr);
    EXPECT_NE(table.releaseZeroed, nullptr);
    EXPECT_NE(table.readProfileString, nullptr);
    EXPECT_NE(table.debugOutput, nullptr);
    EXPECT_NE(table.showErrorBox, nullptr);
    EXPECT_NE(table.ownModuleFileName, nullptr);
    EXPECT_NE(table.createLogWindow, nullptr);
    EXPECT_NE(table.appendLogLines, nullptr);
}

// Memory from the table's allocator goes back through the table's release
// (two slots of the same type, which a mix-up would swap).
TEST(NativeServices, ZeroedMemoryComesBackThroughReleaseZeroed) {
    const platform::ServiceTable& table = platform::NativeServices();
    auto* memory = static_cast<unsigned char*>(table.allocateZeroed(64));
    ASSERT_NE(memory, nullptr);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(memory[i], 0) << "byte " << i;
    table.releaseZeroed(memory);
}

// The profile reader reads the file afresh at every call, past its first
// block, and gives the fallback for a path that is no regular file.
TEST(NativeServices, ProfileStringsComeFromTheFileAsItIsNow) {
    const std::filesystem::path folder = test::FreshTestFolder("vz-native-profile-");
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "sizes.pge").string();
    const auto read = [&](const std::string& path, const char* key) {
        char value[64] = {};
        platform::NativeServices().readProfileString(path.c_str(), "PageSize", key, "none", value,
                                                     sizeof value);
        return std::string(value);
    };
    {
        std::ofstream out(file, std::ios::binary);
        out << "[PageSize]\n";
        for (int i = 0; i < 3000; ++i) out << "filler" << i << "=10 x 10\n";
        out << "Last=210 x 297\n";
    }
    EXPECT_EQ(read(file, "last"), "210 x 297");
    std::ofstream(file, std::ios::binary) << "[PageSize]\nLast=148 x 210\n";
    EXPECT_EQ(read(file, "Last"), "148 x 210");
    std::filesystem::remove(file);
    EXPECT_EQ(read(file, "Last"), "none");
    EXPECT_EQ(read(folder.string(), "Last"), "none");
#ifndef _WIN32
    const std::string fifo = (folder / "fifo.pge").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(read(fifo, "Last"), "none");  // answered, not held waiting for a writer
#endif
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vezavodi
