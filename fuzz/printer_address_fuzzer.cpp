// The printer address parser (libraries/ipp/transport/printer_address.h) on any text: what
// it accepts has a host, a port from 1 and a path starting with '/', none of
// them with white space or control characters (they end up in request lines
// and headers), and its URI parses back to the same address. The text up to
// its first line break is also taken as a server address and the rest as a
// queue name: a queue's URI parses back to the server's host and port with a
// path of one segment under /printers/.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "ippbridge/printer_address.h"

using vezavodi::fuzz::Require;
namespace net = ippbridge::net;

namespace {

bool Clean(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

void CheckQueueUri(std::string_view text) {
    const auto lineBreak = text.find('\n');
    if (lineBreak == std::string_view::npos) return;
    const std::string_view server = text.substr(0, lineBreak);
    const std::optional<std::string> uri = net::QueueUri(server, text.substr(lineBreak + 1));
    if (!uri) return;
    const std::optional<net::PrinterAddress> queue = net::ParsePrinterAddress(*uri);
    Require(queue.has_value(), "a queue's URI does not parse");
    const std::optional<net::PrinterAddress> address = net::ParsePrinterAddress(server);
    Require(address.has_value(), "a queue's URI from an address that does not parse");
    Require(queue->host == address->host && queue->port == address->port && queue->tls == address->tls,
            "a queue's URI names another server");
    constexpr std::string_view kQueues = "/printers/";
    const std::string_view path = queue->path;
    Require(path.substr(0, kQueues.size()) == kQueues, "a queue's path outside /printers/");
    const std::string_view segment = path.substr(kQueues.size());
    Require(segment.find_first_of("/?#") == std::string_view::npos && segment != "." && segment != ".." &&
                Clean(segment),
            "a queue name that reaches another path");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckQueueUri(text);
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
