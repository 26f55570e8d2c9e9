/*
 * Drives the simulator library through the control functions it exports. The constructor loads the
 * library and binds those functions into control_, through which the other methods go. They turn
 * C++ strings and vectors into the pointers, counts and flags of a C-style interface. Calls reads
 * the recorded calls back as text, and CallsOf filters that list by entry point.
 */
#include "simulator_control.h"

#include <gtest/gtest.h>

namespace vezavodi::test {

SimulatorControl::SimulatorControl(const std::string& libraryPath) : library_(libraryPath) {
    EXPECT_NE(library_.module(), nullptr) << "cannot load " << libraryPath;
    // EXPECT is used because ASSERT cannot return from a constructor. This explicit return keeps
    // the binding from running on a null module.
    if (library_.module() == nullptr) return;
    const char* missing = nullptr;
    bound_ = corvanesim::BindControlFunctions(library_.module(), control_, &missing);
    EXPECT_TRUE(bound_) << "simulator lacks " << missing;
}

void SimulatorControl::Reset() {
    control_.Reset();
}

void SimulatorControl::ScriptResult(const std::string& entryPoint, int32_t result, int32_t times) {
    // A null match is passed here, where ScriptResultFor names a text to match.
    control_.ScriptResult(entryPoint.c_str(), nullptr, result, times);
}

void SimulatorControl::ScriptResultFor(const std::string& entryPoint, const std::string& match,
                                       int32_t result, int32_t times) {
    control_.ScriptResult(entryPoint.c_str(), match.c_str(), result, times);
}

void SimulatorControl::SetAttribute(const std::string& key, int32_t count,
                                    const std::vector<const char*>* values,
                                    const std::vector<int32_t>* flags) {
    // The number of entries handed over is separate from count, so a test can make them disagree:
    // count 5 with two values passes 5 and 2. When both lists are given the size of values is
    // used, so flags should be as long. With neither, it is 0.
    const int32_t stored = static_cast<int32_t>(values ? values->size() : flags ? flags->size() : 0);
    control_.SetAttribute(key.c_str(), count, stored, values ? values->data() : nullptr,
                          flags ? flags->data() : nullptr);
}

void SimulatorControl::RemoveAttribute(const std::string& key) {
    control_.RemoveAttribute(key.c_str());
}

void SimulatorControl::SetDeviceNames(const std::vector<const char*>& names) {
    control_.SetDeviceNames(static_cast<int32_t>(names.size()), names.data());
}

void SimulatorControl::ScriptOutput(const std::string& entryPoint, const char* text, int32_t length,
                                    int32_t times, const char* match) {
    control_.ScriptOutput(entryPoint.c_str(), match, text, length, times);
}

void SimulatorControl::SetJobTemplates(const std::vector<JobTemplateEntry>& templates) {
    // The entries are split into two parallel arrays, where index i of both describes one
    // template. The arrays last only until this method returns.
    std::vector<const char*> names;
    std::vector<uint64_t> times;
    for (const auto& entry : templates) {
        names.push_back(entry.name);
        times.push_back(entry.modifiedTime);
    }
    control_.SetJobTemplates(static_cast<int32_t>(templates.size()), names.data(), times.data());
}

void SimulatorControl::ShapeDeviceList(int32_t count, const std::vector<const char*>* names) {
    // count goes through unchanged beside the real list size, so a test can claim more or fewer
    // devices than it names. A null list is passed as size 0 with a null pointer.
    control_.ShapeDeviceList(count, names ? static_cast<int32_t>(names->size()) : 0,
                             names ? names->data() : nullptr);
}

void SimulatorControl::ShapeJobTemplates(int32_t count, const std::vector<const char*>* names,
                                         const std::vector<uint32_t>* modifiedTimes) {
    // Only the size of names is passed, so modifiedTimes needs as many entries as names. Either
    // list may be null independently of the other.
    control_.ShapeJobTemplates(count, names ? static_cast<int32_t>(names->size()) : 0,
                               names ? names->data() : nullptr,
                               modifiedTimes ? modifiedTimes->data() : nullptr);
}

std::vector<std::string> SimulatorControl::Calls() const {
    const int32_t count = control_.CallCount();
    std::vector<std::string> calls;
    for (int32_t i = 0; i < count; ++i) {
        char line[1024];
        // An entry the simulator does not return with 0 is left out, so the result can be shorter
        // than CallCount. The text is read through a 1024-byte buffer.
        if (control_.GetCall(i, line, sizeof line) == 0) calls.emplace_back(line);
    }
    return calls;
}

std::vector<std::string> SimulatorControl::CallsOf(const std::string& entryPoint) const {
    std::vector<std::string> matching;
    for (const auto& call : Calls()) {
        // rfind from position 0 tests for a prefix only. The added parenthesis keeps longer names
        // out: "ATTR_get" does not match "ATTR_getAttributeValues(".
        if (call.rfind(entryPoint + "(", 0) == 0) matching.push_back(call);
    }
    return matching;
}

void SimulatorControl::ClearCalls() {
    control_.ClearCalls();
}

void SimulatorControl::SetCallRecording(bool on) {
    control_.SetCallRecording(on ? 1 : 0);
}

int32_t SimulatorControl::LiveAllocations() const {
    return control_.LiveAllocations();
}

int32_t SimulatorControl::FreeErrors() const {
    return control_.FreeErrors();
}

}  // namespace vezavodi::test
