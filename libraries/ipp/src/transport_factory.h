// How the bridge reaches printers: a process-wide factory that parses the
// address given to the connect calls and opens a transport to it. The shared
// library installs the real one (net_binding.cpp: ParsePrinterAddress and
// OpenTransport); unit tests install a scripted fake.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "ippbridge/printer_address.h"
#include "transport/ipp_transport.h"

namespace ippbridge {

struct TransportFactory {
    std::function<std::optional<net::PrinterAddress>(std::string_view)> parse;
    std::function<std::unique_ptr<net::IppTransport>(const net::PrinterAddress&, const net::Timeouts&)> open;
};

// Replaces the factory; connections made before keep their transports.
void SetTransportFactory(TransportFactory factory);
// The factory in use (empty members when none was installed).
TransportFactory CurrentTransportFactory();

}  // namespace ippbridge
