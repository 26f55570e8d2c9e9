// The profile-file reader: any section, key and file text, any buffer size.
//
// Input: one byte of buffer size, then section, key and file text separated
// by NUL bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "fuzz_check.h"
#include "platform/profile_format.h"

using vezavodi::fuzz::Require;
using namespace vezavodi::platform;

namespace {

// The next NUL-separated field of `input`; `input` keeps the rest.
std::string_view NextField(std::string_view& input) {
    const std::size_t end = input.find('\0');
    const std::string_view field = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return field;
}

bool Within(std::string_view part, std::string_view whole) {
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t bufferSize = data[0];
    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string_view section = NextField(input);
    const std::string_view key = NextField(input);
    const std::string_view text = input;

    const auto value = FindProfileValue(text, section, key);
    if (value) {
        Require(Within(*value, text), "value lies outside the file text");
        Require(value->find_first_of("\r\n") == std::string_view::npos, "value spans a line end");
    }

    // The exact size, so that any write past it is caught.
    const std::unique_ptr<char[]> out(bufferSize ? new char[bufferSize] : nullptr);
    const std::string_view copied = value.value_or("fallback");
    CopyProfileValue(copied, out.get(), bufferSize);
    if (bufferSize != 0) {
        const std::size_t expected = std::min(copied.size(), bufferSize - 1);
        Require(out[expected] == '\0', "copied value not terminated where it is cut");
        Require(std::memcmp(out.get(), copied.data(), expected) == 0, "copied value differs from the value");
    }
    return 0;
}
