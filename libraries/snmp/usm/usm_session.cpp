/*
 * Carries one user's requests to one engine and sorts the datagrams that come back into drop,
 * answer, resync or refused. TakeDiscovery has to succeed first, since it sets the engine id,
 * localized keys and clock that Request writes with and TakeReply checks against. Request encrypts
 * the scoped PDU and then signs the whole message; TakeReply goes the other way, checking the MAC
 * before it decrypts or lets a reply move the clock.
 */
#include "usm/usm_session.h"

#include <array>

#include "ber/usm_message.h"
#include "corvane/result_codes.h"
#include "security/crypto.h"

namespace snmpbridge::usm {
namespace {

namespace security = corvane::security;
using snmp::Oid;

constexpr std::size_t kSaltLength = 8;

// usmStats counters (1.3.6.1.6.3.15.1.1.n.0) an agent reports errors with.
enum class UsmStat : uint32_t {
    UnsupportedSecLevels = 1,
    NotInTimeWindows = 2,
    UnknownUserNames = 3,
    UnknownEngineIds = 4,
    WrongDigests = 5,
    DecryptionErrors = 6,
};

// The usmStats counter a Report names, or none.
std::optional<UsmStat> ReportedStat(const snmp::Pdu& pdu) {
    static const Oid kUsmStats = {1, 3, 6, 1, 6, 3, 15, 1, 1};
    if (pdu.type != snmp::PduType::Report || pdu.varBinds.empty()) return std::nullopt;
    const Oid& name = pdu.varBinds.front().name;
    // The name must be the nine-number prefix, a counter and a final 0: 1.3.6.1.6.3.15.1.1.5.0
    // gives counter 5, WrongDigests.
    if (!snmp::OidStartsWith(name, kUsmStats) || name.size() != kUsmStats.size() + 2 || name.back() != 0)
        return std::nullopt;
    const uint32_t counter = name[kUsmStats.size()];
    if (counter < 1 || counter > 6) return std::nullopt;
    return static_cast<UsmStat>(counter);
}

// The result code of an error report: what the agent refused.
int32_t RefusalOf(UsmStat stat) {
    switch (stat) {
        case UsmStat::UnknownUserNames:
            return corvane::kSnmpv3UnknownUser;
        case UsmStat::WrongDigests:
        case UsmStat::DecryptionErrors:
            return corvane::kSnmpv3WrongPassphrase;
        case UsmStat::UnsupportedSecLevels:
            return corvane::kSnmpv3UnsupportedLevel;
        // TakeReply handles NotInTimeWindows itself before calling here; it is listed so that the
        // switch covers each counter.
        case UsmStat::NotInTimeWindows:
        case UsmStat::UnknownEngineIds:
            break;
    }
    return corvane::kAccessDenied;
}

// Looks at all bytes instead of stopping at the first difference, so the time taken does not show
// how much of a MAC matched.
bool SameBytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

void AppendBigEndian(std::string& out, uint32_t number) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((number >> shift) & 0xFF);
}

// RFC 3826: boots and time of the authoritative engine, then the salt.
std::string AesIv(int32_t boots, int32_t time, std::string_view salt) {
    // 4 bytes of boots, 4 of time and 8 of salt make the 16 bytes of one AES block.
    std::string iv;
    AppendBigEndian(iv, static_cast<uint32_t>(boots));
    AppendBigEndian(iv, static_cast<uint32_t>(time));
    iv.append(salt);
    return iv;
}

// TakeDiscovery refuses a shorter privacy key, so after discovery this cut yields a full 16 bytes.
std::string_view AesKey(const Secret& privKey) {
    return privKey.Reveal().substr(0, kAesKeyLength);
}

}  // namespace

// A random starting salt keeps a new session with the same keys from repeating the IVs of an
// earlier one.
UsmSession::UsmSession(UsmUser user) : user_(std::move(user)) {
    if (const auto random = security::RandomBytes(sizeof salt_)) {
        for (const char byte : *random) salt_ = (salt_ << 8) | static_cast<uint8_t>(byte);
    }
}

