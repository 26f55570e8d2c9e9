// The shared library's transport: the real address parser and HTTP
// transport (bridge/net), installed when the library is loaded.
#include "src/transport_factory.h"

namespace {

struct InstallRealTransport {
    InstallRealTransport() {
        ippbridge::SetTransportFactory(ippbridge::TransportFactory{
            [](std::string_view text) { return ippbridge::net::ParsePrinterAddress(text); },
            [](const ippbridge::net::PrinterAddress& address, const ippbridge::net::Timeouts& timeouts) {
                return ippbridge::net::OpenTransport(address, timeouts);
            }});
    }
};

const InstallRealTransport installed;

}  // namespace
