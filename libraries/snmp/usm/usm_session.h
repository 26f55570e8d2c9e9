// One USM user talking to one authoritative engine (the agent): engine
// discovery, the engine's clock as this side estimates it, authPriv requests
// (HMAC, then AES-128-CFB over the scoped PDU), and judging what comes back.
// A reply is taken only when it carries the request's message id and, for
// anything but the agent's error reports, passes authentication with the
// engine's localized key; everything else is dropped.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ber/snmp_message.h"
#include "usm/usm_keys.h"

namespace snmpbridge::usm {

using Clock = std::chrono::steady_clock;

// Who asks, and the keys made from the passphrases (never the passphrases).
struct UsmUser {
    std::string name;
    AuthProtocol auth = kDefaultAuthProtocol;
    Secret authKey;  // Ku of the authentication passphrase
    Secret privKey;  // Ku of the privacy passphrase (same hash)
};

// How long a reply may lag behind the engine's clock as estimated (RFC 3414).
inline constexpr int32_t kTimeWindowSeconds = 150;

enum class Verdict {
    Drop,     // not for this request, or not authentic: wait on
    Answer,   // the Response (or the discovery Report) was taken
    Resync,   // the agent says the request was outside its time window; its clock was taken
    Refused,  // the agent reports an unknown user, a wrong digest, ...: RefusalCode()
};

class UsmSession {
public:
    explicit UsmSession(UsmUser user);

    bool Discovered() const { return !engineId_.empty(); }

    // A request without user or engine, which the agent answers with a
    // Report naming its engine (usmStatsUnknownEngineIDs).
    std::string DiscoveryRequest(int32_t messageId, int32_t requestId) const;
    // Takes the engine id, boots and time from that Report and localizes the
    // keys (Refused when the system cannot).
    Verdict TakeDiscovery(std::string_view datagram, int32_t messageId);

    // The authPriv message carrying `pdu`; nothing when encryption fails.
    std::optional<std::string> Request(const snmp::Pdu& pdu, int32_t messageId);
    // Judges a datagram that may answer the request `messageId` / `pdu.requestId`.
    Verdict TakeReply(std::string_view datagram, int32_t messageId, int32_t requestId, snmp::Pdu& response);

    // Why the last Refused verdict refused: the agent's report as a result
    // code (kSnmpv3UnknownUser, kSnmpv3WrongPassphrase for a wrong digest or
    // what it could not decrypt, kSnmpv3UnsupportedLevel), else kAccessDenied.
    int32_t RefusalCode() const { return refusal_; }

private:
    int32_t EstimatedTime() const;
    bool Authentic(std::string_view datagram, std::size_t authOffset, std::string_view mac) const;
    void TakeClock(int32_t boots, int32_t time);
    std::string NextSalt();
    Verdict Refuse(int32_t code);

    UsmUser user_;
    std::string engineId_;
    Secret authKey_;  // localized
    Secret privKey_;  // localized, first kAesKeyLength bytes used
    int32_t boots_ = 0;
    int32_t time_ = 0;
    Clock::time_point timeTaken_{};
    uint64_t salt_ = 0;
    int32_t refusal_ = 0;  // set with every Refused verdict
};

}  // namespace snmpbridge::usm
