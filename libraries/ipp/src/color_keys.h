// The color-default keys: the printer's color-related job defaults, by their
// IPP names, in this order. A key is offered when the printer reports its
// "-default" or "-supported" attribute.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ipp/ipp_message.h"

namespace ippbridge {

struct ColorAttribute {
    const char* name;
    bool isEnum;  // print-quality: enum 3/4/5, offered as draft/normal/high
};

inline constexpr std::array<ColorAttribute, 4> kColorAttributes = {{
    {"print-color-mode", false},
    {"print-quality", true},
    {"print-rendering-intent", false},
    {"print-content-optimize", false},
}};

// The option text of one IPP value of `attribute` (print-quality 3/4/5 ->
// draft/normal/high; another enum in decimal).
std::string OptionTextOf(const ColorAttribute& attribute, const ipp::Value& value);
// The wire text of an option of an enum attribute ("high" -> "5"), nullopt for
// keyword attributes or unknown options.
std::optional<std::string> WireValueOf(const ColorAttribute& attribute, std::string_view option);
// The IPP value an option is sent as.
ipp::Value WireValue(const ColorAttribute& attribute, std::string_view option);
const ColorAttribute* FindColorAttribute(std::string_view name);

}  // namespace ippbridge