std::string UsmSession::DiscoveryRequest(int32_t messageId, int32_t requestId) const {
    snmp::UsmMessage message;
    message.messageId = messageId;
    // Without the reportable flag an agent would not send back the Report that discovery waits
    // for.
    message.flags = snmp::flag::kReportable;
    message.scoped.pdu.type = snmp::PduType::Get;
    message.scoped.pdu.requestId = requestId;
    return snmp::EncodeUsm(message);
}

Verdict UsmSession::TakeDiscovery(std::string_view datagram, int32_t messageId) {
    snmp::UsmMessage reply;
    if (!snmp::DecodeUsm(datagram, reply).ok || reply.messageId != messageId ||
        (reply.flags & snmp::flag::kPriv) != 0 || reply.scoped.pdu.type != snmp::PduType::Report ||
        reply.security.engineId.empty()) {
        return Verdict::Drop;
    }
    // Both keys are made and checked before the engine id, keys or clock are replaced, so a
    // refused discovery leaves those as they were.
    auto authKey = LocalizedKey(user_.auth.hash, user_.authKey, reply.security.engineId);
    auto privKey = LocalizedKey(user_.auth.hash, user_.privKey, reply.security.engineId);
    if (!authKey || !privKey || privKey->Reveal().size() < kAesKeyLength)
        return Refuse(corvane::kAccessDenied);
    engineId_ = reply.security.engineId;
    authKey_ = std::move(*authKey);
    privKey_ = std::move(*privKey);
    boots_ = reply.security.engineBoots;
    time_ = reply.security.engineTime;
    timeTaken_ = Clock::now();
    return Verdict::Answer;
}

// Adds the seconds since the clock was last taken: time 1000 taken 20 seconds ago gives 1020. The
// sum is 64-bit and capped at the largest int32_t, so it cannot wrap to a negative time.
int32_t UsmSession::EstimatedTime() const {
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - timeTaken_).count();
    const int64_t estimate = int64_t{time_} + elapsed;
    return estimate > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(estimate);
}

void UsmSession::TakeClock(int32_t boots, int32_t time) {
    boots_ = boots;
    time_ = time;
    timeTaken_ = Clock::now();
}

// Two requests in the same second share boots and time, so only the changed salt keeps their IVs
// apart.
std::string UsmSession::NextSalt() {
    ++salt_;
    std::string salt;
    AppendBigEndian(salt, static_cast<uint32_t>(salt_ >> 32));
    AppendBigEndian(salt, static_cast<uint32_t>(salt_));
    return salt;
}

std::optional<std::string> UsmSession::Request(const snmp::Pdu& pdu, int32_t messageId) {
    snmp::UsmMessage message;
    message.messageId = messageId;
    message.flags = snmp::flag::kAuth | snmp::flag::kPriv | snmp::flag::kReportable;
    auto& usm = message.security;
    usm.engineId = engineId_;
    usm.engineBoots = boots_;
    usm.engineTime = EstimatedTime();
    usm.userName = user_.name;
    usm.privParameters = NextSalt();
    const snmp::ScopedPdu scoped{engineId_, "", pdu};
    std::string plain = snmp::EncodeScopedPdu(scoped);
    // The IV uses the very values placed in the message, not a second clock estimate, because the
    // receiver rebuilds it from those fields.
    auto encrypted = security::Aes128Cfb(security::CipherDirection::Encrypt, AesKey(privKey_),
                                         AesIv(usm.engineBoots, usm.engineTime, usm.privParameters), plain);
    security::WipeBytes(plain);
    if (!encrypted) return std::nullopt;
    message.encryptedPdu = std::move(*encrypted);

    // The MAC covers the message with zeros in the MAC's own place. They already have the final
    // length (24 bytes for SHA-256), so the second encoding below changes those bytes and nothing
    // else.
    usm.authParameters.assign(user_.auth.macLength, '\0');
    std::string datagram = snmp::EncodeUsm(message);
    const auto mac = security::Hmac(user_.auth.hash, authKey_.Reveal(), datagram);
    if (!mac || mac->size() < user_.auth.macLength) return std::nullopt;
    usm.authParameters = mac->substr(0, user_.auth.macLength);
    return snmp::EncodeUsm(message);
}

Verdict UsmSession::Refuse(int32_t code) {
    refusal_ = code;
    return Verdict::Refused;
}

