// The agent's side of SNMPv3 for the tests: an engine, the user's localized
// keys, and replies authenticated and encrypted as an agent makes them.
#pragma once

#include <string>
#include <string_view>

#include "ber/usm_message.h"
#include "security/crypto.h"
#include "usm/usm_keys.h"
#include "usm/usm_session.h"

namespace snmpbridge::testing {

// An agent's engine and the user "alice" it knows (passphrases
// "auth-passphrase", "priv-passphrase").
class TestEngine {
public:
    static constexpr const char* kEngineId = "\x80\x00\x1f\x88\x04test-engine";
    static constexpr int32_t kBoots = 7;

    // The keys are made in two steps, passphrase to user key and then user key to this engine,
    // because a MAC or a cipher needs the localized key. The optionals are dereferenced unchecked,
    // so the passphrases must stay non-empty.
    explicit TestEngine(const usm::AuthProtocol& auth) : auth_(auth) {
        authKey_ =
            *usm::LocalizedKey(auth.hash, *usm::PassphraseKey(auth.hash, "auth-passphrase"), kEngineId);
        privKey_ =
            *usm::LocalizedKey(auth.hash, *usm::PassphraseKey(auth.hash, "priv-passphrase"), kEngineId);
    }

    // Hands out the passphrase keys, not the localized ones: a session has to localize them itself
    // once discovery has told it the engine id.
    usm::UsmUser User() const {
        usm::UsmUser user;
        user.name = "alice";
        user.auth = auth_;
        user.authKey = *usm::PassphraseKey(auth_.hash, "auth-passphrase");
        user.privKey = *usm::PassphraseKey(auth_.hash, "priv-passphrase");
        return user;
    }

    // The flags keep their default and no MAC is made, since the asker has no localized key yet.
    // Counter 4 is usmStatsUnknownEngineIDs, the standard answer to an empty engine id.
    std::string DiscoveryReport(int32_t messageId) const {
        snmp::UsmMessage report;
        report.messageId = messageId;
        report.security.engineId = kEngineId;
        report.security.engineBoots = kBoots;
        report.security.engineTime = time;
        report.scoped.pdu = StatReport(4);
        return snmp::EncodeUsm(report);
    }

    // Reads an authPriv request: its MAC checked, its PDU decrypted.
    bool Read(const std::string& datagram, snmp::UsmMessage& request, snmp::ScopedPdu& scoped) const {
        const auto decoded = snmp::DecodeUsm(datagram, request);
        // 7 is auth (1), priv (2) and reportable (4) together; a request with less is refused
        // before any key is used.
        if (!decoded.ok || request.flags != 7) return false;
        // The MAC covers the whole datagram with its own field zeroed, so a copy is blanked at the
        // offset the decoder found.
        std::string zeroed = datagram;
        zeroed.replace(decoded.authOffset, auth_.macLength, auth_.macLength, '\0');
        const auto mac = corvane::security::Hmac(auth_.hash, authKey_.Reveal(), zeroed);
        if (mac->substr(0, auth_.macLength) != request.security.authParameters) return false;
        const auto plain = corvane::security::Aes128Cfb(corvane::security::CipherDirection::Decrypt, AesKey(),
                                                        Iv(request.security), request.encryptedPdu);
        return plain && snmp::DecodeScopedPdu(*plain, scoped).ok;
    }

    // An authenticated (and, with `priv`, encrypted) reply carrying `pdu`.
    std::string Reply(int32_t messageId, const snmp::Pdu& pdu, bool priv = true) const {
        snmp::UsmMessage reply;
        reply.messageId = messageId;
        reply.flags = snmp::flag::kAuth | (priv ? snmp::flag::kPriv : 0);
        // The zeros reserve the MAC's exact length: the real one put in later shifts no offset or
        // length.
        reply.security = {kEngineId, boots, time, userName, std::string(auth_.macLength, '\0'), ""};
        const snmp::ScopedPdu scoped{kEngineId, "", pdu};
        if (priv) {
            // The salt must be set before Iv() reads it, and it travels in the message for the
            // receiver to build the same IV.
            reply.security.privParameters = "saltsalt";
            reply.encryptedPdu =
                *corvane::security::Aes128Cfb(corvane::security::CipherDirection::Encrypt, AesKey(),
                                              Iv(reply.security), snmp::EncodeScopedPdu(scoped));
        } else {
            reply.scoped = scoped;
        }
        // Comes last, after encryption: any field changed from here on would no longer match the
        // MAC.
        const auto mac = corvane::security::Hmac(auth_.hash, authKey_.Reveal(), snmp::EncodeUsm(reply));
        reply.security.authParameters = mac->substr(0, auth_.macLength);
        return snmp::EncodeUsm(reply);
    }

    static snmp::Pdu StatReport(uint32_t counter) {
        snmp::Pdu pdu;
        pdu.type = snmp::PduType::Report;
        pdu.varBinds.push_back(
            {{1, 3, 6, 1, 6, 3, 15, 1, 1, counter, 0}, snmp::Value::Unsigned(snmp::ValueType::Counter32, 1)});
        return pdu;
    }

    // Open to the tests, which change them to get replies that are correctly authenticated but
    // wrong in one field.
    int32_t boots = kBoots;
    int32_t time = 5000;
    std::string userName = "alice";

private:
    std::string_view AesKey() const { return privKey_.Reveal().substr(0, 16); }
    // Boots and time as four big-endian bytes each, then the salt: boots 7 and time 5000 give 00
    // 00 00 07 00 00 13 88, and "saltsalt" fills the 16 bytes AES needs.
    static std::string Iv(const snmp::UsmParameters& usm) {
        std::string iv;
        for (const int32_t number : {usm.engineBoots, usm.engineTime}) {
            for (int shift = 24; shift >= 0; shift -= 8)
                iv += static_cast<char>((static_cast<uint32_t>(number) >> shift) & 0xFF);
        }
        return iv + usm.privParameters;
    }

    usm::AuthProtocol auth_;
    usm::Secret authKey_;
    usm::Secret privKey_;
};

}  // namespace snmpbridge::testing
