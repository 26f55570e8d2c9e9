// Which printers a connection reaches.
#pragma once

#include <cstdint>

#include "library_state.h"

namespace ippbridge {

// Asks the server behind `connection` for its devices and stores them (under
// the connection's line).
//
// An address without a path (or with the path "/") is first asked
// CUPS-Get-Printers at "/": a successful reply makes it a CUPS server whose
// devices are its queues (printer-name values, resource /printers/<name>).
// Otherwise (an IPP error, or an HTTP reply that is not IPP) the printer at
// the address's path (default /ipp/print) is asked Get-Printer-Attributes:
// its printer-name is the one device. A CUPS server without queues answers
// client-error-not-found; it is a CUPS server with no devices unless a
// printer answers at the path. Failures to reach the host end the discovery
// with the transport's code. Once the connection knows what it reaches,
// later calls ask only that way (one request).
[[nodiscard]] int32_t DiscoverDevices(Connection& connection);

// The device ATTR_* and RQMM_* ask, or null when the connection has none.
const Device* CurrentDevice(const Connection& connection);

}  // namespace ippbridge
