// The binder of the simulator's control functions (simulator/control): all of
// them bound from a simulator library, none from a library without them.
#include <gtest/gtest.h>

#include <string>

#include "corvanesim/corvane_sim_control.h"
#include "loaded_module.h"
#include "test_files.h"

namespace vezavodi::test {
namespace {

std::string Built(const std::string& name) {
    return ExecutableFolder() + Separator() + name;
}

#define COUNT_ONE(name) +1
constexpr int kControlFunctions = 0 CORVANESIM_FOR_EACH_CONTROL_FUNCTION(COUNT_ONE);
#undef COUNT_ONE

int UnboundCount(const corvanesim::ControlFunctions& functions) {
    int unbound = 0;
#define COUNT_UNBOUND(name) unbound += functions.name == nullptr ? 1 : 0;
    CORVANESIM_FOR_EACH_CONTROL_FUNCTION(COUNT_UNBOUND)
#undef COUNT_UNBOUND
    return unbound;
}

TEST(ControlBinder, BindsEveryControlFunctionOfTheSimulator) {
    LoadedModule simulator(Built(SimulatorLibraryName()));
    ASSERT_NE(simulator.module(), nullptr);
    corvanesim::ControlFunctions control;
    const char* missing = nullptr;
    ASSERT_TRUE(corvanesim::BindControlFunctions(simulator.module(), control, &missing)) << missing;
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(UnboundCount(control), 0);
    EXPECT_EQ(control.Reset(), 0);
    EXPECT_EQ(control.ClearCalls(), 0);
    EXPECT_EQ(control.CallCount(), 0);
}

// The IPP bridge answers the 37 entry points but has no control functions.
TEST(ControlBinder, BindsNothingFromALibraryWithoutThem) {
    LoadedModule simulator(Built(SimulatorLibraryName()));
    LoadedModule bridge(Built(IPPBRIDGE_LIBRARY_NAME));
    ASSERT_NE(simulator.module(), nullptr);
    ASSERT_NE(bridge.module(), nullptr);
    corvanesim::ControlFunctions control;
    ASSERT_TRUE(corvanesim::BindControlFunctions(simulator.module(), control));

    const char* missing = nullptr;
    EXPECT_FALSE(corvanesim::BindControlFunctions(bridge.module(), control, &missing));
    ASSERT_NE(missing, nullptr);
    EXPECT_STREQ(missing, "SimControl_Reset");
    EXPECT_EQ(UnboundCount(control), kControlFunctions) << "what was bound before is not left behind";
}

TEST(ControlBinder, BindsNothingWithoutAModule) {
    corvanesim::ControlFunctions control;
    const char* missing = nullptr;
    EXPECT_FALSE(corvanesim::BindControlFunctions(nullptr, control, &missing));
    EXPECT_NE(missing, nullptr);
    EXPECT_EQ(UnboundCount(control), kControlFunctions);
}

}  // namespace
}  // namespace vezavodi::test
