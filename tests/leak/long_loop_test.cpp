// 100,000 open/query/close cycles on one context of the built library. Neither
// the simulator's outstanding allocations nor the process heap may grow: what
// a cycle takes, it gives back. Run by scripts/leak-checks.sh, not by ctest.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "simulator_control.h"
#include "simulator_folder.h"
#include "vezavodi.h"

namespace vezavodi::test {
namespace {

constexpr int kWarmUpCycles = 1000;
constexpr int kCycles = 100000;
constexpr std::size_t kHeapSlack = 16 * 1024;  // allocator bookkeeping, not growth per cycle

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// Entry points a cycle makes fail now and then, so that failure paths are
// repeated as often as the others.
const std::vector<std::pair<const char*, int32_t>> kFailures = {
    {"INIT_disconnectFromServer", -12}, {"LOCL_getString", -33},          {"CLDF_getNextValue", 3},
    {"LOCL_openSession", -32},          {"RQMM_getJobTemplateItem", -15}, {"ATTR_getAttributeValues", -18},
    {"ATTR_openSession", -12},
};

class LongLoop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.loaded());
        ASSERT_EQ(VezAvodi_Initialize(&handle, folder.ppdPath().c_str()), QUERY_RESULT_OK);
    }
    void TearDown() override { VezAvodi_Terminate(&handle); }

    void Attributes() {
        int32_t count = 0, level = 0, capacity = 0, enabled = 0;
        const int32_t tray = 1;
        char name[VEZAVODI_NAME_SIZE], pageSize[VEZAVODI_PAGE_SIZE_SIZE], mediaType[VEZAVODI_NAME_SIZE],
            mediaName[VEZAVODI_NAME_SIZE], feature[VEZAVODI_FEATURE_SIZE];
        if (Attribute_OpenSession(&handle, nullptr, nullptr) != QUERY_RESULT_OK) return;
        Attribute_GetNumTrays(&handle, &count);
        Attribute_GetIndexedTrays(&handle, &tray, name, &level, &capacity, pageSize, mediaType, mediaName);
        Attribute_GetIndexedColors(&handle, &tray, name, &level, &capacity);
        Attribute_GetMFPOption(&handle, feature, 0);
        Misc_GetEMail_Notification(&handle, &enabled);
        Attribute_CloseSession(&handle);
    }

    void ColorDefaults() {
        char key[VEZAVODI_TEXT_SIZE], option[VEZAVODI_TEXT_SIZE], display[VEZAVODI_TEXT_SIZE];
        if (Color_OpenSession(&handle, nullptr, nullptr, nullptr, 0, nullptr, nullptr) != QUERY_RESULT_OK) return;
        Color_GetCurrentKey(&handle, key, display);
        Color_GetSelectedOption(&handle, "ColorMode", option, display);
        Color_GetNextOption(&handle, option, display);
        Color_SetNextKey(&handle);
        Color_CloseSession(&handle);
    }

    void JobTemplates() {
        int32_t count = 0, time = 0, length = 0;
        const int32_t first = 0;
        char name[VEZAVODI_TEMPLATE_NAME_SIZE], item[VEZAVODI_TEXT_SIZE];
        JobTPlate_QueryTemplateNames(&handle, &count);
        JobTPlate_GetTemplateNames(&handle, &first, name, &time);
        JobTPlate_GetTemplateItems(&handle, 0, item, &length);
    }

    // One open/query/close cycle; every tenth one has one library call fail.
    void Cycle(int number) {
        if (number % 10 == 0) {
            const auto& [entryPoint, code] = kFailures[(number / 10) % kFailures.size()];
            sim.ScriptResult(entryPoint, code);
        }
        ASSERT_EQ(VezAvodi_Connect(&handle, "localhost", nullptr), QUERY_RESULT_OK);
        Attributes();
        ColorDefaults();
        JobTemplates();
        VezAvodi_Disconnect(&handle);
        sim.ClearCalls();  // the simulator's own call log is not ours to count
    }

    void Run(int cycles, int first) {
        for (int i = 0; i < cycles && !HasFatalFailure(); ++i) Cycle(first + i);
    }

    SimulatorFolder folder{"LOOP"};
    SimulatorControl sim{folder.libraryPath()};
    VEZAVODI_HANDLE handle = nullptr;
};

TEST_F(LongLoop, OpenQueryCloseCyclesDoNotGrow) {
    Run(kWarmUpCycles, 0);
    const std::size_t heapBefore = HeapInUse();
    const int32_t liveBefore = sim.LiveAllocations();
    Run(kCycles, kWarmUpCycles);
    const std::size_t heapAfter = HeapInUse();
    std::printf("%d cycles: heap in use %zu -> %zu bytes, simulator allocations outstanding %d -> %d, "
                "bad releases %d\n",
                kCycles, heapBefore, heapAfter, liveBefore, sim.LiveAllocations(), sim.FreeErrors());
    EXPECT_EQ(liveBefore, 0);
    EXPECT_EQ(sim.LiveAllocations(), 0);
    EXPECT_EQ(sim.FreeErrors(), 0);
    EXPECT_LE(heapAfter, heapBefore + kHeapSlack) << "the heap grew over the cycles";
}

}  // namespace
}  // namespace vezavodi::test
