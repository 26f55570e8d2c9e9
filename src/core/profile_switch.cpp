/*
 * Reads a switch from the configuration profile afresh at each call and compares it with "on".
 */
#include "core/profile_switch.h"

#include <string_view>

#include "platform/platform.h"

namespace vezavodi {
namespace {

bool EqualsOnIgnoringCase(std::string_view value) {
    // The size test comes first, so an empty value is not indexed and "on1" counts as off.
    return value.size() == 2 && (value[0] == 'o' || value[0] == 'O') && (value[1] == 'n' || value[1] == 'N');
}

}  // namespace

bool IsProfileSwitchOn(const char* key) {
    constexpr std::size_t kSwitchBufferSize = 32;
    char value[kSwitchBufferSize] = {};
    platform::Services().readProfileString(platform::ConfigProfilePath(), "Corvane", key, "Off", value,
                                           sizeof value);
    value[kSwitchBufferSize - 1] = '\0';
    return EqualsOnIgnoringCase(value);
}

}  // namespace vezavodi
