// The call-trace formatter: any record contents, null pointers included, with
// the log switch on. Every line must reach the window terminated within its
// 256-byte buffer, and every record is one whole block of lines.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "checking_platform.h"
#include "diag/log_line.h"
#include "diag/trace.h"
#include "fuzz_check.h"

using vezavodi::fuzz::Require;
using namespace vezavodi;

namespace {

constexpr std::size_t kLongest = 1200;  // several times the line buffer

// Owns what a record points to.
struct RecordStorage {
    // One string for each Text or Mutable call in Build. Sharing one would let a later text
    // overwrite or move what an earlier pointer leads to.
    std::string strings[12];
    CorvaneServerHandle server{};
    ColorHandle color{};
    LocalHandle local{};
    AttributeHandle attribute{};
    const char* value = nullptr;
    int32_t flags = 0;
};

// Turns fuzz bytes into a record whose pointers are null or lead into a RecordStorage. The order
// of the draws decides which bytes reach which field, so changing it gives saved inputs another
// meaning.
class RecordBuilder {
public:
    explicit RecordBuilder(FuzzedDataProvider& data) : data_(data) {}

    // The returned record points into the storage, so the storage must outlive it and must not be
    // filled again while the record is in use.
    TraceRecord Build(RecordStorage& s) {
        TraceRecord r;
        r.CallerName = Text(s.strings[0]);
        r.CallLabel = Text(s.strings[1]);
        // Half of the draws take the named phase directly, since a random 32-bit number would
        // hardly ever hit it.
        r.Phase = data_.ConsumeBool() ? kTraceBefore : data_.ConsumeIntegral<int32_t>();
        r.Result = data_.ConsumeIntegral<int32_t>();
        r.PPDName = Text(s.strings[2]);
        r.IPAddress = Text(s.strings[3]);
        r.DeviceName = Text(s.strings[4]);
        r.DeviceIndex = data_.ConsumeIntegral<int32_t>();
        // A braced list is evaluated from left to right, so the draws happen in a fixed order,
        // which function arguments would not guarantee.
        s.server = {Mutable(s.strings[5]),
                    Mutable(s.strings[6]),
                    Mutable(s.strings[7]),
                    data_.ConsumeIntegral<int32_t>(),
                    data_.ConsumeIntegral<int32_t>(),
                    data_.ConsumeIntegral<int32_t>()};
        // Drawn apart from the record's own server pointer, so a session can refer to a server
        // while the record has none, and the other way round.
        CorvaneServerHandle* server = data_.ConsumeBool() ? &s.server : nullptr;
        r.Server = data_.ConsumeBool() ? &s.server : nullptr;
        s.color = {data_.ConsumeIntegral<int32_t>(), data_.ConsumeBool() ? server : nullptr};
        s.local = {data_.ConsumeIntegral<int32_t>(), data_.ConsumeBool() ? server : nullptr};
        s.attribute = {data_.ConsumeIntegral<int32_t>(), data_.ConsumeBool() ? server : nullptr};
        r.Color = data_.ConsumeBool() ? &s.color : nullptr;
        r.LocalOpen = data_.ConsumeBool() ? data_.ConsumeIntegral<int32_t>() : 0;
        r.Local = data_.ConsumeBool() ? &s.local : nullptr;
        r.Attribute = data_.ConsumeBool() ? &s.attribute : nullptr;
        r.LParam = data_.ConsumeIntegral<int32_t>();
        r.szKey = Text(s.strings[8]);
        s.value = Text(s.strings[9]);
        // Gives three cases: no value pointer, a pointer to a null text, and a pointer to a real
        // text.
        r.szValue = data_.ConsumeBool() ? &s.value : nullptr;
        s.flags = data_.ConsumeIntegral<int32_t>();
        r.Flags = data_.ConsumeBool() ? &s.flags : nullptr;
        r.Count = data_.ConsumeIntegral<int32_t>();
        r.TempStr1 = Text(s.strings[10]);
        r.TempStr2 = Text(s.strings[11]);
        return r;
    }

private:
    // A text of any length, format directives included, or null.
    const char* Text(std::string& storage) {
        // Null is returned without touching the storage, which stays empty in a new RecordStorage.
        if (data_.ConsumeBool()) return nullptr;
        storage = data_.ConsumeRandomLengthString(kLongest);
        return storage.c_str();
    }
    char* Mutable(std::string& storage) { return const_cast<char*>(Text(storage)); }

    FuzzedDataProvider& data_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // libFuzzer calls this once before the first input, so the checking services are in place
    // before any record is traced.
    platform::Services() = fuzz::CheckingServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    // Both resets are needed for each input: the checks below count the lines of one record and
    // compare its first line.
    ResetLogStateForTesting();
    fuzz::ResetLogLinesSeen();
    // Declared outside the builder, which is a temporary and gone before TraceCall reads the
    // texts.
    RecordStorage storage;
    const TraceRecord record = RecordBuilder(provider).Build(storage);
    TraceCall(record);

    // 16 lines without any optional part, 56 with every one.
    Require(fuzz::LogLinesSeen() >= 16 && fuzz::LogLinesSeen() <= 56, "record of an impossible length");
    // The first line must be exactly 63 dots; strcmp would also notice anything before or after
    // them.
    Require(std::strcmp(fuzz::FirstLogLine(), std::string(63, '.').c_str()) == 0,
            "record does not start with the dot line");
    Require(std::strcmp(fuzz::LastLogLine(), "}") == 0, "record does not end with its brace");
    return 0;
}
