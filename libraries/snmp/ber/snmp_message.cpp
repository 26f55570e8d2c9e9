#include "ber/snmp_message.h"

#include <utility>

namespace snmpbridge::snmp {

std::string OidText(const Oid& oid) {
    std::string text;
    for (const uint32_t arc : oid) {
        if (!text.empty()) text += '.';
        text += std::to_string(arc);
    }
    return text;
}

bool OidStartsWith(const Oid& oid, const Oid& prefix) {
    if (oid.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (oid[i] != prefix[i]) return false;
    }
    return true;
}

Value Value::Int(int32_t number) {
    Value value;
    value.type = ValueType::Integer;
    value.integer = number;
    return value;
}

Value Value::Text(std::string_view text) {
    Value value;
    value.type = ValueType::OctetString;
    value.bytes = std::string(text);
    return value;
}

Value Value::Unsigned(ValueType type, uint32_t number) {
    Value value;
    value.type = type;
    value.integer = number;
    return value;
}

Value Value::ObjectIdentifier(Oid oid) {
    Value value;
    value.type = ValueType::ObjectId;
    value.oid = std::move(oid);
    return value;
}

Value Value::Exception(ValueType type) {
    Value value;
    value.type = type;
    return value;
}

bool Value::IsException() const {
    return type == ValueType::NoSuchObject || type == ValueType::NoSuchInstance ||
           type == ValueType::EndOfMibView;
}

bool operator==(const Value& a, const Value& b) {
    return a.type == b.type && a.integer == b.integer && a.counter64 == b.counter64 && a.bytes == b.bytes &&
           a.oid == b.oid;
}

bool SamePdu(const Pdu& a, const Pdu& b) {
    return a.type == b.type && a.requestId == b.requestId && a.errorStatus == b.errorStatus &&
           a.errorIndex == b.errorIndex && a.varBinds == b.varBinds;
}

bool SameMessage(const Message& a, const Message& b) {
    return a.version == b.version && a.community == b.community && SamePdu(a.pdu, b.pdu);
}

}  // namespace snmpbridge::snmp
