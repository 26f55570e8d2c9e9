// Random sequences of exports on one context, against the simulated controller
// answering with fuzzed results and outputs (scripted failures, device lists,
// attribute values). After every export: the result is one the rules allow,
// nothing was released twice or never handed out, and nothing the library
// handed out is still held; the context's strings stay terminated.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "checking_platform.h"
#include "core/query_context.h"
#include "core/result_mapping.h"
#include "fuzz_check.h"
#include "simulator_copy.h"
#include "vezavodi.h"

using vezavodi::fuzz::Require;
using namespace vezavodi;

namespace {

constexpr std::size_t kLongText = 4096;

// Entry points the exports call, any of which may be made to fail.
constexpr std::array kCalledEntryPoints = {
    "INIT_connectToNonStandardServer",
    "INIT_disconnectFromServer",
    "DEV_getPrettyDeviceNameList",
    "ATTR_openSession",
    "ATTR_closeSession",
    "ATTR_getAttributeValues",
    "LOCL_openSession",
    "LOCL_closeSession",
    "LOCL_getString",
    "CLDF_openSession",
    "CLDF_closeSession",
    "CLDF_saveSettings",
    "CLDF_getCurrentKey",
    "CLDF_setCurrentKey",
    "CLDF_setNextKey",
    "CLDF_getNextValue",
    "CLDF_setCurrentKey_getDefaultValue",
    "CLDF_setCurrentKey_setDefaultValue",
    "RQMM_getJobTemplates",
    "RQMM_getJobTemplateItem",
};

// How an export reports a failure of the library.
enum class Reporting {
    Mapped,        // through MapResult kind 1: no code with a row comes back raw
    MappedByCall,  // kind 2 for CLDF_* calls, kind 1 for the others: a code of either
                   // table may come back raw from a call of the other kind
    Unchanged,     // the library's code as it is
    NeverFails,    // 0, or QUERY_RESULT_BAD_PARAM for a bad argument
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
            case Reporting::Mapped:
                Require(result == 0 || !FindResultRow(1, result), "a library code came back unmapped");
                break;
            case Reporting::MappedByCall:
            case Reporting::Unchanged:
                break;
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
            case 0:
                return std::string(data_.ConsumeIntegralInRange<std::size_t>(0, kLongText), 't');
            case 1:
                return "%s%n%d";
            default:
                return data_.ConsumeRandomLengthString(300);
        }
    }

    // A result for a failing library call: a row of either table, or anything.
    int32_t FailureCode() {
        switch (data_.ConsumeIntegralInRange(0, 3)) {
            case 0:
                return data_.PickValueInArray(kLibraryResults).code;
            case 1:
                return data_.PickValueInArray(kColorDefaultsResults).code;
            case 2:
                return data_.ConsumeIntegralInRange(-120, 20);
            default:
                return data_.ConsumeIntegral<int32_t>();
        }
    }

