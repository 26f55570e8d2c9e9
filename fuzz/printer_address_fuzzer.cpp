// The printer address parser (bridge/net/printer_address.h) on any text: what
// it accepts has a host, a port from 1 and a path starting with '/', none of
// them with white space or control characters (they end up in request lines
// and headers), and its URI parses back to the same address.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "printer_address.h"

using vezavodi::fuzz::Require;
namespace net = ippbridge::net;

namespace {

bool Clean(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<net::PrinterAddress> address = net::ParsePrinterAddress(text);
    if (!address) return 0;
    Require(!address->host.empty(), "an accepted address without a host");
    Require(address->port != 0, "an accepted address with port 0");
    Require(!address->path.empty() && address->path.front() == '/', "a path that does not start with '/'");
    Require(Clean(address->host) && Clean(address->path), "white space or a control character kept");
    Require(Clean(address->HostHeader()), "a Host header with white space or a control character");
    const std::optional<net::PrinterAddress> again = net::ParsePrinterAddress(address->Uri());
    Require(again.has_value(), "the URI of an accepted address does not parse");
    Require(again->host == address->host && again->port == address->port && again->path == address->path &&
                again->tls == address->tls,
            "the URI of an address parses to another address");
    return 0;
}
