// What the entry points read from an agent, one walk per table (a session's
// tables walked together), with no lock held.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "agent/agent_requester.h"
#include "src/library_state.h"

namespace snmpbridge {

// The printers of hrDeviceTable (rows of type hrDevicePrinter, named by
// hrDeviceDescr, else "Printer <index>"). An agent whose hrDeviceTable lists
// no printer has one device: index 1, named after `fallbackName`.
[[nodiscard]] int32_t ReadDevices(net::AgentRequester& requester, const std::string& fallbackName,
                                  std::vector<Device>& devices, net::Clock::time_point deadline);

// The Printer MIB and Finisher MIB tables of `device`, their walks in flight
// together. A table whose walk the agent answers with an error status stays
// empty (not reported); any other failure is the first table's that failed,
// in the order of PrinterTables.
[[nodiscard]] int32_t ReadPrinterTables(net::AgentRequester& requester, uint32_t hrDeviceIndex,
                                        PrinterTables& tables, net::Clock::time_point deadline);

// A connection's channel to the agent at `address`, over the real sockets.
std::shared_ptr<net::AgentChannel> ChannelTo(const net::AgentAddress& address);
// A requester over a connection's channel, its waits within `limits`' reply limit.
net::AgentRequester RequesterFor(std::shared_ptr<net::AgentChannel> channel, const net::Timeouts& limits);

}  // namespace snmpbridge
