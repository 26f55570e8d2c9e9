#include "src/devices.h"

#include "src/attribute_map.h"
#include "src/ipp_exchange.h"

namespace ippbridge {
namespace {

constexpr uint16_t kNotFound = 0x0406;

// How long what the connect received stands in for a new request: long
// enough for the calls a caller makes right after connecting, short enough
// that the printer's state cannot have moved on in a way a caller would see.
constexpr auto kConnectAnswerLife = std::chrono::seconds(2);

bool Young(const ConnectAnswer& answer) {
    return std::chrono::steady_clock::now() - answer.receivedAt <= kConnectAnswerLife;
}

// Whether a printer's status refuses what a request asked rather than
// describing the printer: client-error-bad-request, -attributes-or-values-not-supported.
bool RefusedForItsContent(uint16_t status) {
    return status == 0x0400 || status == 0x040B;
}

// Get-Printer-Attributes for the printer's name; at the connect with the
// session's attributes in the same request, asked again for the name alone
// should the printer refuse that request for what it asks. 0 only for a
// successful status; `sessionAttributes` tells whether the reply holds them.
int32_t AskPrinter(Connection& connection, const Device& printer, Discovery when, ipp::Message& reply,
                   bool& sessionAttributes) {
    sessionAttributes = false;
    if (when == Discovery::AtConnect) {
        ipp::Message request = MakeDeviceRequest(connection, ipp::Operation::GetPrinterAttributes, &printer);
        std::vector<std::string> names = SessionAttributes();
        names.emplace_back("printer-name");  // "all" holds it; asked by name all the same
        AddRequestedAttributes(request, names);
        const int32_t sent = Exchange(connection, printer.resourcePath, request, reply);
        if (sent != code::kOk || !RefusedForItsContent(reply.code)) {
            sessionAttributes = sent == code::kOk && ipp::IsSuccessful(reply.code);
            return sent != code::kOk ? sent : StatusToCode(reply.code);
        }
    }
    return GetPrinterAttributes(connection, printer, {"printer-name"}, reply);
}

// The queues of a CUPS-Get-Printers reply.
std::vector<Device> QueuesOf(const net::PrinterAddress& address, const ipp::Message& reply) {
    std::vector<Device> queues;
    for (const ipp::AttributeGroup* group : reply.Groups(ipp::GroupTag::Printer)) {
        const ipp::Attribute* name = group->Find("printer-name");
        if (name == nullptr || name->values.empty() || name->FirstText().empty()) continue;
        Device queue;
        queue.name = std::string(name->FirstText());
        queue.resourcePath = net::QueuePath(queue.name);
        queue.uri = PrinterUri(address, queue.resourcePath);
        queues.push_back(std::move(queue));
    }
    return queues;
}

// Marks the devices just found as the connect's answer.
void KeepListing(Connection& connection) {
    connection.fromConnect.listing = true;
    connection.fromConnect.receivedAt = std::chrono::steady_clock::now();
}

}  // namespace

int32_t DiscoverDevices(Connection& connection, Discovery when) {
    connection.fromConnect = ConnectAnswer{};
    const net::PrinterAddress& address = connection.address;
    // Once known, a CUPS server is asked only as one, a printer only as one.
    const bool askServer =
        connection.discovered ? connection.cupsServer : !address.pathGiven || net::NamesServer(address);
    const bool serverOnly = net::NamesServer(address) || (connection.discovered && connection.cupsServer);
    bool emptyServer = false;
    if (askServer) {
        ipp::Message request = MakeDeviceRequest(connection, ipp::Operation::CupsGetPrinters, nullptr);
        AddRequestedAttributes(request, {"printer-name", "printer-uri-supported"});
        ipp::Message reply;
        const int32_t result = Exchange(connection, "/", request, reply);
        if (result == code::kOk && ipp::IsSuccessful(reply.code)) {
            connection.cupsServer = connection.discovered = true;
            connection.devices = QueuesOf(address, reply);
            if (when == Discovery::AtConnect) KeepListing(connection);
            return code::kOk;
        }
        // Only a host that answers, but not as a CUPS server, is asked again.
        if (result != code::kOk && result != code::kProtocolError) return result;
        emptyServer = result == code::kOk && reply.code == kNotFound;
        if (serverOnly) {
            if (!emptyServer) return result != code::kOk ? result : StatusToCode(reply.code);
            connection.cupsServer = connection.discovered = true;
            connection.devices.clear();
            return code::kOk;
        }
    }
    Device printer;
    printer.resourcePath = address.path.empty() ? "/ipp/print" : address.path;
    printer.uri = PrinterUri(address, printer.resourcePath);
    ipp::Message reply;
    bool sessionAttributes = false;
    const int32_t result = AskPrinter(connection, printer, when, reply, sessionAttributes);
    if (result != code::kOk) {
        if (!emptyServer) return result;
        connection.cupsServer = connection.discovered = true;
        connection.devices.clear();
        return code::kOk;
    }
    const ipp::Attribute* name = reply.Find(ipp::GroupTag::Printer, "printer-name");
    printer.name =
        name != nullptr && !name->FirstText().empty() ? std::string(name->FirstText()) : address.host;
    connection.cupsServer = false;
    connection.discovered = true;
    connection.devices = {printer};
    if (when == Discovery::AtConnect) KeepListing(connection);
    if (sessionAttributes) connection.fromConnect.printer = std::move(reply);
    return code::kOk;
}

bool TakeConnectListing(Connection& connection) {
    ConnectAnswer& answer = connection.fromConnect;
    const bool taken = answer.listing && Young(answer);
    answer.listing = false;
    return taken;
}

bool TakeConnectReply(Connection& connection, const Device& device, ipp::Message& reply) {
    ConnectAnswer& answer = connection.fromConnect;
    const bool taken = answer.printer && Young(answer) && CurrentDevice(connection) != nullptr &&
                       CurrentDevice(connection)->uri == device.uri;
    if (taken) reply = std::move(*answer.printer);
    answer.printer.reset();
    return taken;
}

const Device* CurrentDevice(const Connection& connection) {
    if (connection.devices.empty()) return nullptr;
    const std::size_t index =
        connection.currentDevice < connection.devices.size() ? connection.currentDevice : 0;
    return &connection.devices[index];
}

}  // namespace ippbridge
