#include "src/color_keys.h"

#include <charconv>

namespace ippbridge {
namespace {

constexpr std::array<const char*, 3> kQualities = {"draft", "normal", "high"};  // enums 3, 4, 5

}  // namespace

std::string OptionTextOf(const ColorAttribute& attribute, const ipp::Value& value) {
    if (!attribute.isEnum) return value.text;
    if (value.integer >= 3 && value.integer <= 5)
        return kQualities[static_cast<std::size_t>(value.integer - 3)];
    return std::to_string(value.integer);
}

std::optional<std::string> WireValueOf(const ColorAttribute& attribute, std::string_view option) {
    if (!attribute.isEnum) return std::nullopt;
    for (std::size_t i = 0; i < kQualities.size(); ++i) {
        if (option == kQualities[i]) return std::to_string(i + 3);
    }
    return std::nullopt;
}

ipp::Value WireValue(const ColorAttribute& attribute, std::string_view option) {
    if (!attribute.isEnum) return ipp::Value::String(ipp::ValueTag::Keyword, option);
    const std::string wire = WireValueOf(attribute, option).value_or(std::string(option));
    int32_t number = 0;  // stays 0 for a text that is no number or is out of range
    std::from_chars(wire.data(), wire.data() + wire.size(), number);
    return ipp::Value::Enum(number);
}

const ColorAttribute* FindColorAttribute(std::string_view name) {
    for (const ColorAttribute& attribute : kColorAttributes) {
        if (name == attribute.name) return &attribute;
    }
    return nullptr;
}

}  // namespace ippbridge
