// SNMPv3 messages with the User-based Security Model: the header, the USM
// security parameters, and the scoped PDU in plain text or encrypted. The
// codec reads only the bytes it is given and bounds every field, as the
// community codec does (snmp_codec.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ber/snmp_codec.h"
#include "ber/snmp_message.h"

namespace snmpbridge::snmp {

inline constexpr int32_t kVersion3 = 3;
inline constexpr int32_t kUsmSecurityModel = 3;
// Bounds of the USM fields (RFC 3411 and 3414: engine ids of 5 to 32 bytes,
// user names up to 32; MACs and salts are far shorter than 64).
inline constexpr std::size_t kMaxEngineId = 32;
inline constexpr std::size_t kMaxUserName = 32;
inline constexpr std::size_t kMaxSecurityField = 64;
inline constexpr std::size_t kMaxContextName = 32;

// msgFlags bits.
namespace flag {
inline constexpr uint8_t kAuth = 0x01;
inline constexpr uint8_t kPriv = 0x02;
inline constexpr uint8_t kReportable = 0x04;
}  // namespace flag

struct UsmParameters {
    std::string engineId;
    int32_t engineBoots = 0;
    int32_t engineTime = 0;
    std::string userName;
    std::string authParameters;  // the MAC, or as many zero bytes while it is computed
    std::string privParameters;  // the salt of an encrypted PDU
};

struct ScopedPdu {
    std::string contextEngineId;
    std::string contextName;
    Pdu pdu;
};

struct UsmMessage {
    int32_t messageId = 0;
    int32_t maxSize = static_cast<int32_t>(kMaxMessageSize);
    uint8_t flags = 0;
    UsmParameters security;
    // With flag::kPriv, `encryptedPdu` holds the encrypted scoped PDU;
    // otherwise `scoped` is the scoped PDU.
    std::string encryptedPdu;
    ScopedPdu scoped;
};

// A decoded message, and where its MAC is: the authentication covers the
// whole message with those bytes zeroed.
struct UsmDecodeResult : DecodeResult {
    std::size_t authOffset = 0;
};

std::string EncodeUsm(const UsmMessage& message);
// A version-3 message of the USM security model that fills `bytes` exactly.
UsmDecodeResult DecodeUsm(std::string_view bytes, UsmMessage& message);

// The message id of a version-3 message of the USM security model, read
// from its header alone (what follows is not read): which request a reply
// is for, before it is judged.
std::optional<int32_t> UsmMessageId(std::string_view bytes);

// The scoped PDU alone: what is encrypted, and what decryption gives.
std::string EncodeScopedPdu(const ScopedPdu& scoped);
// Reads a scoped PDU from the start of `bytes`; what follows it is padding
// and ignored.
DecodeResult DecodeScopedPdu(std::string_view bytes, ScopedPdu& scoped);

bool SameUsmMessage(const UsmMessage& a, const UsmMessage& b);

}  // namespace snmpbridge::snmp
