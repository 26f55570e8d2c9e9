#include "simulator_control.h"

#include <gtest/gtest.h>

#include "corvane_sim.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vezavodi::test {
namespace {

template <typename Function>
Function As(void* symbol) {
    return reinterpret_cast<Function>(symbol);
}

}  // namespace

SimulatorControl::SimulatorControl(const std::string& libraryPath) {
#if defined(_WIN32)
    module_ = LoadLibraryA(libraryPath.c_str());
#else
    module_ = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
    EXPECT_NE(module_, nullptr) << "cannot load " << libraryPath;
}

SimulatorControl::~SimulatorControl() {
    if (module_ == nullptr) return;
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(module_));
#else
    dlclose(module_);
#endif
}

void* SimulatorControl::Resolve(const char* name) const {
#if defined(_WIN32)
    void* symbol = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module_), name));
#else
    void* symbol = dlsym(module_, name);
#endif
    if (symbol == nullptr) ADD_FAILURE() << "simulator lacks " << name;
    return symbol;
}

void SimulatorControl::Reset() { As<decltype(&SimControl_Reset)>(Resolve("SimControl_Reset"))(); }

void SimulatorControl::ScriptResult(const std::string& entryPoint, int32_t result, int32_t times) {
    As<decltype(&SimControl_ScriptResult)>(Resolve("SimControl_ScriptResult"))(entryPoint.c_str(), nullptr,
                                                                               result, times);
}

void SimulatorControl::ScriptResultFor(const std::string& entryPoint, const std::string& match,
                                       int32_t result, int32_t times) {
    As<decltype(&SimControl_ScriptResult)>(Resolve("SimControl_ScriptResult"))(
        entryPoint.c_str(), match.c_str(), result, times);
}

void SimulatorControl::SetAttribute(const std::string& key, int32_t count,
                                    const std::vector<const char*>* values,
                                    const std::vector<int32_t>* flags) {
    const int32_t stored = static_cast<int32_t>(values ? values->size() : flags ? flags->size() : 0);
    As<decltype(&SimControl_SetAttribute)>(Resolve("SimControl_SetAttribute"))(
        key.c_str(), count, stored, values ? values->data() : nullptr, flags ? flags->data() : nullptr);
}

void SimulatorControl::RemoveAttribute(const std::string& key) {
    As<decltype(&SimControl_RemoveAttribute)>(Resolve("SimControl_RemoveAttribute"))(key.c_str());
}

void SimulatorControl::SetDeviceNames(const std::vector<const char*>& names) {
    As<decltype(&SimControl_SetDeviceNames)>(Resolve("SimControl_SetDeviceNames"))(
        static_cast<int32_t>(names.size()), names.data());
}

void SimulatorControl::ScriptOutput(const std::string& entryPoint, const char* text, int32_t length,
                                    int32_t times, const char* match) {
    As<decltype(&SimControl_ScriptOutput)>(Resolve("SimControl_ScriptOutput"))(entryPoint.c_str(), match,
                                                                               text, length, times);
}

void SimulatorControl::SetJobTemplates(const std::vector<JobTemplateEntry>& templates) {
    std::vector<const char*> names;
    std::vector<uint64_t> times;
    for (const auto& entry : templates) {
        names.push_back(entry.name);
        times.push_back(entry.modifiedTime);
    }
    As<decltype(&SimControl_SetJobTemplates)>(Resolve("SimControl_SetJobTemplates"))(
        static_cast<int32_t>(templates.size()), names.data(), times.data());
}

void SimulatorControl::ShapeDeviceList(int32_t count, const std::vector<const char*>* names) {
    As<decltype(&SimControl_ShapeDeviceList)>(Resolve("SimControl_ShapeDeviceList"))(
        count, names ? static_cast<int32_t>(names->size()) : 0, names ? names->data() : nullptr);
}

void SimulatorControl::ShapeJobTemplates(int32_t count, const std::vector<const char*>* names,
                                       const std::vector<uint32_t>* modifiedTimes) {
    As<decltype(&SimControl_ShapeJobTemplates)>(Resolve("SimControl_ShapeJobTemplates"))(
        count, names ? static_cast<int32_t>(names->size()) : 0, names ? names->data() : nullptr,
        modifiedTimes ? modifiedTimes->data() : nullptr);
}

std::vector<std::string> SimulatorControl::Calls() const {
    const auto count = As<decltype(&SimControl_CallCount)>(Resolve("SimControl_CallCount"))();
    const auto get = As<decltype(&SimControl_GetCall)>(Resolve("SimControl_GetCall"));
    std::vector<std::string> calls;
    for (int32_t i = 0; i < count; ++i) {
        char line[1024];
        if (get(i, line, sizeof line) == 0) calls.emplace_back(line);
    }
    return calls;
}

std::vector<std::string> SimulatorControl::CallsOf(const std::string& entryPoint) const {
    std::vector<std::string> matching;
    for (const auto& call : Calls()) {
        if (call.rfind(entryPoint + "(", 0) == 0) matching.push_back(call);
    }
    return matching;
}

void SimulatorControl::ClearCalls() {
    As<decltype(&SimControl_ClearCalls)>(Resolve("SimControl_ClearCalls"))();
}

void SimulatorControl::SetCallRecording(bool on) {
    As<decltype(&SimControl_SetCallRecording)>(Resolve("SimControl_SetCallRecording"))(on ? 1 : 0);
}

int32_t SimulatorControl::LiveAllocations() const {
    return As<decltype(&SimControl_LiveAllocations)>(Resolve("SimControl_LiveAllocations"))();
}

int32_t SimulatorControl::FreeErrors() const {
    return As<decltype(&SimControl_FreeErrors)>(Resolve("SimControl_FreeErrors"))();
}

}  // namespace vezavodi::test
