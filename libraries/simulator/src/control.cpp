// The control interface tests use to script the simulator and read its calls.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "corvanesim/corvane_sim.h"
#include "src/library_state.h"
#include "src/model_file.h"
#include "src/shaped_lists.h"
#include "src/startup.h"

using namespace corvanesim;

extern "C" int32_t CORVANE_SIM_CALL SimControl_Reset(void) {
    const ChangingPrinters changing;
    State& state = GetState();
    state.model = BuiltInModel();
    state.attributeOverrides.clear();
    state.deviceNameOverride.reset();
    state.recorder.Reset();
    kit::HandedOut().ForgetFreeErrors();
    ForgetShapedLists();
    return 0;
}

extern "C" int32_t CORVANE_SIM_CALL SimControl_ScriptResult(const char* entryPoint, const char* match,
                                                            int32_t result, int32_t times) {
    if (entryPoint == nullptr || times == 0) return -1;
    GetState().recorder.AddScript(
        {entryPoint, match ? std::optional<std::string>(match) : std::nullopt, result, times});
    return 0;
}

extern "C" int32_t CORVANE_SIM_CALL SimControl_SetAttribute(const char* key, int32_t count, int32_t stored,
                                                            const char* const* values, const int32_t* flags) {
    if (key == nullptr || stored < 0) return -1;
    AttributeValues attribute;
    attribute.nullValueArray = values == nullptr;
    attribute.nullFlagArray = flags == nullptr;
    attribute.reportedCount = count;
    for (int32_t i = 0; i < stored; ++i) {
        const char* value = values ? values[i] : nullptr;
        attribute.values.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        attribute.flags.push_back(flags ? flags[i] : 0);
    }
    const ChangingPrinters changing;
    GetState().attributeOverrides[key] = std::move(attribute);
    return 0;
}

extern "C" int32_t CORVANE_SIM_CALL SimControl_RemoveAttribute(const char* key) {
    if (key == nullptr) return -1;
    const ChangingPrinters changing;
    State& state = GetState();
    state.attributeOverrides.erase(key);
    for (auto& server : state.model.servers) server.printer.attributes.erase(key);
    return 0;
}

extern "C" int32_t CORVANE_SIM_CALL SimControl_SetDeviceNames(int32_t count, const char* const* names) {
    if (count < 0 || (count > 0 && names == nullptr)) return -1;
    std::vector<std::string> list;
    for (int32_t i = 0; i < count; ++i) list.emplace_back(names[i] ? names[i] : "");
    const ChangingPrinters changing;
    GetState().deviceNameOverride = std::move(list);
    return 0;
}

extern "C" int32_t CORVANE_SIM_CALL SimControl_CallCount(void) {
    return static_cast<int32_t>(GetState().recorder.CallCount());
}

extern "C" int32_t CORVANE_SIM_CALL SimControl_GetCall(int32_t index, char* buffer, int32_t size) {
    if (index < 0 || buffer == nullptr || size <= 0) return -1;
    const auto call = GetState().recorder.Call(static_cast<std::size_t>(index));
    if (!call) return -1;
    const std::size_t length = std::min(call->size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, call->data(), length);
    buffer[length] = '\0';
    return 0;
}

extern "C" int32_t CORVANE_SIM_CALL SimControl_ClearCalls(void) {
    GetState().recorder.ClearCalls();
    return 0;
}

extern "C" int32_t CORVANE_SIM_CALL SimControl_LiveAllocations(void) {
    return static_cast<int32_t>(kit::HandedOut().LiveCount());
}

extern "C" int32_t CORVANE_SIM_CALL SimControl_FreeErrors(void) {
    return kit::HandedOut().FreeErrors();
}

extern "C" int32_t CORVANE_SIM_CALL SimControl_ScriptOutput(const char* entryPoint, const char* match,
                                                            const char* text, int32_t length, int32_t times) {
    if (entryPoint == nullptr || times == 0) return -1;
    GetState().recorder.AddOutput({entryPoint, match ? std::optional<std::string>(match) : std::nullopt,
                                   text ? std::optional<std::string>(text) : std::nullopt, length, times});
    return 0;
}

extern "C" int32_t CORVANE_SIM_CALL SimControl_SetJobTemplates(int32_t count, const char* const* names,
                                                               const uint64_t* modifiedTimes) {
    if (count < 0 || (count > 0 && (names == nullptr || modifiedTimes == nullptr))) return -1;
    std::vector<JobTemplateEntry> templates;
    for (int32_t i = 0; i < count; ++i) templates.push_back({names[i] ? names[i] : "", modifiedTimes[i]});
    const ChangingPrinters changing;
    for (auto& server : GetState().model.servers) server.printer.jobTemplates = templates;
    return 0;
}

extern "C" int32_t CORVANE_SIM_CALL SimControl_LoadModel(const char* path) {
    if (path == nullptr) return -1;
    try {
        ModelFileResult loaded = LoadPrinterModelFile(path);
        if (!loaded.server) {
            std::fprintf(stderr, "corvanesim: %s\n", loaded.error.c_str());
            return -2;
        }
        const ChangingPrinters changing;
        State& state = GetState();
        Model model;
        model.servers.push_back(std::move(*loaded.server));
        std::vector<std::string> warnings;
        ApplySavedSelections(model, state.stateFolder, warnings);
        for (const auto& warning : warnings) std::fprintf(stderr, "corvanesim: %s\n", warning.c_str());
        state.model = std::move(model);
        return 0;
    } catch (const std::exception&) {
        return -2;
    }
}

extern "C" int32_t CORVANE_SIM_CALL SimControl_SetStateFolder(const char* path) {
    try {
        const ChangingPrinters changing;
        GetState().stateFolder = path ? path : DefaultStateFolder();
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

extern "C" int32_t CORVANE_SIM_CALL SimControl_SetCallRecording(int32_t on) {
    GetState().recorder.SetRecording(on != 0);
    return 0;
}

extern "C" int32_t CORVANE_SIM_CALL SimControl_ShapeDeviceList(int32_t count, int32_t stored,
                                                               const char* const* names) {
    if (stored < 0 || (names == nullptr && stored > 0)) return -1;
    ShapedList list;
    list.nullArray = names == nullptr;
    list.reportedCount = count;
    for (int32_t i = 0; i < stored; ++i) {
        list.entries.push_back(names[i] ? std::optional<std::string>(names[i]) : std::nullopt);
    }
    const ChangingPrinters changing;
    ShapedDeviceList() = std::move(list);
    return 0;
}

extern "C" int32_t CORVANE_SIM_CALL SimControl_ShapeJobTemplates(int32_t count, int32_t stored,
                                                                 const char* const* names,
                                                                 const uint32_t* modifiedTimes) {
    if (stored < 0 || (names == nullptr && stored > 0)) return -1;
    ShapedTemplates shape;
    shape.nullArray = names == nullptr;
    shape.reportedCount = count;
    for (int32_t i = 0; i < stored; ++i) {
        JobTemplate record{};
        const char* name = names[i] ? names[i] : "";
        // A name of 64 characters or more fills the field without a terminator.
        std::memcpy(record.Name, name, std::min(std::strlen(name), sizeof record.Name));
        const uint32_t time = modifiedTimes ? modifiedTimes[i] : 0;
        for (int byte = 0; byte < 4; ++byte)
            record.ModifiedTime[byte] = static_cast<unsigned char>(time >> (8 * byte));
        shape.records.push_back(record);
    }
    const ChangingPrinters changing;
    ShapedJobTemplates() = std::move(shape);
    return 0;
}
