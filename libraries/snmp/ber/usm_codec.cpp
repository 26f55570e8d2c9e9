#include <limits>

#include "ber/ber_primitives.h"
#include "ber/usm_message.h"

namespace snmpbridge::snmp {
namespace {

using namespace ber;

std::string Sequence(std::string_view content) {
    std::string out;
    AppendTagged(out, kSequence, content);
    return out;
}

std::string ScopedPduTlv(const ScopedPdu& scoped) {
    std::string body;
    AppendTagged(body, kOctetString, scoped.contextEngineId);
    AppendTagged(body, kOctetString, scoped.contextName);
    body += PduTlv(scoped.pdu);
    return Sequence(body);
}

// The security parameters' SEQUENCE, and where the MAC's content starts in it.
std::string SecurityParametersTlv(const UsmParameters& usm, std::size_t& authOffset) {
    std::string body;
    AppendTagged(body, kOctetString, usm.engineId);
    AppendTagged(body, kInteger, SignedContent(usm.engineBoots));
    AppendTagged(body, kInteger, SignedContent(usm.engineTime));
    AppendTagged(body, kOctetString, usm.userName);
    std::string authTlv;
    AppendTagged(authTlv, kOctetString, usm.authParameters);
    const std::size_t authInBody = body.size() + authTlv.size() - usm.authParameters.size();
    body += authTlv;
    AppendTagged(body, kOctetString, usm.privParameters);
    const std::string out = Sequence(body);
    authOffset = out.size() - body.size() + authInBody;
    return out;
}

bool ReadNonNegative(Reader& reader, int32_t& number, const char* what, std::string& error) {
    const std::size_t before = reader.Offset();
    if (!ReadInteger32(reader, number, what, error)) return false;
    if (number >= 0) return true;
    error = FailAt(before, std::string(what) + " is negative");
    return false;
}

bool ReadHeader(Reader& fields, UsmMessage& message, std::string& error) {
    Reader reader;
    if (!Enter(fields, kSequence, "the message header", reader, error)) return false;
    if (!ReadNonNegative(reader, message.messageId, "the message id", error) ||
        !ReadNonNegative(reader, message.maxSize, "the largest message size", error)) {
        return false;
    }
    const std::size_t flagsAt = reader.Offset();
    std::string flags;
    if (!ReadOctets(reader, 1, flags, "the message flags", error)) return false;
    if (flags.size() != 1) {
        error = FailAt(flagsAt, "the message flags are not one byte");
        return false;
    }
    message.flags = static_cast<uint8_t>(flags[0]);
    const std::size_t modelAt = reader.Offset();
    int32_t model = 0;
    if (!ReadInteger32(reader, model, "the security model", error)) return false;
    if (model != kUsmSecurityModel) {
        error = FailAt(modelAt, "security model " + std::to_string(model) + " is not USM");
        return false;
    }
    return ExpectEnd(reader, "bytes after the message header", error);
}

bool ReadSecurityParameters(Reader& fields, UsmParameters& usm, std::size_t& authOffset, std::string& error) {
    Reader outer;
    Reader reader;
    if (!Enter(fields, kOctetString, "the security parameters", outer, error) ||
        !Enter(outer, kSequence, "the USM parameters", reader, error) ||
        !ExpectEnd(outer, "bytes after the USM parameters", error)) {
        return false;
    }
    if (!ReadOctets(reader, kMaxEngineId, usm.engineId, "the engine id", error) ||
        !ReadNonNegative(reader, usm.engineBoots, "the engine boots", error) ||
        !ReadNonNegative(reader, usm.engineTime, "the engine time", error) ||
        !ReadOctets(reader, kMaxUserName, usm.userName, "the user name", error)) {
        return false;
    }
    std::string_view auth;
    if (!reader.Expect(kOctetString, auth, authOffset, "the authentication parameters")) {
        error = reader.Error();
        return false;
    }
    if (auth.size() > kMaxSecurityField) {
        error = FailAt(authOffset, "authentication parameters of more than " +
                                       std::to_string(kMaxSecurityField) + " bytes");
        return false;
    }
    usm.authParameters = std::string(auth);
    if (!ReadOctets(reader, kMaxSecurityField, usm.privParameters, "the privacy parameters", error))
        return false;
    return ExpectEnd(reader, "bytes after the USM parameters", error);
}

bool ReadScoped(Reader& reader, ScopedPdu& scoped, std::string& error) {
    Reader fields;
    return Enter(reader, kSequence, "a scoped PDU", fields, error) &&
           ReadOctets(fields, kMaxEngineId, scoped.contextEngineId, "the context engine id", error) &&
           ReadOctets(fields, kMaxContextName, scoped.contextName, "the context name", error) &&
           ReadPdu(fields, scoped.pdu, error) && ExpectEnd(fields, "bytes after the PDU", error);
}

}  // namespace

std::string EncodeScopedPdu(const ScopedPdu& scoped) {
    return ScopedPduTlv(scoped);
}

std::string EncodeUsm(const UsmMessage& message) {
    std::string header;
    AppendTagged(header, kInteger, SignedContent(message.messageId));
    AppendTagged(header, kInteger, SignedContent(message.maxSize));
    AppendTagged(header, kOctetString, std::string(1, static_cast<char>(message.flags)));
    AppendTagged(header, kInteger, SignedContent(kUsmSecurityModel));

    std::size_t authOffset = 0;
    std::string body;
    AppendTagged(body, kInteger, SignedContent(kVersion3));
    body += Sequence(header);
    AppendTagged(body, kOctetString, SecurityParametersTlv(message.security, authOffset));
    if ((message.flags & flag::kPriv) != 0) {
        AppendTagged(body, kOctetString, message.encryptedPdu);
    } else {
        body += ScopedPduTlv(message.scoped);
    }
    return Sequence(body);
}

UsmDecodeResult DecodeUsm(std::string_view bytes, UsmMessage& message) {
    UsmDecodeResult result;
    message = UsmMessage{};
    Reader fields;
    int32_t version = 0;
    std::size_t versionOffset = 0;
    if (!OpenMessage(bytes, fields, version, versionOffset, result.error)) return result;
    if (version != kVersion3) {
        result.error = FailAt(versionOffset, "version " + std::to_string(version) + " is not v3");
        return result;
    }
    if (!ReadHeader(fields, message, result.error) ||
        !ReadSecurityParameters(fields, message.security, result.authOffset, result.error)) {
        return result;
    }
    if ((message.flags & flag::kPriv) != 0) {
        if (!ReadOctets(fields, kMaxMessageSize, message.encryptedPdu, "the encrypted PDU", result.error))
            return result;
    } else if (!ReadScoped(fields, message.scoped, result.error)) {
        return result;
    }
    result.ok = ExpectEnd(fields, "bytes after the scoped PDU", result.error);
    return result;
}

std::optional<int32_t> UsmMessageId(std::string_view bytes) {
    Reader fields;
    int32_t version = 0;
    std::size_t versionOffset = 0;
    std::string error;
    UsmMessage header;
    if (!OpenMessage(bytes, fields, version, versionOffset, error) || version != kVersion3 ||
        !ReadHeader(fields, header, error)) {
        return std::nullopt;
    }
    return header.messageId;
}

DecodeResult DecodeScopedPdu(std::string_view bytes, ScopedPdu& scoped) {
    DecodeResult result;
    scoped = ScopedPdu{};
    if (bytes.size() > kMaxMessageSize) {
        result.error = FailAt(kMaxMessageSize, "a scoped PDU larger than a datagram");
        return result;
    }
    Reader reader(bytes, 0);
    result.ok = ReadScoped(reader, scoped, result.error);
    return result;
}

bool SameUsmMessage(const UsmMessage& a, const UsmMessage& b) {
    const auto& x = a.security;
    const auto& y = b.security;
    const bool sameSecurity = x.engineId == y.engineId && x.engineBoots == y.engineBoots &&
                              x.engineTime == y.engineTime && x.userName == y.userName &&
                              x.authParameters == y.authParameters && x.privParameters == y.privParameters;
    const bool samePdu = (a.flags & flag::kPriv) != 0
                             ? a.encryptedPdu == b.encryptedPdu
                             : a.scoped.contextEngineId == b.scoped.contextEngineId &&
                                   a.scoped.contextName == b.scoped.contextName &&
                                   SamePdu(a.scoped.pdu, b.scoped.pdu);
    return a.messageId == b.messageId && a.maxSize == b.maxSize && a.flags == b.flags && sameSecurity &&
           samePdu;
}

}  // namespace snmpbridge::snmp
