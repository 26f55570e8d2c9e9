// The bundled sample printers in the "samples" folder beside the tool: PPD
// files whose communication library (the same path ending in RPC) the build
// copies beside them.
#pragma once

#include <string>
#include <string_view>

#include "common/bundled_libraries.h"

namespace vezavodi::tools {

// The sample PPD of the bundled library `target`, or nullptr when no
// registry line names it.
constexpr const char* BundledPpd(std::string_view target) {
    for (const auto& library : kBundledLibraries) {
        if (target == library.target) return library.ppd;
    }
    return nullptr;
}

// The simulated controller's sample printer.
inline constexpr const char* kProductionPpd = BundledPpd("corvanesim");
// The IPP bridge, for printers and CUPS servers that speak IPP.
inline constexpr const char* kIppBridgePpd = BundledPpd("ippbridge");
// The SNMP bridge, for printers that answer the Printer MIB over SNMP.
inline constexpr const char* kSnmpBridgePpd = BundledPpd("snmpbridge");
static_assert(kProductionPpd != nullptr && kIppBridgePpd != nullptr && kSnmpBridgePpd != nullptr,
              "the registry (libraries/CMakeLists.txt) names the three bundled libraries");

// Path of `fileName` in the samples folder beside the running tool.
std::string SamplePath(const std::string& fileName);

// The communication library VEZAVODI loads for `ppdPath`: the path with its
// last three characters replaced by "RPC".
std::string LibraryPathFor(const std::string& ppdPath);

// True when `path` names a file that can be opened for reading.
bool FileReadable(const std::string& path);

}  // namespace vezavodi::tools
