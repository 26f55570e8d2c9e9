// BER encoding of SNMP messages (definite lengths only). Decoding is made for
// whatever an agent, or anyone on the network, may send: it reads only the
// bytes it is given, never recurses beyond the message's fixed shape, and
// bounds the message size, the number of variable bindings and the arcs of
// an OID.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ber/snmp_message.h"

namespace snmpbridge::snmp {

// The largest message read or written: the largest UDP payload.
inline constexpr std::size_t kMaxMessageSize = 65507;
// Arcs of an OID (as many as SNMP allows).
inline constexpr std::size_t kMaxOidArcs = 128;
// Variable bindings of one message.
inline constexpr std::size_t kMaxVarBinds = 4096;

struct DecodeResult {
    bool ok = false;
    std::string error;  // "offset N: what is wrong" when !ok
};

// The message's bytes. An OID with fewer than two arcs, or whose first arcs
// BER cannot carry, is written as 0.0.
std::string Encode(const Message& message);

// Reads one message that fills `bytes` exactly: a v1 or v2c message
// (version 0 or 1) with a Get, GetNext, Response, Set, GetBulk or Report PDU.
DecodeResult Decode(std::string_view bytes, Message& message);

}  // namespace snmpbridge::snmp
