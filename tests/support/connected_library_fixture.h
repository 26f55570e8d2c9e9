// End-to-end fixture: the built VEZAVODI library initialised on a fresh
// simulator copy and connected to it; torn down with no allocation left alive.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "simulator_control.h"
#include "simulator_folder.h"
#include "vezavodi.h"

namespace vezavodi::test {

class ConnectedLibraryTest : public ::testing::Test {
protected:
    explicit ConnectedLibraryTest(const std::string& folderBase = "SAMPLE") : folder(folderBase) {}

    void SetUp() override {
        ASSERT_TRUE(sim.loaded());
        ASSERT_EQ(VezAvodi_Initialize(&handle, folder.ppdPath().c_str()), QUERY_RESULT_OK);
        ASSERT_EQ(VezAvodi_Connect(&handle, "localhost", nullptr), QUERY_RESULT_OK);
    }
    void TearDown() override {
        if (handle == nullptr) return;
        EXPECT_EQ(VezAvodi_Disconnect(&handle), QUERY_RESULT_OK);
        EXPECT_EQ(VezAvodi_Terminate(&handle), QUERY_RESULT_OK);
        EXPECT_EQ(sim.LiveAllocations(), 0);
        CheckAfterTerminate();
    }

    // Further checks a test file makes once the library is terminated.
    virtual void CheckAfterTerminate() {}

    SimulatorFolder folder;
    SimulatorControl sim{folder.libraryPath()};
    VEZAVODI_HANDLE handle = nullptr;
};

}  // namespace vezavodi::test
