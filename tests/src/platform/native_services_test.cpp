// The native service table, which is built member by member: none left unset.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vezavodi