private:
    void CheckLibraryMemory() {
        Require(sim_.control().FreeErrors() == 0, "memory released twice, or memory never handed out");
        Require(sim_.control().LiveAllocations() == 0, "memory the library handed out is still held");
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
    d.sim().control().ScriptResult(entryPoint, nullptr, code, d.data().ConsumeIntegralInRange(1, 3));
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
int32_t HonestCount(Driver& d, int32_t held) {
    return d.data().ConsumeIntegralInRange(-1, held);
}

void ServeDeviceNames(Driver& d) {
    const ServedTexts names(d, 4);
    d.sim().control().SetDeviceNames(names.size(), names.data());
}

// The device list is released by its count, so a list reporting fewer names
// than it hands out leaks the rest whatever the caller does: the count is
// either what the list holds or, for an empty list, 0 or -1.
void ServeDeviceList(Driver& d) {
    const ServedTexts names(d, 4);
    const bool nullList = d.data().ConsumeBool();
    const int32_t count = names.size() == 0 ? d.data().ConsumeIntegralInRange(-1, 0) : names.size();
    d.sim().control().ShapeDeviceList(nullList ? d.data().ConsumeIntegral<int32_t>() : count,
                                      nullList ? 0 : names.size(), nullList ? nullptr : names.data());
}

void ServeJobTemplates(Driver& d) {
    const ServedTexts names(d, 4);
    std::vector<uint32_t> times;
    for (int32_t i = 0; i < names.size(); ++i) times.push_back(d.data().ConsumeIntegral<uint32_t>());
    const bool nullArray = d.data().ConsumeBool();
    d.sim().control().ShapeJobTemplates(
        nullArray ? d.data().ConsumeIntegral<int32_t>() : HonestCount(d, names.size()),
        nullArray ? 0 : names.size(), nullArray ? nullptr : names.data(), times.data());
}

// Strings the library hands out, for the entry points that hand out one: any
// text or null; for template items also the reported length, which the
// caller's buffer (kItemBufferSize) must hold.
constexpr int32_t kItemBufferSize = 8192;
constexpr std::array kStringEntryPoints = {
    "LOCL_getString",     "CLDF_getNextValue",       "CLDF_setCurrentKey_getDefaultValue",
    "CLDF_getCurrentKey", "RQMM_getJobTemplateItem", "RQMM_getJobTemplates",
};

void ScriptOutput(Driver& d) {
    const char* entryPoint = d.data().PickValueInArray(kStringEntryPoints);
    const std::string text = d.Text();
    const bool nullText = d.data().ConsumeBool();
    const bool templates = std::strcmp(entryPoint, "RQMM_getJobTemplates") == 0;
    const int32_t length = templates ? d.data().ConsumeIntegral<int32_t>()
                                     : d.data().ConsumeIntegralInRange<int32_t>(-1, kItemBufferSize);
    d.sim().control().ScriptOutput(entryPoint, nullptr, nullText ? nullptr : text.c_str(), length,
                                   d.data().ConsumeIntegralInRange(1, 3));
}

// Keys the attribute exports ask for (trays and colorants 1 and 2).
constexpr std::array kAttributeKeys = {
    "vidInputNumOfTrays",
    "vidMarkerColorantNumOfColorants",
    "vidPrinterFeatureSorter",
    "vidPrinterFeatureDuplex",
    "vidFinisherType",
    "vidFinisherOptions",
    "vidInput1Name",
    "vidInput1CurrentLevel",
    "vidInput1MaxCapacity",
    "vidMedia1Name",
    "vidInput1MediaName",
    "vidInput1MediaType",
    "vidInput2Name",
    "vidMedia2Name",
    "vidMarkerColorant1Value",
    "vidMarkerSupply1Level",
    "vidMarkerSupply1MaxCapacity",
    "MAIL_capable",
    "MAIL_enable",
};

// Any values for a key: a null array, null entries, null flags, any flags, and
// a count from -1 up to what the arrays hold. A non-null array holds at least
// one entry, since the first value is read whatever the count says.
void ServeAttribute(Driver& d) {
    const char* key = d.data().PickValueInArray(kAttributeKeys);
    if (d.data().ConsumeIntegralInRange(0, 7) == 0) {
        d.sim().control().RemoveAttribute(key);
        return;
    }
    const ServedTexts values(d, 4);
    if (values.size() == 0 || d.data().ConsumeIntegralInRange(0, 5) == 0) {
        d.sim().control().SetAttribute(key, d.data().ConsumeIntegral<int32_t>(), 0, nullptr, nullptr);
        return;
    }
    std::vector<int32_t> flags;
    for (int32_t i = 0; i < values.size(); ++i) flags.push_back(d.data().ConsumeIntegralInRange(0, 7));
    const bool nullFlags = d.data().ConsumeIntegralInRange(0, 5) == 0;
    d.sim().control().SetAttribute(key, HonestCount(d, values.size()), values.size(), values.data(),
                                   nullFlags ? nullptr : flags.data());
}

// ---- Exports ----------------------------------------------------------------

// A caller buffer of exactly the documented size on the heap, so that a write
// past it is caught; it starts unterminated.
class ExactBuffer {
public:
    explicit ExactBuffer(std::size_t size) : data_(new char[size]), size_(size) {
        std::memset(data_.get(), 'x', size);
    }
    char* get() { return data_.get(); }
    bool Terminated() const { return strnlen(data_.get(), size_) < size_; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_;
};

// A text argument: any text, or null now and then.
class TextArgument {
public:
    explicit TextArgument(Driver& d) : text_(d.Text()), null_(d.data().ConsumeIntegralInRange(0, 7) == 0) {}
    const char* get() const { return null_ ? nullptr : text_.c_str(); }

private:
    std::string text_;
    bool null_;
};

constexpr std::array kColorKeys = {"ColorMode", "Rendering", "Color", "Grayscale", "Perceptual"};

// A key or option: one the sample printer knows, or any text.
std::string KeyText(Driver& d) {
    return d.data().ConsumeBool() ? d.data().PickValueInArray(kColorKeys) : d.Text();
}

void AttributeOpen(Driver& d) {
    const TextArgument locale(d), encoding(d);
    d.Check(Attribute_OpenSession(d.handle(), locale.get(), encoding.get()), Reporting::Mapped);
}

void AttributeClose(Driver& d) {
    d.Check(Attribute_CloseSession(d.handle()), Reporting::NeverFails);
}

void AttributeCount(Driver& d) {
    int32_t count = 7;
    const auto query = d.data().ConsumeBool() ? Attribute_GetNumTrays : Attribute_GetNumColors;
    const int32_t result = query(d.handle(), &count);
    d.Check(result, Reporting::Mapped);
    if (result != QUERY_RESULT_OK) Require(count == 0, "a failed count left something else than 0");
}

constexpr std::array kFeatureExports = {
    Attribute_GetSorter,       Attribute_GetDuplex,         Attribute_GetLowerTray,
    Attribute_GetFax,          Attribute_GetFinisher,       Attribute_GetFaceDownUnit,
    Attribute_GetFinisherType, Attribute_GetFinisherOption, Attribute_GetMFPOption,
};

void AttributeFeature(Driver& d) {
    const auto feature = d.data().PickValueInArray(kFeatureExports);
    ExactBuffer value(VEZAVODI_FEATURE_SIZE);
    const bool withBuffer = d.data().ConsumeIntegralInRange(0, 5) != 0;
    const int32_t result =
        feature(d.handle(), withBuffer ? value.get() : nullptr, d.data().ConsumeIntegral<int32_t>());
    d.Check(result, Reporting::Mapped);
    if (result == QUERY_RESULT_OK && withBuffer) Require(value.Terminated(), "feature value overrun");
}

int32_t AnyIndex(Driver& d) {
    return d.data().ConsumeBool() ? d.data().ConsumeIntegralInRange(-1, 3)
                                  : d.data().ConsumeIntegral<int32_t>();
}

// An output of an indexed query: present or null, checked when it was filled.
class OptionalText {
public:
    OptionalText(Driver& d, std::size_t size)
        : buffer_(size), present_(d.data().ConsumeIntegralInRange(0, 3) != 0) {}
    char* get() { return present_ ? buffer_.get() : nullptr; }
    bool FilledWell() const { return !present_ || buffer_.Terminated(); }

private:
    ExactBuffer buffer_;
    bool present_;
};

void AttributeTrays(Driver& d) {
    const int32_t index = AnyIndex(d);
    OptionalText name(d, VEZAVODI_NAME_SIZE), pageSize(d, VEZAVODI_PAGE_SIZE_SIZE),
        mediaType(d, VEZAVODI_NAME_SIZE), mediaName(d, VEZAVODI_NAME_SIZE);
    int32_t level = 0, capacity = 0;
    const int32_t result = Attribute_GetIndexedTrays(
        d.handle(), &index, name.get(), d.data().ConsumeBool() ? &level : nullptr,
        d.data().ConsumeBool() ? &capacity : nullptr, pageSize.get(), mediaType.get(), mediaName.get());
    d.Check(result, Reporting::Mapped);
    if (result == QUERY_RESULT_OK) {
        Require(
            name.FilledWell() && pageSize.FilledWell() && mediaType.FilledWell() && mediaName.FilledWell(),
            "tray text overrun");
    }
}

void AttributeColorants(Driver& d) {
    const int32_t index = AnyIndex(d);
    OptionalText colorant(d, VEZAVODI_NAME_SIZE);
    int32_t level = 0, capacity = 0;
    const int32_t result = Attribute_GetIndexedColors(d.handle(), &index, colorant.get(),
                                                      d.data().ConsumeBool() ? &level : nullptr,
                                                      d.data().ConsumeBool() ? &capacity : nullptr);
    d.Check(result, Reporting::Mapped);
    if (result == QUERY_RESULT_OK) Require(colorant.FilledWell(), "colorant overrun");
}

void EMailNotification(Driver& d) {
    int32_t enabled = 7;
    d.Check(Misc_GetEMail_Notification(d.handle(), &enabled), Reporting::NeverFails);
    Require(enabled == 0 || enabled == 1, "the e-mail answer is neither 0 nor 1");
}

void ColorOpen(Driver& d) {
    const TextArgument one(d), two(d), three(d), locale(d), encoding(d);
    d.Check(Color_OpenSession(d.handle(), one.get(), two.get(), three.get(),
                              d.data().ConsumeIntegral<int32_t>(), locale.get(), encoding.get()),
            Reporting::MappedByCall);
}

void ColorClose(Driver& d) {
    d.Check(Color_CloseSession(d.handle()), Reporting::NeverFails);
}

// Runs a color export that fills an option or key and a display text.
template <typename Export>
void ColorTexts(Driver& d, Export&& call) {
    ExactBuffer first(VEZAVODI_TEXT_SIZE), display(VEZAVODI_TEXT_SIZE);
    const int32_t result = call(first.get(), display.get());
    d.Check(result, Reporting::MappedByCall);
    if (result == QUERY_RESULT_OK) Require(first.Terminated() && display.Terminated(), "color text overrun");
}

void ColorCurrentKey(Driver& d) {
    ColorTexts(d, [&](char* key, char* display) { return Color_GetCurrentKey(d.handle(), key, display); });
}

void ColorSelectedOption(Driver& d) {
    const std::string key = KeyText(d);
    ColorTexts(d, [&](char* option, char* display) {
        return Color_GetSelectedOption(d.handle(), key.c_str(), option, display);
    });
}

void ColorNextOption(Driver& d) {
    ColorTexts(d,
               [&](char* option, char* display) { return Color_GetNextOption(d.handle(), option, display); });
}

void ColorSetCurrentKey(Driver& d) {
    d.Check(Color_SetCurrentKey(d.handle(), KeyText(d).c_str()), Reporting::MappedByCall);
}

void ColorSetKeyValue(Driver& d) {
    const std::string key = KeyText(d), option = KeyText(d);
    d.Check(Color_SetKeyValue(d.handle(), key.c_str(), option.c_str()), Reporting::MappedByCall);
}

void ColorSetNextKey(Driver& d) {
    d.Check(Color_SetNextKey(d.handle()), Reporting::MappedByCall);
}

void JobQuery(Driver& d) {
    int32_t count = 0;
    const int32_t result = JobTPlate_QueryTemplateNames(d.handle(), &count);
    d.Check(result, Reporting::Unchanged);
    if (result == QUERY_RESULT_OK) Require(count >= 0, "a negative template count");
}

void JobNames(Driver& d) {
    const int32_t index =
        d.data().ConsumeBool() ? d.data().ConsumeIntegralInRange(-1, 5) : d.data().ConsumeIntegral<int32_t>();
    ExactBuffer name(VEZAVODI_TEMPLATE_NAME_SIZE);
    int32_t time = 7;
    d.Check(JobTPlate_GetTemplateNames(d.handle(), &index, name.get(), &time), Reporting::NeverFails);
    Require(name.Terminated(), "template name overrun");
}

void JobItems(Driver& d) {
    ExactBuffer text(kItemBufferSize);
    int32_t length = 0;
    d.Check(
        JobTPlate_GetTemplateItems(d.handle(), d.data().ConsumeIntegralInRange(-2, 3), text.get(), &length),
        Reporting::Unchanged);
}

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

void Disconnect(Driver& d) {
    d.Check(VezAvodi_Disconnect(d.handle()), Reporting::Mapped);
}

// A second context with a fuzzed PPD path inside the scratch folder (a path
// without a folder would send the loader through the system's search path on
// every run): a failure leaves no context behind.
void InitializeAnother(Driver& d) {
    const std::string path = d.sim().folder() + "/" + d.Text();
    VEZAVODI_HANDLE other = reinterpret_cast<VEZAVODI_HANDLE>(&d);
    const int32_t result = VezAvodi_Initialize(&other, path.c_str());
    Require(
        result == QUERY_RESULT_OK || result == QUERY_RESULT_LOAD_FAILED || result == QUERY_RESULT_BAD_PARAM,
        "initialize gave an undocumented result");
    Require((result == QUERY_RESULT_OK) == (other != nullptr), "handle and result disagree");
    if (other != nullptr) VezAvodi_Terminate(&other);
}

using Step = void (*)(Driver&);
constexpr std::array<Step, 27> kSteps = {
    ScriptFailure,     ServeDeviceNames,   ServeDeviceList,   ServeJobTemplates, ScriptOutput,
    Connect,           Disconnect,         InitializeAnother, ServeAttribute,    AttributeOpen,
    AttributeClose,    AttributeCount,     AttributeFeature,  AttributeTrays,    AttributeColorants,
    EMailNotification, ColorOpen,          ColorClose,        ColorCurrentKey,   ColorSelectedOption,
    ColorNextOption,   ColorSetCurrentKey, ColorSetKeyValue,  ColorSetNextKey,   JobQuery,
    JobNames,          JobItems,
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
    sim.control().Reset();
    Driver driver(provider, sim);
    driver.Initialize();
    for (int step = 0; step < kMostSteps && provider.remaining_bytes() > 0; ++step) {
        provider.PickValueInArray(kSteps)(driver);
    }
    driver.Terminate();
    return 0;
}
