// Unit-test fixture: a context bound to a fresh simulator copy, with the
// recording platform in place.
#pragma once

#include <gtest/gtest.h>

#include "core/query_context.h"
#include "recording_platform.h"
#include "simulator_control.h"
#include "simulator_folder.h"
#include "vezavodi.h"

namespace vezavodi::test {

class ContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.loaded());
        ASSERT_EQ(VezAvodi_Initialize(&handle, folder.ppdPath().c_str()), QUERY_RESULT_OK);
        platform.debugLines.clear();
    }
    void TearDown() override {
        if (handle != nullptr) VezAvodi_Terminate(&handle);
    }

    QueryContext& context() { return *ContextFrom(&handle); }

    // Starts over: a fresh context on a simulator reset to its sample printer,
    // with nothing recorded yet.
    void Restart() {
        if (handle != nullptr) VezAvodi_Terminate(&handle);
        handle = nullptr;
        sim.Reset();
        ASSERT_EQ(VezAvodi_Initialize(&handle, folder.ppdPath().c_str()), QUERY_RESULT_OK);
        platform.debugLines.clear();
        platform.errorBoxes.clear();
    }

    void Connect(const char* device = nullptr) {
        ASSERT_EQ(VezAvodi_Connect(&handle, "localhost", device), QUERY_RESULT_OK);
        sim.ClearCalls();
    }

    RecordingPlatform platform;
    SimulatorFolder folder;
    SimulatorControl sim{folder.libraryPath()};
    VEZAVODI_HANDLE handle = nullptr;
};

}  // namespace vezavodi::test
