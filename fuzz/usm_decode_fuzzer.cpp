// The SNMPv3 side of the SNMP bridge on any bytes: the USM message codec
// (libraries/snmp/ber/usm_message.h) holds to the round trip the community
// codec does and reads a decoded message's id from its header alone, the
// scoped-PDU reader (what decryption gives) reads only its bytes, and a
// session that has discovered its engine judges the bytes as a reply
// without failing (usm_session.h).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ber/usm_message.h"
#include "fuzz_check.h"
#include "usm/usm_session.h"

using vezavodi::fuzz::Require;
namespace snmp = snmpbridge::snmp;
namespace usm = snmpbridge::usm;

namespace {

// A session past discovery, made once (its keys take a million hashed bytes).
usm::UsmSession& DiscoveredSession() {
    static usm::UsmSession session = [] {
        usm::UsmUser user;
        user.name = "fuzz";
        user.authKey = *usm::PassphraseKey(user.auth.hash, "fuzz-passphrase");
        user.privKey = user.authKey;
        usm::UsmSession made(std::move(user));
        snmp::UsmMessage report;
        report.messageId = 1;
        report.security.engineId = "fuzz-engine";
        report.scoped.pdu.type = snmp::PduType::Report;
        made.TakeDiscovery(snmp::EncodeUsm(report), 1);
        return made;
    }();
    return session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    snmp::ScopedPdu scoped;
    const snmp::DecodeResult scopedResult = snmp::DecodeScopedPdu(bytes, scoped);
    Require(scopedResult.ok || scopedResult.error.rfind("offset ", 0) == 0,
            "a scoped PDU error without offset");

    snmp::UsmMessage first;
    const snmp::UsmDecodeResult result = snmp::DecodeUsm(bytes, first);
    const std::optional<int32_t> messageId = snmp::UsmMessageId(bytes);
    if (!result.ok) {
        Require(result.error.rfind("offset ", 0) == 0, "a decoding error does not name the offset");
        return 0;
    }
    Require(messageId == first.messageId, "the header's message id is not the decoded message's");
    Require(result.authOffset + first.security.authParameters.size() <= bytes.size(), "the MAC lies outside");
    const std::string encoded = snmp::EncodeUsm(first);
    snmp::UsmMessage second;
    Require(snmp::DecodeUsm(encoded, second).ok, "the encoding of a decoded message does not decode");
    Require(snmp::SameUsmMessage(first, second), "decode -> encode -> decode gives another message");
    Require(snmp::EncodeUsm(second) == encoded, "encoding is not stable");

    snmp::Pdu response;
    DiscoveredSession().TakeReply(bytes, first.messageId, first.scoped.pdu.requestId, response);
    return 0;
}
