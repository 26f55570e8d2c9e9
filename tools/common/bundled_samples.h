// The bundled sample printers in the "samples" folder beside the tool: PPD
// files whose communication library (the same path ending in RPC) the build
// copies beside them.
#pragma once

#include <string>

namespace vezavodi::tools {

// The simulated controller's sample printer.
inline constexpr const char* kProductionPpd = "production.PPD";
// The IPP bridge, for printers and CUPS servers that speak IPP.
inline constexpr const char* kIppBridgePpd = "ipp-bridge.PPD";
// The SNMP bridge, for printers that answer the Printer MIB over SNMP.
inline constexpr const char* kSnmpBridgePpd = "snmp-bridge.PPD";

// Path of `fileName` in the samples folder beside the running tool.
std::string SamplePath(const std::string& fileName);

// The communication library VEZAVODI loads for `ppdPath`: the path with its
// last three characters replaced by "RPC".
std::string LibraryPathFor(const std::string& ppdPath);

// True when `path` names a file that can be opened for reading.
bool FileReadable(const std::string& path);

}  // namespace vezavodi::tools
