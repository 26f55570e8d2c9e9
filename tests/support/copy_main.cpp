// The main of a test program that starts copies of itself (program_copies.h).
#include <gtest/gtest.h>

#include "program_copies.h"

int main(int argc, char** argv) {
    if (const auto copy = vezavodi::test::CopyRole(argc, argv)) return vezavodi::test::RunCopy(*copy);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
