// The IPP requests the entry points make, and what their outcomes mean as
// library result codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ipp/ipp_message.h"
#include "src/library_state.h"

namespace ippbridge {

// The library code for an unsuccessful IPP status: not authorized or
// forbidden -2, not found -13, busy or unavailable -6, operation not
// supported -100, anything else -11.
[[nodiscard]] int32_t StatusToCode(uint16_t status);

// "ipp://host:port" ("ipps://" over TLS, an IPv6 host bracketed) followed by `path`.
std::string PrinterUri(const net::PrinterAddress& address, std::string_view path);

// A request for `device` (its printer-uri; none when `device` is null) with
// requesting-user-name from the connection.
ipp::Message MakeDeviceRequest(Connection& connection, ipp::Operation operation, const Device* device,
                               std::string_view language = "en");

// Adds requested-attributes (1setOf keyword) to the operation group.
void AddRequestedAttributes(ipp::Message& request, const std::vector<std::string>& names);

// Exchanges `request` at `resourcePath` on the connection's line, by the
// call's deadline: the transport's code (kTimeout when the line stayed busy
// until then), else 0 with `response` holding the reply (whose IPP status the
// caller judges). A printer that answers server-error-version-not-supported
// to IPP/2.0 is asked the same once more in IPP/1.1, and the connection
// speaks IPP/1.1 from then on. What the connect kept (ConnectAnswer) is
// dropped: the printer is asked anew. So it is by Fetch.
[[nodiscard]] int32_t Exchange(Connection& connection, std::string_view resourcePath,
                               const ipp::Message& request, ipp::Message& response);

// Fetches `uri` (IppTransport::Fetch) on the connection's line, by the call's deadline.
[[nodiscard]] int32_t Fetch(Connection& connection, std::string_view uri, std::string& body);

// Get-Printer-Attributes for `device`: 0 only for a successful IPP status.
[[nodiscard]] int32_t GetPrinterAttributes(Connection& connection, const Device& device,
                                           const std::vector<std::string>& names, ipp::Message& response,
                                           std::string_view language = "en");

// The text of a value as the entry points hand it out: strings as they are,
// integers and enums in decimal, booleans true/false, ranges "a-b",
// resolutions "300x300dpi", dates ISO 8601, collections "{name=value ...}".
std::string ValueText(const ipp::Value& value);
// Every value of `attribute`, comma-separated.
std::string AttributeText(const ipp::Attribute& attribute);

// The IPP natural language of a locale: "de_DE" -> "de-de".
std::string NaturalLanguageOf(std::string_view locale);

}  // namespace ippbridge
