// BER pieces shared by the community (v1, v2c) and the USM (v3) codecs:
// writing tagged values, a bounded reader of TLVs, integers and PDUs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ber/snmp_codec.h"
#include "ber/snmp_message.h"

namespace snmpbridge::snmp::ber {

inline constexpr uint8_t kSequence = 0x30;
inline constexpr uint8_t kInteger = static_cast<uint8_t>(ValueType::Integer);
inline constexpr uint8_t kOctetString = static_cast<uint8_t>(ValueType::OctetString);

// Appends tag, definite length and content.
void AppendTagged(std::string& out, uint8_t tag, std::string_view content);
// Two's complement, as few bytes as carry the sign.
std::string SignedContent(int64_t number);
// The PDU's TLV (its type as the tag).
std::string PduTlv(const Pdu& pdu);

// "offset N: what".
std::string FailAt(std::size_t offset, const std::string& what);

// Reads TLVs from a window of the message; every failure names the offset
// (counted from the message's first byte) where it was found.
class Reader {
public:
    Reader() = default;
    Reader(std::string_view bytes, std::size_t base) : bytes_(bytes), base_(base) {}

    bool AtEnd() const { return position_ == bytes_.size(); }
    // Where the next TLV starts, counted from the message's first byte.
    std::size_t Offset() const { return base_ + position_; }
    const std::string& Error() const { return error_; }

    // One TLV: its tag, and its content as a reader of its own.
    bool Next(uint8_t& tag, std::string_view& content, std::size_t& contentOffset) {
        if (position_ >= bytes_.size()) return Fail("a value is missing");
        tag = static_cast<uint8_t>(bytes_[position_]);
        if ((tag & 0x1F) == 0x1F) return Fail("multi-byte tags are not used in SNMP");
        ++position_;
        if (position_ >= bytes_.size()) return Fail("the length is missing");
        const auto first = static_cast<uint8_t>(bytes_[position_++]);
        std::size_t length = first;
        if (first == 0x80) return Fail("indefinite lengths are not allowed");
        if (first > 0x80) {
            const std::size_t count = first & 0x7F;
            if (count > 4) return Fail("length of more than four bytes");
            if (bytes_.size() - position_ < count) return Fail("the length runs past the end");
            length = 0;
            for (std::size_t i = 0; i < count; ++i)
                length = (length << 8) | static_cast<uint8_t>(bytes_[position_++]);
        }
        if (length > bytes_.size() - position_) return Fail("the value runs past the end");
        contentOffset = base_ + position_;
        content = bytes_.substr(position_, length);
        position_ += length;
        return true;
    }

    // A TLV that must carry `expected`.
    bool Expect(uint8_t expected, std::string_view& content, std::size_t& contentOffset, const char* what) {
        const std::size_t at = position_;
        uint8_t tag = 0;
        if (!Next(tag, content, contentOffset)) return false;
        if (tag != expected) {
            position_ = at;
            return Fail(std::string(what) + " expected");
        }
        return true;
    }

    bool Fail(const std::string& what) {
        if (error_.empty()) error_ = "offset " + std::to_string(base_ + position_) + ": " + what;
        return false;
    }

private:
    std::string_view bytes_;
    std::size_t base_ = 0;
    std::size_t position_ = 0;
    std::string error_;
};

// The one SEQUENCE that fills `bytes` (at most kMaxMessageSize), its first
// field read as the version (found at `versionOffset`): `fields` reads on.
bool OpenMessage(std::string_view bytes, Reader& fields, int32_t& version, std::size_t& versionOffset,
                 std::string& error);
// Fails with `what` unless `reader` has nothing left.
bool ExpectEnd(Reader& reader, const char* what, std::string& error);
// A TLV with `tag` whose content `inner` then reads.
bool Enter(Reader& reader, uint8_t tag, const char* what, Reader& inner, std::string& error);
// An INTEGER TLV that fits 32 bits.
bool ReadInteger32(Reader& reader, int32_t& number, const char* what, std::string& error);
// An OCTET STRING TLV of at most `maxSize` bytes.
bool ReadOctets(Reader& reader, std::size_t maxSize, std::string& bytes, const char* what,
                std::string& error);
// A PDU TLV of a known type, its bindings bounded (kMaxVarBinds, kMaxOidArcs).
bool ReadPdu(Reader& reader, Pdu& pdu, std::string& error);

}  // namespace snmpbridge::snmp::ber
