// The binder of the simulator's control functions (simulator/control): all of
// them bound from a simulator library, none from a library without them.
#include <gtest/gtest.h>

#include <string>

#include "corvane_sim_control.h"
#include "test_files.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vezavodi::test {
namespace {

// A built library of ExecutableFolder(), loaded for one test.
class LoadedLibrary {
public:
    // A constructor returns no value, so ASSERT cannot be used here. A failed load is recorded as
    // a failure but the test runs on, which is why the tests check module() themselves.
    explicit LoadedLibrary(const std::string& name) {
        const std::string path = ExecutableFolder() + Separator() + name;
#if defined(_WIN32)
        module_ = LoadLibraryA(path.c_str());
#else
        module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
        EXPECT_NE(module_, nullptr) << "cannot load " << path;
    }
    ~LoadedLibrary() {
        // After a failed load there is no handle to give back.
        if (module_ == nullptr) return;
#if defined(_WIN32)
        FreeLibrary(static_cast<HMODULE>(module_));
#else
        dlclose(module_);
#endif
    }
    // A copy would hold the same handle and release it a second time.
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    void* module() const {
        return module_;
    }

private:
    void* module_ = nullptr;
};

// The list macro applies this to each name in turn, so a list of three names would expand to 0 +1
// +1 +1, which is 3.
#define COUNT_ONE(name) +1
constexpr int kControlFunctions = 0 CORVANESIM_FOR_EACH_CONTROL_FUNCTION(COUNT_ONE);
#undef COUNT_ONE

int UnboundCount(const corvanesim::ControlFunctions& functions) {
    int unbound = 0;
// Driven by the same list as kControlFunctions, so a function added to the list enters both counts
// without a change here.
#define COUNT_UNBOUND(name) unbound += functions.name == nullptr ? 1 : 0;
    CORVANESIM_FOR_EACH_CONTROL_FUNCTION(COUNT_UNBOUND)
#undef COUNT_UNBOUND
    return unbound;
}

TEST(ControlBinder, BindsEveryControlFunctionOfTheSimulator) {
    // Declared before the function pointers are used, so that the library stays loaded while they
    // are called below.
    LoadedLibrary simulator(SimulatorLibraryName());
    ASSERT_NE(simulator.module(), nullptr);
    corvanesim::ControlFunctions control;
    const char* missing = nullptr;
    ASSERT_TRUE(corvanesim::BindControlFunctions(simulator.module(), control, &missing)) << missing;
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(UnboundCount(control), 0);
    // Calling through the pointers shows that they lead to working functions, which a check
    // against null alone would not.
    EXPECT_EQ(control.Reset(), 0);
    EXPECT_EQ(control.ClearCalls(), 0);
    EXPECT_EQ(control.CallCount(), 0);
}

// The IPP bridge answers the 37 entry points but has no control functions.
TEST(ControlBinder, BindsNothingFromALibraryWithoutThem) {
    LoadedLibrary simulator(SimulatorLibraryName());
    LoadedLibrary bridge(IPPBRIDGE_LIBRARY_NAME);
    ASSERT_NE(simulator.module(), nullptr);
    ASSERT_NE(bridge.module(), nullptr);
    corvanesim::ControlFunctions control;
    // Fills the struct first. Otherwise the pointers might be null from the start, and the count
    // at the end would not show that a failed bind clears them.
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
    // A null module has to fail in the same way as a library without the functions: false, a name
    // in missing, and every pointer null.
    EXPECT_FALSE(corvanesim::BindControlFunctions(nullptr, control, &missing));
    EXPECT_NE(missing, nullptr);
    EXPECT_EQ(UnboundCount(control), kControlFunctions);
}

}  // namespace
}  // namespace vezavodi::test
