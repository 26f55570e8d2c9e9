// The SNMP messages the library exchanges (community-based v1 and v2c; v3 in
// usm_message.h): a message holds one PDU, a PDU its variable bindings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "snmpbridge/snmp_version.h"

namespace snmpbridge::snmp {

// An object identifier, one entry per arc.
using Oid = std::vector<uint32_t>;

// "1.3.6.1.2.1" for {1, 3, 6, 1, 2, 1}.
std::string OidText(const Oid& oid);
// Whether `oid` starts with every arc of `prefix` (an OID starts with itself).
bool OidStartsWith(const Oid& oid, const Oid& prefix);

// The BER tag of every value type the library reads or writes.
enum class ValueType : uint8_t {
    Integer = 0x02,
    OctetString = 0x04,
    Null = 0x05,
    ObjectId = 0x06,
    IpAddress = 0x40,
    Counter32 = 0x41,
    Gauge32 = 0x42,
    TimeTicks = 0x43,
    Opaque = 0x44,
    Counter64 = 0x46,
    NoSuchObject = 0x80,    // v2c exceptions: no value of this object...
    NoSuchInstance = 0x81,  // ... or of this instance,
    EndOfMibView = 0x82,    // or nothing follows in the agent's view
};

struct Value {
    ValueType type = ValueType::Null;
    int64_t integer = 0;  // Integer (a signed 32-bit value), Counter32, Gauge32, TimeTicks
    uint64_t counter64 = 0;
    std::string bytes;  // OctetString, IpAddress, Opaque
    Oid oid;            // ObjectId

    static Value Int(int32_t number);
    static Value Text(std::string_view text);
    static Value Unsigned(ValueType type, uint32_t number);
    static Value ObjectIdentifier(Oid oid);
    static Value Exception(ValueType type);
    // NoSuchObject, NoSuchInstance or EndOfMibView.
    bool IsException() const;

    friend bool operator==(const Value& a, const Value& b);
};

struct VarBind {
    Oid name;
    Value value;  // Null in a request
    friend bool operator==(const VarBind& a, const VarBind& b) {
        return a.name == b.name && a.value == b.value;
    }
};

enum class PduType : uint8_t {
    Get = 0xA0,
    GetNext = 0xA1,
    Response = 0xA2,
    Set = 0xA3,
    GetBulk = 0xA5,
    Report = 0xA8,
};

// error-status values a Response may carry.
namespace error {
inline constexpr int32_t kNoError = 0;
inline constexpr int32_t kTooBig = 1;
inline constexpr int32_t kNoSuchName = 2;  // v1: the object does not exist or the walk has ended
inline constexpr int32_t kGenErr = 5;
}  // namespace error

struct Pdu {
    PduType type = PduType::Get;
    int32_t requestId = 0;
    // GetBulk: non-repeaters and max-repetitions in their place.
    int32_t errorStatus = 0;
    int32_t errorIndex = 0;
    std::vector<VarBind> varBinds;
};

// V3 messages are the USM codec's (usm_message.h).
struct Message {
    Version version = Version::V2c;
    std::string community;
    Pdu pdu;
};

bool SamePdu(const Pdu& a, const Pdu& b);
bool SameMessage(const Message& a, const Message& b);

}  // namespace snmpbridge::snmp
