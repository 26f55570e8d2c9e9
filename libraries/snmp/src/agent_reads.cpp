/*
 * Walks an agent's tables and turns their rows into a connection's device list and one device's
 * printer tables. The requester carries the walks over the connection's channel, and the
 * hrDeviceIndex that ReadDevices records is what ReadPrinterTables later selects rows by. Both
 * readers check the walk results before they write to the caller's output, so an error return
 * leaves it as it was.
 */
#include "src/agent_reads.h"

#include <iterator>

namespace snmpbridge {

std::shared_ptr<net::AgentChannel> ChannelTo(const net::AgentAddress& address) {
    return std::make_shared<net::AgentChannel>(address, net::OpenAgentSocket);
}

net::AgentRequester RequesterFor(std::shared_ptr<net::AgentChannel> channel, const net::Timeouts& limits) {
    return net::AgentRequester(std::move(channel), net::RetriesWithin(limits.reply));
}

int32_t ReadDevices(net::AgentRequester& requester, const std::string& fallbackName,
                    std::vector<Device>& devices, net::Clock::time_point deadline) {
    std::vector<snmp::VarBind> bindings;
    if (const int32_t result = requester.Walk(mib::kHrDeviceEntry, bindings, deadline); result != code::kOk)
        return result;
    const TableRows table = TableRows::From(mib::kHrDeviceEntry, std::move(bindings));
    devices.clear();
    for (std::size_t row = 0; row < table.Size(); ++row) {
        const TableRows::Index index = table.IndexOf(row);
        const snmp::Value* type = table.Find(row, mib::hrDevice::kType);
        // The null test must come before `type` is read: a row may lack the type cell. An index of
        // more than one part is skipped because only its first part would be kept.
        if (index.size != 1 || type == nullptr || type->type != snmp::ValueType::ObjectId ||
            type->oid != mib::kHrDevicePrinter) {
            continue;
        }
        Device device;
        device.hrDeviceIndex = index.front();
        device.name = table.Text(row, mib::hrDevice::kDescr);
        if (device.name.empty()) device.name = "Printer " + std::to_string(index.front());
        devices.push_back(std::move(device));
    }
    // Index 1 gives ReadPrinterTables a device to select rows by even when no printer was listed.
    if (devices.empty()) devices.push_back(Device{fallbackName, 1});
    return code::kOk;
}

int32_t ReadPrinterTables(net::AgentRequester& requester, uint32_t hrDeviceIndex, PrinterTables& tables,
                          net::Clock::time_point deadline) {
    struct Read {
        const snmp::Oid& entry;
        TableRows& rows;
    };
    // Each entry shares its position with its walk in `walks`, and its reference stores straight
    // into `tables`. Reordering entries changes which failure is returned first.
    const Read reads[] = {
        {mib::kPrtInputEntry, tables.inputs},
        {mib::kPrtOutputEntry, tables.outputs},
        {mib::kPrtMarkerSuppliesEntry, tables.supplies},
        {mib::kPrtMarkerColorantEntry, tables.colorants},
        {mib::kPrtMediaPathEntry, tables.mediaPaths},
        {mib::kFinDeviceEntry, tables.finishers},
    };
    std::vector<net::TableWalk> walks;
    walks.reserve(std::size(reads));
    for (const Read& read : reads) walks.emplace_back(read.entry);
    requester.WalkTogether(walks, deadline);
    // Failures in the order of the tables, whichever walk ended first.
    for (const net::TableWalk& walk : walks) {
        // With inputs at kGeneralFailure and supplies timed out, the timeout is returned and no
        // table is stored, not even those read completely.
        if (walk.result != code::kOk && walk.result != code::kGeneralFailure) return walk.result;
    }
    for (std::size_t table = 0; table < walks.size(); ++table) {
        // An agent that answers a table it lacks with an error status: the
        // table is not reported, the others still are.
        if (walks[table].result == code::kGeneralFailure) continue;
        reads[table].rows =
            TableRows::From(reads[table].entry, std::move(walks[table].rows)).OfDevice(hrDeviceIndex);
    }
    return code::kOk;
}

}  // namespace snmpbridge
