// The decimal reader of attribute values: any text, compared with the C
// library's reading of it clamped to the int32 range.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "attribute/decimal_value.h"
#include "fuzz_check.h"

using vezavodi::fuzz::Require;

namespace {

// The same rules through strtoll (white space, one sign, digits), with a
// number outside the int32 range clamped to its nearest end.
int32_t Reference(const std::string& text) {
    // strtoll also reads "0x" prefixes only in base 0 or 16; base 10 keeps to digits.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Require(vezavodi::ReadDecimal(text.c_str()) == Reference(text), "reads another number than strtoll");
    Require(vezavodi::ReadDecimal(nullptr) == 0, "a null text does not read as 0");
    return 0;
}
