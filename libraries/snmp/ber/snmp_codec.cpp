#include "ber/snmp_codec.h"

#include <algorithm>
#include <array>
#include <limits>

#include "ber/ber_primitives.h"

namespace snmpbridge::snmp {
namespace ber {
namespace {

// Room reserved for a message written: a request of one binding fits.
constexpr std::size_t kTypicalRequestSize = 64;

// --- encoding ------------------------------------------------------------------

std::size_t LengthBytes(std::size_t length, std::array<char, sizeof(std::size_t)>& bytes) {
    std::size_t count = 0;
    for (std::size_t rest = length; rest != 0; rest >>= 8) bytes[count++] = static_cast<char>(rest & 0xFF);
    return count;
}

void AppendLength(std::string& out, std::size_t length) {
    if (length < 0x80) {
        out += static_cast<char>(length);
        return;
    }
    std::array<char, sizeof(std::size_t)> bytes{};
    std::size_t count = LengthBytes(length, bytes);
    out += static_cast<char>(0x80 | count);
    while (count > 0) out += bytes[--count];
}

// Appends a TLV whose content `writeContent` appends to `out` after the tag:
// the length is filled in afterwards (its further bytes moved in before the
// content when it is 128 or more), so nested TLVs need no strings of their own.
template <typename WriteContent>
void AppendTlv(std::string& out, uint8_t tag, WriteContent&& writeContent) {
    out += static_cast<char>(tag);
    const std::size_t lengthAt = out.size();
    out += '\0';
    writeContent();
    const std::size_t length = out.size() - lengthAt - 1;
    if (length < 0x80) {
        out[lengthAt] = static_cast<char>(length);
        return;
    }
    std::array<char, sizeof(std::size_t)> bytes{};
    const std::size_t count = LengthBytes(length, bytes);
    std::array<char, sizeof(std::size_t)> bigEndian{};
    for (std::size_t i = 0; i < count; ++i) bigEndian[i] = bytes[count - 1 - i];
    out[lengthAt] = static_cast<char>(0x80 | count);
    out.insert(lengthAt + 1, bigEndian.data(), count);
}

// Two's complement, as few bytes as carry the sign.
void AppendSigned(std::string& out, int64_t number) {
    int shift = 56;
    while (shift > 0) {
        const auto first = static_cast<uint8_t>((static_cast<uint64_t>(number) >> shift) & 0xFF);
        const auto next = static_cast<uint8_t>((static_cast<uint64_t>(number) >> (shift - 8)) & 0xFF);
        if (!((first == 0x00 && (next & 0x80) == 0) || (first == 0xFF && (next & 0x80) != 0))) break;
        shift -= 8;
    }
    for (; shift >= 0; shift -= 8) out += static_cast<char>((static_cast<uint64_t>(number) >> shift) & 0xFF);
}

// An unsigned number: a leading zero byte when its top bit is set.
void AppendUnsigned(std::string& out, uint64_t number) {
    int shift = 56;
    while (shift > 0 && ((number >> shift) & 0xFF) == 0) shift -= 8;
    if (((number >> shift) & 0x80) != 0) out += '\0';
    for (; shift >= 0; shift -= 8) out += static_cast<char>((number >> shift) & 0xFF);
}

void AppendArc(std::string& out, uint64_t arc) {
    std::array<char, 10> groups{};
    std::size_t count = 0;
    do {
        groups[count++] = static_cast<char>(arc & 0x7F);
        arc >>= 7;
    } while (arc != 0);
    while (count > 1) out += static_cast<char>(groups[--count] | 0x80);
    out += groups[0];
}

void AppendOidContent(std::string& out, const Oid& oid) {
    const bool encodable = oid.size() >= 2 && oid[0] <= 2 && (oid[0] == 2 || oid[1] < 40);
    if (!encodable) {
        out += '\0';  // 0.0
        return;
    }
    AppendArc(out, uint64_t{oid[0]} * 40 + oid[1]);
    for (std::size_t i = 2; i < oid.size(); ++i) AppendArc(out, oid[i]);
}

void AppendValue(std::string& out, const Value& value) {
    const auto tag = static_cast<uint8_t>(value.type);
    switch (value.type) {
        case ValueType::Integer:
            AppendTlv(out, tag, [&] { AppendSigned(out, value.integer); });
            break;
        case ValueType::OctetString:
        case ValueType::IpAddress:
        case ValueType::Opaque:
            AppendTagged(out, tag, value.bytes);
            break;
        case ValueType::ObjectId:
            AppendTlv(out, tag, [&] { AppendOidContent(out, value.oid); });
            break;
        case ValueType::Counter32:
        case ValueType::Gauge32:
        case ValueType::TimeTicks:
            AppendTlv(out, tag,
                      [&] { AppendUnsigned(out, static_cast<uint64_t>(value.integer) & 0xFFFFFFFFu); });
            break;
        case ValueType::Counter64:
            AppendTlv(out, tag, [&] { AppendUnsigned(out, value.counter64); });
            break;
        case ValueType::Null:
        case ValueType::NoSuchObject:
        case ValueType::NoSuchInstance:
        case ValueType::EndOfMibView:
            AppendTagged(out, tag, {});
            break;
    }
}

void AppendInteger(std::string& out, int64_t number) {
    AppendTlv(out, kInteger, [&] { AppendSigned(out, number); });
}

void AppendPdu(std::string& out, const Pdu& pdu) {
    AppendTlv(out, static_cast<uint8_t>(pdu.type), [&] {
        AppendInteger(out, pdu.requestId);
        AppendInteger(out, pdu.errorStatus);
        AppendInteger(out, pdu.errorIndex);
        AppendTlv(out, kSequence, [&] {
            for (const VarBind& varBind : pdu.varBinds) {
                AppendTlv(out, kSequence, [&] {
                    AppendTlv(out, static_cast<uint8_t>(ValueType::ObjectId),
                              [&] { AppendOidContent(out, varBind.name); });
                    AppendValue(out, varBind.value);
                });
            }
        });
    });
}

// --- decoding ------------------------------------------------------------------

bool ReadSigned(std::string_view content, std::size_t offset, int64_t low, int64_t high, int64_t& number,
                std::string& error) {
    if (content.empty() || content.size() > 8) {
        error = FailAt(offset, "an integer of " + std::to_string(content.size()) + " bytes");
        return false;
    }
    uint64_t bits = (static_cast<uint8_t>(content[0]) & 0x80) != 0 ? ~uint64_t{0} : 0;
    for (const char byte : content) bits = (bits << 8) | static_cast<uint8_t>(byte);
    number = static_cast<int64_t>(bits);
    if (number < low || number > high) {
        error = FailAt(offset, "integer out of range");
        return false;
    }
    return true;
}

bool ReadUnsigned(std::string_view content, std::size_t offset, uint64_t high, uint64_t& number,
                  std::string& error) {
    if (content.empty() || content.size() > 9 || (content.size() == 9 && content[0] != '\0') ||
        (static_cast<uint8_t>(content[0]) & 0x80) != 0) {
        error = FailAt(offset, "not an unsigned number");
        return false;
    }
    number = 0;
    for (const char byte : content) number = (number << 8) | static_cast<uint8_t>(byte);
    if (number > high) {
        error = FailAt(offset, "unsigned number out of range");
        return false;
    }
    return true;
}

bool ReadOid(std::string_view content, std::size_t offset, Oid& oid, std::string& error) {
    oid.clear();
    if (content.empty()) {
        error = FailAt(offset, "an empty object identifier");
        return false;
    }
    std::array<uint32_t, kMaxOidArcs + 1> arcs;  // one past the limit: the arc that breaks it
    std::size_t count = 0;
    const auto tooMany = [&](std::size_t at) {
        error = FailAt(offset + at, "more than " + std::to_string(kMaxOidArcs) + " arcs");
        return false;
    };
    uint64_t arc = 0;
    bool startOfArc = true;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const auto byte = static_cast<uint8_t>(content[i]);
        if (startOfArc && byte < 0x80 && count != 0) {  // most arcs: one byte
            if (count == kMaxOidArcs) return tooMany(i);
            arcs[count++] = byte;
            continue;
        }
        if (startOfArc && byte == 0x80) {
            error = FailAt(offset + i, "an arc with a leading zero group");
            return false;
        }
        arc = (arc << 7) | (byte & 0x7F);
        if (arc > std::numeric_limits<uint32_t>::max()) {
            error = FailAt(offset + i, "an arc above 4294967295");
            return false;
        }
        startOfArc = (byte & 0x80) == 0;
        if (!startOfArc) continue;
        if (count == 0) {
            const uint32_t first = arc < 40 ? 0 : arc < 80 ? 1 : 2;
            arcs[count++] = first;
            arcs[count++] = static_cast<uint32_t>(arc - uint64_t{first} * 40);
        } else {
            arcs[count++] = static_cast<uint32_t>(arc);
        }
        if (count > kMaxOidArcs) return tooMany(i);
        arc = 0;
    }
    if (!startOfArc) {
        error = FailAt(offset + content.size(), "the last arc is cut off");
        return false;
    }
    oid.assign(arcs.begin(), arcs.begin() + static_cast<std::ptrdiff_t>(count));
    return true;
}

bool ReadValue(uint8_t tag, std::string_view content, std::size_t offset, Value& value, std::string& error) {
    value = Value{};
    value.type = static_cast<ValueType>(tag);
    uint64_t number = 0;
    switch (value.type) {
        case ValueType::Integer:
            return ReadSigned(content, offset, std::numeric_limits<int32_t>::min(),
                              std::numeric_limits<int32_t>::max(), value.integer, error);
        case ValueType::OctetString:
        case ValueType::Opaque:
            value.bytes = std::string(content);
            return true;
        case ValueType::IpAddress:
            if (content.size() != 4) {
                error = FailAt(offset, "an IpAddress is four bytes");
                return false;
            }
            value.bytes = std::string(content);
            return true;
        case ValueType::ObjectId:
            return ReadOid(content, offset, value.oid, error);
        case ValueType::Counter32:
        case ValueType::Gauge32:
        case ValueType::TimeTicks:
            if (!ReadUnsigned(content, offset, std::numeric_limits<uint32_t>::max(), number, error))
                return false;
            value.integer = static_cast<int64_t>(number);
            return true;
        case ValueType::Counter64:
            return ReadUnsigned(content, offset, std::numeric_limits<uint64_t>::max(), value.counter64,
                                error);
        case ValueType::Null:
        case ValueType::NoSuchObject:
        case ValueType::NoSuchInstance:
        case ValueType::EndOfMibView:
            if (!content.empty()) {
                error = FailAt(offset, "a null value with content");
                return false;
            }
            return true;
    }
    error = FailAt(offset, "unknown value type " + std::to_string(tag));
    return false;
}

// Bytes of a binding as tables' rows come (a name of a dozen arcs and a
// short value): what room is reserved for, without a pass over the list.
constexpr std::size_t kTypicalVarBindSize = 16;

bool ReadVarBinds(std::string_view list, std::size_t base, std::vector<VarBind>& varBinds,
                  std::string& error) {
    varBinds.reserve(std::min(list.size() / kTypicalVarBindSize + 1, kMaxVarBinds));
    Reader reader(list, base);
    while (!reader.AtEnd()) {
        if (varBinds.size() == kMaxVarBinds) {
            reader.Fail("more than " + std::to_string(kMaxVarBinds) + " variable bindings");
            error = reader.Error();
            return false;
        }
        std::string_view content;
        std::size_t offset = 0;
        if (!reader.Expect(kSequence, content, offset, "a variable binding")) {
            error = reader.Error();
            return false;
        }
        Reader binding(content, offset);
        VarBind varBind;
        std::string_view part;
        std::size_t partOffset = 0;
        if (!binding.Expect(static_cast<uint8_t>(ValueType::ObjectId), part, partOffset, "a name")) {
            error = binding.Error();
            return false;
        }
        if (!ReadOid(part, partOffset, varBind.name, error)) return false;
        uint8_t tag = 0;
        if (!binding.Next(tag, part, partOffset)) {
            error = binding.Error();
            return false;
        }
        if (!ReadValue(tag, part, partOffset, varBind.value, error)) return false;
        if (!binding.AtEnd()) {
            binding.Fail("a variable binding holds more than a name and a value");
            error = binding.Error();
            return false;
        }
        varBinds.push_back(std::move(varBind));
    }
    return true;
}

bool KnownPdu(uint8_t tag) {
    switch (static_cast<PduType>(tag)) {
        case PduType::Get:
        case PduType::GetNext:
        case PduType::Response:
        case PduType::Set:
        case PduType::GetBulk:
        case PduType::Report:
            return true;
    }
    return false;
}

}  // namespace

void AppendTagged(std::string& out, uint8_t tag, std::string_view content) {
    out += static_cast<char>(tag);
    AppendLength(out, content.size());
    out += content;
}

std::string SignedContent(int64_t number) {
    std::string bytes;
    AppendSigned(bytes, number);
    return bytes;
}

std::string FailAt(std::size_t offset, const std::string& what) {
    return "offset " + std::to_string(offset) + ": " + what;
}

bool ReadInteger32(Reader& reader, int32_t& number, const char* what, std::string& error) {
    std::string_view content;
    std::size_t offset = 0;
    if (!reader.Expect(kInteger, content, offset, what)) {
        error = reader.Error();
        return false;
    }
    int64_t wide = 0;
    if (!ReadSigned(content, offset, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                    wide, error)) {
        return false;
    }
    number = static_cast<int32_t>(wide);
    return true;
}

bool ReadOctets(Reader& reader, std::size_t maxSize, std::string& bytes, const char* what,
                std::string& error) {
    std::string_view content;
    std::size_t offset = 0;
    if (!reader.Expect(kOctetString, content, offset, what)) {
        error = reader.Error();
        return false;
    }
    if (content.size() > maxSize) {
        error = FailAt(offset, std::string(what) + " of more than " + std::to_string(maxSize) + " bytes");
        return false;
    }
    bytes = std::string(content);
    return true;
}

bool ReadPdu(Reader& reader, Pdu& pdu, std::string& error) {
    uint8_t tag = 0;
    std::string_view content;
    std::size_t offset = 0;
    if (!reader.Next(tag, content, offset)) {
        error = reader.Error();
        return false;
    }
    if (!KnownPdu(tag)) {
        error = FailAt(offset, "unknown PDU type " + std::to_string(tag));
        return false;
    }
    pdu.type = static_cast<PduType>(tag);
    Reader fields(content, offset);
    if (!ReadInteger32(fields, pdu.requestId, "a request id", error) ||
        !ReadInteger32(fields, pdu.errorStatus, "an error status", error) ||
        !ReadInteger32(fields, pdu.errorIndex, "an error index", error)) {
        return false;
    }
    std::string_view list;
    std::size_t listOffset = 0;
    if (!fields.Expect(kSequence, list, listOffset, "the variable bindings")) {
        error = fields.Error();
        return false;
    }
    if (!fields.AtEnd()) {
        fields.Fail("bytes after the variable bindings");
        error = fields.Error();
        return false;
    }
    return ReadVarBinds(list, listOffset, pdu.varBinds, error);
}

std::string PduTlv(const Pdu& pdu) {
    std::string out;
    AppendPdu(out, pdu);
    return out;
}

bool OpenMessage(std::string_view bytes, Reader& fields, int32_t& version, std::size_t& versionOffset,
                 std::string& error) {
    if (bytes.size() > kMaxMessageSize) {
        error = FailAt(kMaxMessageSize, "a message larger than a datagram");
        return false;
    }
    Reader outer(bytes, 0);
    std::string_view body;
    if (!outer.Expect(kSequence, body, versionOffset, "a message")) {
        error = outer.Error();
        return false;
    }
    if (!ExpectEnd(outer, "bytes after the message", error)) return false;
    fields = Reader(body, versionOffset);
    return ReadInteger32(fields, version, "the version", error);
}

bool Enter(Reader& reader, uint8_t tag, const char* what, Reader& inner, std::string& error) {
    std::string_view content;
    std::size_t offset = 0;
    if (!reader.Expect(tag, content, offset, what)) {
        error = reader.Error();
        return false;
    }
    inner = Reader(content, offset);
    return true;
}

bool ExpectEnd(Reader& reader, const char* what, std::string& error) {
    if (reader.AtEnd()) return true;
    reader.Fail(what);
    error = reader.Error();
    return false;
}

}  // namespace ber

using namespace ber;

std::string Encode(const Message& message) {
    std::string out;
    out.reserve(kTypicalRequestSize + message.community.size());
    AppendTlv(out, kSequence, [&] {
        AppendInteger(out, static_cast<int32_t>(message.version));
        AppendTagged(out, kOctetString, message.community);
        AppendPdu(out, message.pdu);
    });
    return out;
}

DecodeResult Decode(std::string_view bytes, Message& message) {
    DecodeResult result;
    message = Message{};
    Reader fields;
    int32_t version = 0;
    std::size_t versionOffset = 0;
    if (!OpenMessage(bytes, fields, version, versionOffset, result.error)) return result;
    if (version != 0 && version != 1) {
        result.error = FailAt(versionOffset, "version " + std::to_string(version) + " is not v1 or v2c");
        return result;
    }
    message.version = static_cast<Version>(version);
    if (!ReadOctets(fields, kMaxMessageSize, message.community, "the community", result.error)) return result;
    if (!ReadPdu(fields, message.pdu, result.error)) return result;
    result.ok = ExpectEnd(fields, "bytes after the PDU", result.error);
    return result;
}

}  // namespace snmpbridge::snmp
