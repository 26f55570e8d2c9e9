/*
 * Builds IPP requests for a device, sends them on the connection's transport, and turns statuses
 * and values into result codes and text. GetPrinterAttributes shows the whole path:
 * MakeDeviceRequest, AddRequestedAttributes, Exchange, then StatusToCode on the reply. A transport
 * failure and a refusal by the printer arrive separately, so a caller of Exchange must still judge
 * response.code after a 0. Exchange and Fetch take the line themselves, and since it is recursive,
 * callers may already hold it.
 */
#include "src/ipp_exchange.h"

#include <cctype>
#include <cstdio>

namespace ippbridge {

int32_t StatusToCode(uint16_t status) {
    if (ipp::IsSuccessful(status)) return code::kOk;
    switch (status) {
        case 0x0401:  // client-error-forbidden
        case 0x0402:  // client-error-not-authenticated
        case 0x0403:  // client-error-not-authorized
            return code::kAccessDenied;
        case 0x0406:  // client-error-not-found
            return code::kPrinterNotFound;
        case 0x0501:  // server-error-operation-not-supported
            return code::kFunctionNotAvailable;
        case 0x0502:  // server-error-service-unavailable
        case 0x0507:  // server-error-busy
            return code::kBusy;
        // Includes 0x0503 when the printer still answers it to an IPP/1.1 request.
        default:
            return code::kGeneralFailure;
    }
}

std::string PrinterUri(const net::PrinterAddress& address, std::string_view path) {
    const bool v6 = address.host.find(':') != std::string::npos;
    std::string uri = address.tls ? "ipps://" : "ipp://";
    uri += v6 ? "[" + address.host + "]" : address.host;
    uri += ":" + std::to_string(address.port);
    if (path.empty() || path.front() != '/') uri += '/';
    uri += path;
    return uri;
}

ipp::Message MakeDeviceRequest(Connection& connection, ipp::Operation operation, const Device* device,
                               std::string_view language) {
    // The counter is atomic, so a request can be built before the line is held.
    ipp::Message request =
        ipp::MakeRequest(operation, connection.nextRequestId++, device ? std::string_view(device->uri) : "",
                         language.empty() ? std::string_view("en") : language);
    auto& operationGroup = request.groups.front();
    operationGroup.attributes.push_back(
        {"requesting-user-name",
         {ipp::Value::String(ipp::ValueTag::NameWithoutLanguage, connection.userName)}});
    return request;
}

void AddRequestedAttributes(ipp::Message& request, const std::vector<std::string>& names) {
    ipp::Attribute requested{"requested-attributes", {}};
    for (const auto& name : names)
        requested.values.push_back(ipp::Value::String(ipp::ValueTag::Keyword, name));
    request.groups.front().attributes.push_back(std::move(requested));
}

namespace {

constexpr uint16_t kVersionNotSupported = 0x0503;  // server-error-version-not-supported

// `request` as IPP/1.1, for a printer that refused IPP/2.0.
ipp::Message AsIpp11(const ipp::Message& request) {
    // The copy keeps the request id and attributes; only the version differs.
    ipp::Message older = request;
    older.versionMajor = 1;
    older.versionMinor = 1;
    return older;
}

}  // namespace

int32_t Exchange(Connection& connection, std::string_view resourcePath, const ipp::Message& request,
                 ipp::Message& response) {
    // Cleared before the first early return, so a failed call never leaves an older reply behind.
    response = ipp::Message{};
    const LineLock line(connection);
    if (!line.Held()) return code::kTimeout;
    if (!connection.transport) return code::kInvalidHandle;
    connection.fromConnect = ConnectAnswer{};  // the printer is asked anew
    // Taken once for both attempts: with a 15 second time-out, a refusal arriving after 10 seconds
    // leaves 5 for the IPP/1.1 attempt.
    const auto deadline = CallDeadline(connection);
    // Skipped once the connection is known to speak IPP/1.1, which saves a refused round trip; a
    // request already below version 2 is sent unchanged and never repeated.
    if (!connection.ipp11 || request.versionMajor < 2) {
        const int32_t result = connection.transport->Exchange(resourcePath, request, response, deadline);
        if (result != code::kOk || response.code != kVersionNotSupported || request.versionMajor < 2) {
            // Covers transport failures and every other IPP status, which stay in response for the
            // caller.
            return result;
        }
        // Asked once more in IPP/1.1, which the connection speaks from now on.
        connection.ipp11 = true;
        // The refusal must not mix with the second reply.
        response = ipp::Message{};
    }
    return connection.transport->Exchange(resourcePath, AsIpp11(request), response, deadline);
}

int32_t Fetch(Connection& connection, std::string_view uri, std::string& body) {
    body.clear();
    const LineLock line(connection);
    if (!line.Held()) return code::kTimeout;
    if (!connection.transport) return code::kInvalidHandle;
    connection.fromConnect = ConnectAnswer{};
    // The deadline counts from the start of the entry point, so a fetch that follows an attribute
    // request gets only the time left over.
    return connection.transport->Fetch(uri, body, CallDeadline(connection));
}

int32_t GetPrinterAttributes(Connection& connection, const Device& device,
                             const std::vector<std::string>& names, ipp::Message& response,
                             std::string_view language) {
    ipp::Message request =
        MakeDeviceRequest(connection, ipp::Operation::GetPrinterAttributes, &device, language);
    AddRequestedAttributes(request, names);
    // The request is posted to resourcePath, while the device's uri travels inside it as
    // printer-uri.
    if (const int32_t result = Exchange(connection, device.resourcePath, request, response); result != 0) {
        return result;
    }
    // On a failure status, response still holds the printer's reply.
    return StatusToCode(response.code);
}

std::string ValueText(const ipp::Value& value) {
    using ipp::ValueTag;
    switch (value.tag) {
        case ValueTag::Integer:
        case ValueTag::Enum:
            return std::to_string(value.integer);
        case ValueTag::Boolean:
            return value.boolean ? "true" : "false";
        case ValueTag::RangeOfInteger:
            return std::to_string(value.range.lower) + "-" + std::to_string(value.range.upper);
        case ValueTag::Resolution:
            // Units other than 4 are shown as dpi; 300 by 300 with units 4 gives 300x300dpcm.
            return std::to_string(value.resolution.crossFeed) + "x" + std::to_string(value.resolution.feed) +
                   (value.resolution.units == 4 ? "dpcm" : "dpi");
        case ValueTag::DateTime: {
            const auto& d = value.dateTime;
            // The usual form takes 25 characters and the terminator; snprintf cuts anything longer
            // than the buffer.
            char text[40];
            std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u%c%02u:%02u", unsigned{d.year},
                          unsigned{d.month}, unsigned{d.day}, unsigned{d.hour}, unsigned{d.minutes},
                          unsigned{d.seconds}, d.utcDirection == '-' ? '-' : '+', unsigned{d.utcHours},
                          unsigned{d.utcMinutes});
            return text;
        }
        case ValueTag::BeginCollection: {
            std::string text = "{";
            for (const auto& member : value.members) {
                // The opening brace alone has size 1, so the space goes only between members: {a=1
                // b=2}. A member that is itself a collection recurses through AttributeText.
                if (text.size() > 1) text += ' ';
                text += member.name + "=" + AttributeText(member);
            }
            return text + "}";
        }
        case ValueTag::NoValue:
        case ValueTag::Unknown:
        case ValueTag::Unsupported:
            // The value keeps its place in a list: a, no-value, b becomes "a,,b".
            return "";
        default:
            return value.text;
    }
}

std::string AttributeText(const ipp::Attribute& attribute) {
    std::string text;
    for (std::size_t i = 0; i < attribute.values.size(); ++i) {
        if (i > 0) text += ',';
        text += ValueText(attribute.values[i]);
    }
    return text;
}

std::string NaturalLanguageOf(std::string_view locale) {
    std::string language;
    for (char c : locale) {
        // The encoding or modifier is dropped, so de_DE.UTF-8 becomes de-de.
        if (c == '.' || c == '@') break;  // "de_DE.UTF-8", "sr@latin"
        // The cast matters because tolower is undefined for negative char values.
        language += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Reached with nothing collected for an empty locale or one such as ".UTF-8".
    return language.empty() ? "en" : language;
}

}  // namespace ippbridge
