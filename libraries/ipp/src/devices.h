// Which printers a connection reaches.
#pragma once

#include <cstdint>

#include "src/library_state.h"

namespace ippbridge {

// Asks the server behind `connection` for its devices and stores them (under
// the connection's line).
//
// An address without a path (or with the path "/") is first asked
// CUPS-Get-Printers at "/": a successful reply makes it a CUPS server whose
// devices are its queues (printer-name values, resource /printers/<name>).
// Otherwise (an IPP error, or an HTTP reply that is not IPP) the printer at
// the address's path (default /ipp/print) is asked Get-Printer-Attributes:
// its printer-name is the one device. A CUPS server without queues answers
// client-error-not-found; it is a CUPS server with no devices unless a
// printer answers at the path. Failures to reach the host end the discovery
// with the transport's code. Once the connection knows what it reaches,
// later calls ask only that way (one request).
//
// At the connect, a printer is asked its session attributes (SessionAttributes)
// with its name, in the one request; should the printer refuse that request
// for what it asks (bad request, attributes not supported), it is asked its
// name alone, as at a listing. What the connect received is
// kept for the calls that follow it (TakeConnectListing, TakeConnectReply).
enum class Discovery { AtConnect, AtListing };
[[nodiscard]] int32_t DiscoverDevices(Connection& connection, Discovery when = Discovery::AtListing);

// True when the devices were asked by the connect moments ago (within
// kConnectAnswerLife) and no request went on the connection since: the
// listing that follows the connect answers from them without asking again.
// Taken once (under the connection's line).
bool TakeConnectListing(Connection& connection);

// Moves the connect's reply for `device` into `reply` when it is young and no
// request went on the connection since (as TakeConnectListing): the attribute
// session opened right after the connect needs no request of its own.
// Taken once (under the connection's line).
bool TakeConnectReply(Connection& connection, const Device& device, ipp::Message& reply);

// The device ATTR_* and RQMM_* ask, or null when the connection has none.
const Device* CurrentDevice(const Connection& connection);

}  // namespace ippbridge
