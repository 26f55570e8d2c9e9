// Random sequences of exports on one context, against the simulated controller
// answering with fuzzed results and outputs (scripted failures, device lists,
// attribute values). After every export: the result is one the rules allow,
// nothing was released twice or never handed out, and nothing the library
// handed out is still held; the context's strings stay terminated.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "checking_platform.h"
#include "fuzz_check.h"
#include "query_context.h"
#include "result_codes.h"
#include "simulator_copy.h"
#include "vezavodi.h"

using vezavodi::fuzz::Require;
using namespace vezavodi;

namespace {

constexpr std::size_t kLongText = 4096;

// Entry points the exports call, any of which may be made to fail.
constexpr std::array kCalledEntryPoints = {
    "INIT_connectToNonStandardServer", "INIT_disconnectFromServer", "DEV_getPrettyDeviceNameList",
    "ATTR_openSession", "ATTR_closeSession", "ATTR_getAttributeValues", "LOCL_openSession",
    "LOCL_closeSession", "LOCL_getString", "CLDF_openSession", "CLDF_closeSession",
    "CLDF_saveSettings", "CLDF_getCurrentKey", "CLDF_setCurrentKey", "CLDF_setNextKey",
    "CLDF_getNextValue", "CLDF_setCurrentKey_getDefaultValue", "CLDF_setCurrentKey_setDefaultValue",
    "RQMM_getJobTemplates", "RQMM_getJobTemplateItem",
};

// How an export reports a failure of the library.
enum class Reporting {
    Mapped,          // through MapResult kind 1: no code with a row comes back raw
    MappedColor,     // kinds 1 and 2: no code with a row in either table comes back raw
    Unchanged,       // the library's code as it is
    NeverFails,      // 0, or QUERY_RESULT_BAD_PARAM for a bad argument
};

class Driver {
public:
    Driver(FuzzedDataProvider& data, fuzz::SimulatorCopy& sim) : data_(data), sim_(sim) {}

    FuzzedDataProvider& data() { return data_; }
    fuzz::SimulatorCopy& sim() { return sim_; }
    VEZAVODI_HANDLE* handle() { return &handle_; }

    bool Initialize() {
        const int32_t result = VezAvodi_Initialize(&handle_, sim_.ppdPath().c_str());
        Require(result == QUERY_RESULT_OK, "the simulator copy does not bind");
        return true;
    }

    void Terminate() {
        Require(VezAvodi_Terminate(&handle_) == QUERY_RESULT_OK, "terminate failed");
        CheckLibraryMemory();
    }

    // Checks one export's result and what it left behind.
    void Check(int32_t result, Reporting reporting) {
        switch (reporting) {
            case Reporting::MappedColor:
                Require(!FindResultRow(2, result), "a color-defaults code came back unmapped");
                [[fallthrough]];
            case Reporting::Mapped:
                Require(result == 0 || !FindResultRow(1, result), "a library code came back unmapped");
                break;
            case Reporting::Unchanged: break;
            case Reporting::NeverFails:
                Require(result == 0 || result == QUERY_RESULT_BAD_PARAM, "a failure was reported");
                break;
        }
        CheckLibraryMemory();
        const QueryContext& context = *ContextFrom(&handle_);
        for (const char* text : {context.ppdName, context.serverAddress, context.deviceName}) {
            Require(strnlen(text, kContextStringSize) < kContextStringSize, "context string overrun");
        }
    }

    // A text of any kind an export or the library might be given.
    std::string Text() {
        switch (data_.ConsumeIntegralInRange(0, 3)) {
            case 0: return std::string(data_.ConsumeIntegralInRange<std::size_t>(0, kLongText), 't');
            case 1: return "%s%n%d";
            default: return data_.ConsumeRandomLengthString(300);
        }
    }

    // A result for a failing library call: a row of either table, or anything.
    int32_t FailureCode() {
        switch (data_.ConsumeIntegralInRange(0, 3)) {
            case 0: return data_.PickValueInArray(kLibraryResults).code;
            case 1: return data_.PickValueInArray(kColorDefaultsResults).code;
            case 2: return data_.ConsumeIntegralInRange(-120, 20);
            default: return data_.ConsumeIntegral<int32_t>();
        }
    }

private:
    void CheckLibraryMemory() {
        Require(sim_.FreeErrors() == 0, "memory released twice, or memory never handed out");
        Require(sim_.LiveAllocations() == 0, "memory the library handed out is still held");
    }

