// The device a caller names among those a connection lists; the end of the
// list when no name is given or none matches. Header-only.
#pragma once

#include <algorithm>

namespace corvane::kit {

template <typename Devices>
auto FindNamedDevice(const Devices& devices, const char* name) {
    if (name == nullptr) return devices.end();
    return std::find_if(devices.begin(), devices.end(),
                        [&](const auto& device) { return device.name == name; });
}

}  // namespace corvane::kit
