#include "bench_world.h"

#include <cstdio>

#include "corvanesim/corvane_sim_control.h"

namespace vezavodi::bench {
namespace {

std::unique_ptr<BenchWorld> g_world;

// The page-size file the tray query reads: the sample printer's media names.
constexpr const char* kQueryPageSizes = "[PageSize]\r\nA4 Plain=A4 210x297\r\nLetter Plain=Letter\r\n";

bool Expect(int32_t result, const char* what) {
    if (result == QUERY_RESULT_OK) return true;
    std::fprintf(stderr, "%s failed: 0x%08x\n", what, static_cast<unsigned>(result));
    return false;
}

// The handle is a field of the world, so TearDownWorld can still find a context that was
// initialized but failed to connect.
bool OpenContext(const std::string& ppdPath, VEZAVODI_HANDLE& handle) {
    return Expect(VezAvodi_Initialize(&handle, ppdPath.c_str()), "VezAvodi_Initialize") &&
           Expect(VezAvodi_Connect(&handle, "localhost", nullptr), "VezAvodi_Connect");
}

// The simulator records every call as text by default; a benchmark would
// measure that recorder (and grow its log without bound), so it is off.
bool StopCallRecording(void* simulator) {
    corvanesim::ControlFunctions control;
    const char* missing = "";
    if (!corvanesim::BindControlFunctions(simulator, control, &missing)) {
        std::fprintf(stderr, "the simulator lacks %s\n", missing);
        return false;
    }
    return Expect(control.SetCallRecording(0), "SimControl_SetCallRecording");
}

bool SetUpContexts(BenchWorld& world) {
    return OpenContext(world.queryPpdPath, world.attribute) &&
           Expect(Attribute_OpenSession(&world.attribute, nullptr, nullptr), "Attribute_OpenSession") &&
           OpenContext(world.queryPpdPath, world.color) &&
           Expect(Color_OpenSession(&world.color, nullptr, nullptr, nullptr, 0, nullptr, nullptr),
                  "Color_OpenSession") &&
           OpenContext(world.pageSizePpdPath, world.pageSizes) &&
           Expect(Attribute_OpenSession(&world.pageSizes, nullptr, nullptr), "Attribute_OpenSession");
}

// Needs queryPpdPath to end in a three-letter extension: VZBENCH.PPD becomes VZBENCH.RPC.
bool SetUpDirect(BenchWorld& world) {
    // The same file VEZAVODI bound: the same module, the same simulator state.
    world.direct =
        std::make_unique<DirectLibrary>(world.queryPpdPath.substr(0, world.queryPpdPath.size() - 3) + "RPC");
    if (!world.direct->bound()) {
        std::fprintf(stderr, "cannot bind the simulator directly\n");
        return false;
    }
    const corvane::EntryPointTable& library = world.direct->entryPoints();
    // Recording stops before the direct sessions open. As the module is shared with the contexts
    // on VZBENCH, this one switch covers their calls too.
    return StopCallRecording(world.direct->module()) && OpenDirectSessions(library, world.sessions) &&
           Expect(library.RQMM_getJobTemplates(&world.sessions.server, &world.directTemplates,
                                               &world.directTemplateCount, nullptr),
                  "RQMM_getJobTemplates");
}

}  // namespace

bool SetUpWorld() {
    // Constructing the world constructs its BenchFiles, which sets VEZAVODI_ROOT before
    // SetUpContexts calls into VEZAVODI.
    g_world = std::make_unique<BenchWorld>();
    BenchWorld& world = *g_world;
    world.queryPpdPath = world.files.AddSimulatorCopy(kQueryBase);
    world.lifecyclePpdPath = world.files.AddSimulatorCopy(kLifecycleBase);
    world.pageSizePpdPath = world.files.AddSimulatorCopy(kPageSizeBase);
    world.files.WritePageSizeFile(kQueryBase, kQueryPageSizes);
    int32_t listed = 0;
    return SetUpContexts(world) && SetUpDirect(world) &&
           Expect(JobTPlate_QueryTemplateNames(&world.attribute, &listed), "JobTPlate_QueryTemplateNames");
}

void TearDownWorld() {
    if (!g_world) return;
    BenchWorld& world = *g_world;
    // After a failed set-up the direct library may be absent or unbound; there are then no
    // sessions to close.
    if (world.direct && world.direct->bound())
        CloseDirectSessions(world.direct->entryPoints(), world.sessions);
    for (VEZAVODI_HANDLE* handle : {&world.attribute, &world.color, &world.pageSizes}) {
        if (*handle == nullptr) continue;
        VezAvodi_Disconnect(handle);
        VezAvodi_Terminate(handle);
    }
    // The files member is declared first in BenchWorld and so destroyed last, after the
    // DirectLibrary loaded from its folder.
    g_world.reset();
}

// May be called only between SetUpWorld and TearDownWorld, while g_world holds an object.
BenchWorld& World() {
    return *g_world;
}

}  // namespace vezavodi::bench