    FuzzedDataProvider& data_;
    fuzz::SimulatorCopy& sim_;
    VEZAVODI_HANDLE handle_ = nullptr;
};

// ---- What the simulator answers ---------------------------------------------

void ScriptFailure(Driver& d) {
    const char* entryPoint = d.data().PickValueInArray(kCalledEntryPoints);
    const int32_t code = d.FailureCode();
    if (code == 0) return;
    d.sim().ScriptResult(entryPoint, nullptr, code, d.data().ConsumeIntegralInRange(1, 3));
}

// Texts for a list the simulator serves; entries may be null.
class ServedTexts {
public:
    ServedTexts(Driver& d, int most) : texts_(d.data().ConsumeIntegralInRange(0, most)) {
        for (auto& text : texts_) {
            text = d.data().ConsumeBool() ? "ZID" : d.Text();
            pointers_.push_back(d.data().ConsumeBool() ? nullptr : text.c_str());
        }
    }
    int32_t size() const { return static_cast<int32_t>(pointers_.size()); }
    const char* const* data() const { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<const char*> pointers_;
};

// A reported count the library can stand by: from -1 up to what it holds (a
// library reporting more than it holds cannot be defended against).
int32_t HonestCount(Driver& d, int32_t held) { return d.data().ConsumeIntegralInRange(-1, held); }

void ServeDeviceNames(Driver& d) {
    const ServedTexts names(d, 4);
    d.sim().SetDeviceNames(names.size(), names.data());
}

// The device list is released by its count, so a list reporting fewer names
// than it hands out leaks the rest whatever the caller does: the count is
// either what the list holds or, for an empty list, 0 or -1.
void ServeDeviceList(Driver& d) {
    const ServedTexts names(d, 4);
    const bool nullList = d.data().ConsumeBool();
    const int32_t count = names.size() == 0 ? d.data().ConsumeIntegralInRange(-1, 0) : names.size();
    d.sim().ShapeDeviceList(nullList ? d.data().ConsumeIntegral<int32_t>() : count, nullList ? 0 : names.size(),
                            nullList ? nullptr : names.data());
}

void ServeJobTemplates(Driver& d) {
    const ServedTexts names(d, 4);
    std::vector<uint32_t> times;
    for (int32_t i = 0; i < names.size(); ++i) times.push_back(d.data().ConsumeIntegral<uint32_t>());
    const bool nullArray = d.data().ConsumeBool();
    d.sim().ShapeJobTemplates(nullArray ? d.data().ConsumeIntegral<int32_t>() : HonestCount(d, names.size()),
                            nullArray ? 0 : names.size(), nullArray ? nullptr : names.data(), times.data());
}

// ---- Exports ----------------------------------------------------------------

constexpr std::array kAddresses = {"localhost", "127.0.0.1", "printer.invalid"};

void Connect(Driver& d) {
    const std::string address = d.data().ConsumeBool() ? d.data().PickValueInArray(kAddresses) : d.Text();
    const std::string device = d.Text();
    const bool nullAddress = d.data().ConsumeIntegralInRange(0, 15) == 0;
    const bool nullDevice = d.data().ConsumeBool();
    d.Check(VezAvodi_Connect(d.handle(), nullAddress ? nullptr : address.c_str(),
                             nullDevice ? nullptr : device.c_str()),
            Reporting::Mapped);
}

void Disconnect(Driver& d) { d.Check(VezAvodi_Disconnect(d.handle()), Reporting::Mapped); }

// A second context with a fuzzed PPD path inside the scratch folder (a path
// without a folder would send the loader through the system's search path on
// every run): a failure leaves no context behind.
void InitializeAnother(Driver& d) {
    const std::string path = d.sim().folder() + "/" + d.Text();
    VEZAVODI_HANDLE other = reinterpret_cast<VEZAVODI_HANDLE>(&d);
    const int32_t result = VezAvodi_Initialize(&other, path.c_str());
    Require(result == QUERY_RESULT_OK || result == QUERY_RESULT_LOAD_FAILED ||
                result == QUERY_RESULT_BAD_PARAM,
            "initialize gave an undocumented result");
    Require((result == QUERY_RESULT_OK) == (other != nullptr), "handle and result disagree");
    if (other != nullptr) VezAvodi_Terminate(&other);
}

using Step = void (*)(Driver&);
constexpr std::array<Step, 7> kSteps = {
    ScriptFailure, ServeDeviceNames, ServeDeviceList, ServeJobTemplates, Connect, Disconnect,
    InitializeAnother,
};

constexpr int kMostSteps = 64;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Services() = fuzz::CheckingServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static fuzz::SimulatorCopy sim;
    FuzzedDataProvider provider(data, size);
    sim.Reset();
    Driver driver(provider, sim);
    driver.Initialize();
    for (int step = 0; step < kMostSteps && provider.remaining_bytes() > 0; ++step) {
        provider.PickValueInArray(kSteps)(driver);
    }
    driver.Terminate();
    return 0;
}
