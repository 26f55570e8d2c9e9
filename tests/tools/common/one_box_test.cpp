// A connection that fails shows one error box: the tool and the panel do not
// disconnect a context that did not connect.
#include <gtest/gtest.h>

#include "common/printer_session.h"
#include "common/query_failure.h"
#include "documented_paths.h"
#include "error_box_watcher.h"
#include "simulator_control.h"
#include "simulator_folder.h"

namespace vezavodi::test {
namespace {

TEST(OneBoxPerFailure, FailedConnectIsNotDisconnected) {
    ProfileFile profile("[Corvane]\nErrorEnabled=On\n");
    SimulatorFolder folder;
    SimulatorControl sim(folder.libraryPath());
    sim.ScriptResult("INIT_connectToNonStandardServer", -7);
    tools::ConnectionOptions options;
    options.ppdPath = folder.ppdPath();
#if defined(_WIN32)
    // The connect's own box, which blocks until pressed.
    ErrorBoxWatcher connectBox("fnINIT_connectToNonStandardServer");
#endif
    ErrorBoxWatcher disconnectBox("fnINIT_disconnectFromServer");
    int32_t result = 0;
    try {
        tools::Connection connection(options);
    } catch (const tools::QueryFailure& failure) {
        result = failure.result();
    }
    EXPECT_EQ(disconnectBox.Finish(), "");
#if defined(_WIN32)
    EXPECT_EQ(connectBox.Finish(), "CORVANE_RESULT_HOST_NOT_FOUND");
#endif
    EXPECT_EQ(result, QUERY_RESULT_HOST_NOT_FOUND);
}

TEST(OneBoxPerFailure, ConnectedContextIsDisconnected) {
    SimulatorFolder folder;
    SimulatorControl sim(folder.libraryPath());
    // The disconnect's failure shows that it was called.
    sim.ScriptResult("INIT_disconnectFromServer", -12);
    ProfileFile profile("[Corvane]\nErrorEnabled=On\n");
    tools::ConnectionOptions options;
    options.ppdPath = folder.ppdPath();
    ErrorBoxWatcher disconnectBox("fnINIT_disconnectFromServer");
    { tools::Connection connection(options); }
    EXPECT_EQ(disconnectBox.Finish(), "CORVANE_RESULT_INVALID_HANDLE");
}

}  // namespace
}  // namespace vezavodi::test
