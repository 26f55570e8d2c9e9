// The built VEZAVODI library, bound to the simulator through the real loading
// path: beside a PPD file and at the fixed fallback location.
#include <gtest/gtest.h>

#include "debug_output_capture.h"
#include "documented_paths.h"
#include "error_box_watcher.h"
#include "simulator_control.h"
#include "simulator_folder.h"
#include "test_files.h"
#include "vezavodi.h"

namespace vezavodi::test {
namespace {

// Runs the whole life of a handle and then checks it from three sides: the calls the simulator
// recorded, the memory still allocated, and the debug lines, one for each entry point in call
// order.
TEST(EndToEnd, BindsTheLibraryBesideThePpdAndConnects) {
    DebugOutputCapture debug;
    SimulatorFolder folder("PRINTER");
    SimulatorControl sim(folder.libraryPath());
    VEZAVODI_HANDLE handle = nullptr;
    ASSERT_EQ(VezAvodi_Initialize(&handle, folder.ppdPath().c_str()), QUERY_RESULT_OK);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(VezAvodi_Connect(&handle, "localhost", nullptr), QUERY_RESULT_OK);
    EXPECT_EQ(VezAvodi_Disconnect(&handle), QUERY_RESULT_OK);
    EXPECT_EQ(VezAvodi_Terminate(&handle), QUERY_RESULT_OK);

    const auto calls = sim.Calls();
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ(calls.size(), 5u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the remaining arguments are left unchecked.
    EXPECT_EQ(calls[0].rfind("INIT_connectToNonStandardServer(\"localhost\"", 0), 0u);
    EXPECT_EQ(calls[1].rfind("DEV_getPrettyDeviceNameList(", 0), 0u);
    EXPECT_EQ(sim.LiveAllocations(), 0);
    EXPECT_EQ(debug.Lines(), (std::vector<std::string>{"VezAvodi_Initialize\n", "VezAvodi_Connect\n",
                                                       "VezAvodi_Disconnect\n", "VezAvodi_Terminate\n"}));
}

// Puts a copy of the simulator at the fixed fallback path for as long as the object lives.
// Removing it afterwards matters to other tests, which would otherwise bind it; the folders made
// for it stay.
class FallbackLibrary {
public:
    FallbackLibrary() {
        const std::string path = DocumentedFallbackLibraryPath();
        MakeFolders(path.substr(0, path.find_last_of("\\/")));
        CopyFileOrFail(ExecutableFolder() + Separator() + SimulatorLibraryName(), path);
    }
    ~FallbackLibrary() { RemoveFile(DocumentedFallbackLibraryPath()); }
};

TEST(EndToEnd, BindsTheFallbackWithoutPathOrWhenThePpdHasNoLibrary) {
    FallbackLibrary fallback;
    // The cast gives both list elements the type const char*; a bare nullptr beside a string
    // literal would leave the loop's list without a common type.
    for (const char* path : {static_cast<const char*>(nullptr), "C:\\nowhere\\ABC.PPD"}) {
        SimulatorControl sim(DocumentedFallbackLibraryPath());
        VEZAVODI_HANDLE handle = nullptr;
        ASSERT_EQ(VezAvodi_Initialize(&handle, path), QUERY_RESULT_OK);
        EXPECT_EQ(VezAvodi_Connect(&handle, "localhost", "Dev"), QUERY_RESULT_OK);
        EXPECT_EQ(sim.CallsOf("INIT_connectToNonStandardServer").size(), 1u) << "fallback not bound";
        EXPECT_EQ(VezAvodi_Terminate(&handle), QUERY_RESULT_OK);
        // Clears what this pass left in the simulator, so that the next one can again expect
        // exactly one recorded connect.
        sim.Reset();
        sim.ClearCalls();
    }
}

TEST(EndToEnd, NoLibraryAnywhereFailsToLoad) {
    // A copy left at the fallback path, for instance by an interrupted run, would be loaded and
    // hide the failure expected here.
    RemoveFile(DocumentedFallbackLibraryPath());
    VEZAVODI_HANDLE handle = nullptr;
    EXPECT_EQ(VezAvodi_Initialize(&handle, nullptr), QUERY_RESULT_LOAD_FAILED);
    EXPECT_EQ(handle, nullptr);
}

// A library that is found but incomplete gives a different result from one that is not found: bad
// parameter, not load failed. In both cases the handle stays null.
TEST(EndToEnd, LibraryLackingAttrGetEventsIsRefused) {
    SimulatorFolder folder("PARTIAL", IncompleteSimulatorLibraryName());
    VEZAVODI_HANDLE handle = nullptr;
    EXPECT_EQ(VezAvodi_Initialize(&handle, folder.ppdPath().c_str()), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(handle, nullptr);
}

TEST(EndToEnd, ErrorBoxShowsTheNameWithTheCallAsTitle) {
    ProfileFile profile("[Corvane]\nErrorEnabled=On\n");
    SimulatorFolder folder;
    SimulatorControl sim(folder.libraryPath());
    VEZAVODI_HANDLE handle = nullptr;
    ASSERT_EQ(VezAvodi_Initialize(&handle, folder.ppdPath().c_str()), QUERY_RESULT_OK);
    sim.ScriptResult("INIT_connectToNonStandardServer", -8);
    // The watcher is set up before the Connect that raises the box, and Finish then returns the
    // text it saw. The scripted -8 comes back from Connect as 0x90000008.
    ErrorBoxWatcher box("fnINIT_connectToNonStandardServer");
    EXPECT_EQ(VezAvodi_Connect(&handle, "localhost", nullptr), static_cast<int32_t>(0x90000008));
    EXPECT_EQ(box.Finish(), "CORVANE_RESULT_HOST_UNREACHABL");
#if defined(_WIN32)
    EXPECT_TRUE(box.hadErrorIcon());
#endif
    VezAvodi_Terminate(&handle);
}

}  // namespace
}  // namespace vezavodi::test
