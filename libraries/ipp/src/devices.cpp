#include "devices.h"

#include "ipp_exchange.h"

namespace ippbridge {
namespace {

constexpr uint16_t kNotFound = 0x0406;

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

}  // namespace

int32_t DiscoverDevices(Connection& connection) {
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
    const int32_t result = GetPrinterAttributes(connection, printer, {"printer-name"}, reply);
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
    return code::kOk;
}

const Device* CurrentDevice(const Connection& connection) {
    if (connection.devices.empty()) return nullptr;
    const std::size_t index =
        connection.currentDevice < connection.devices.size() ? connection.currentDevice : 0;
    return &connection.devices[index];
}

}  // namespace ippbridge