// Recomputes the MAC over the received bytes with its field zeroed. Encoding the decoded message
// again would not do, as another encoder may write the same values in different bytes.
bool UsmSession::Authentic(std::string_view datagram, std::size_t authOffset, std::string_view mac) const {
    if (mac.size() != user_.auth.macLength || authOffset + mac.size() > datagram.size()) return false;
    std::string zeroed(datagram);
    zeroed.replace(authOffset, mac.size(), mac.size(), '\0');
    const auto expected = security::Hmac(user_.auth.hash, authKey_.Reveal(), zeroed);
    return expected && expected->size() >= mac.size() && SameBytes(expected->substr(0, mac.size()), mac);
}

// Writes `response` only for an Answer; with other verdicts the caller's PDU stays untouched.
Verdict UsmSession::TakeReply(std::string_view datagram, int32_t messageId, int32_t requestId,
                              snmp::Pdu& response) {
    snmp::UsmMessage reply;
    const snmp::UsmDecodeResult decoded = snmp::DecodeUsm(datagram, reply);
    if (!decoded.ok || reply.messageId != messageId) return Verdict::Drop;
    const auto& usm = reply.security;

    if ((reply.flags & snmp::flag::kAuth) == 0) {
        // The agent's error reports come unauthenticated: an unknown user, a
        // wrong digest (a wrong passphrase) or what it could not decrypt.
        if ((reply.flags & snmp::flag::kPriv) != 0) return Verdict::Drop;
        const auto stat = ReportedStat(reply.scoped.pdu);
        // A time-window report without authentication is dropped, because the clock may be reset
        // only by a message whose MAC was checked.
        return stat && *stat != UsmStat::NotInTimeWindows ? Refuse(RefusalOf(*stat)) : Verdict::Drop;
    }
    if (usm.engineId != engineId_ || usm.userName != user_.name ||
        !Authentic(datagram, decoded.authOffset, usm.authParameters)) {
        return Verdict::Drop;
    }

    snmp::ScopedPdu scoped;
    if ((reply.flags & snmp::flag::kPriv) != 0) {
        if (usm.privParameters.size() != kSaltLength) return Verdict::Drop;
        // Decrypts with the boots and time the reply carries, which may differ from this side's
        // estimate.
        auto plain = security::Aes128Cfb(security::CipherDirection::Decrypt, AesKey(privKey_),
                                         AesIv(usm.engineBoots, usm.engineTime, usm.privParameters),
                                         reply.encryptedPdu);
        if (!plain) return Verdict::Drop;
        const bool read = snmp::DecodeScopedPdu(*plain, scoped).ok;
        security::WipeBytes(*plain);
        if (!read) return Verdict::Drop;
    } else {
        scoped = std::move(reply.scoped);
    }

    // Comes before the replay test: a resync report may carry a clock far behind the estimate, and
    // that test would drop it.
    if (const auto stat = ReportedStat(scoped.pdu)) {
        if (*stat != UsmStat::NotInTimeWindows) return Refuse(RefusalOf(*stat));
        TakeClock(usm.engineBoots, usm.engineTime);
        return Verdict::Resync;
    }
    // An authentic reply from before the engine's last boot, or too old, is
    // a replay.
    const int32_t estimate = EstimatedTime();
    // With equal boots and an estimate of 1000, a reply at time 850 passes and one at 849 is
    // dropped.
    if (usm.engineBoots < boots_ ||
        (usm.engineBoots == boots_ && usm.engineTime < estimate - kTimeWindowSeconds))
        return Verdict::Drop;
    // An ordinary reply moves the clock only forward, so one that arrives late but within the
    // window does not set it back.
    if (usm.engineBoots > boots_ || usm.engineTime > estimate) TakeClock(usm.engineBoots, usm.engineTime);
    // Tested after the clock update, so an authentic reply that is not the awaited Response can
    // still refresh the clock.
    if ((reply.flags & snmp::flag::kPriv) == 0 || scoped.pdu.type != snmp::PduType::Response ||
        scoped.pdu.requestId != requestId) {
        return Verdict::Drop;
    }
    response = std::move(scoped.pdu);
    return Verdict::Answer;
}

}  // namespace snmpbridge::usm
