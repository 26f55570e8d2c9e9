// SNMPv3 USM: keys against the RFC 3414 vectors, the v3 codec, and how a
// session judges what comes back, against an engine of the test's own that
// authenticates and encrypts its replies as an agent does.
#include <gtest/gtest.h>

#include <string>

#include "ber/usm_message.h"
#include "corvane/result_codes.h"
#include "security/crypto.h"
#include "usm/usm_keys.h"
#include "usm/usm_session.h"
#include "usm_test_engine.h"

namespace snmp = snmpbridge::snmp;
namespace usm = snmpbridge::usm;
namespace security = corvane::security;
using snmpbridge::testing::TestEngine;

namespace {

// Takes two digits at a time, so a last odd digit is dropped: "00ff0" gives the two bytes 00 and
// ff. An empty text gives an empty string, and a pair that does not start as a number makes stoi
// throw.
std::string Unhex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

// Twelve bytes, eleven zeros and a 2, the engine id that belongs to the expected localized keys
// below.
const std::string kRfcEngineId = Unhex("000000000000000000000002");

TEST(UsmKeys, PassphraseToKeyAndLocalization) {
    struct Case {
        usm::HashAlgorithm hash;
        // Both in lower-case hex, as long as the hash output: 40 digits for the 20 bytes of SHA-1,
        // 64 for the 32 of SHA-256.
        const char* userKey;
        const char* localized;
    };
    const Case cases[] = {
        // RFC 3414 A.3.2.
        {usm::HashAlgorithm::Sha1, "9fb5cc0381497b3793528939ff788d5d79145211",
         "6695febc9288e36282235fc7151f128497b38f3f"},
        // The same procedure with SHA-256 (RFC 7860); snmpd accepts these
        // keys in the agent tests.
        {usm::HashAlgorithm::Sha256, "ab51014d1e077f6017df2b12bee5f5aa72993177e9bb569c4dff5a4ca0b4afac",
         "8982e0e549e866db361a6b625d84cccc11162d453ee8ce3a6445c2d6776f0f8b"},
    };
    for (const Case& c : cases) {
        const auto userKey = usm::PassphraseKey(c.hash, "maplesyrup");
        ASSERT_TRUE(userKey.has_value());
        EXPECT_EQ(security::Hex(userKey->Reveal()), c.userKey);
        // Localizes the key just computed, not the expected one, so a wrong first step fails both
        // comparisons.
        const auto localized = usm::LocalizedKey(c.hash, *userKey, kRfcEngineId);
        ASSERT_TRUE(localized.has_value());
        EXPECT_EQ(security::Hex(localized->Reveal()), c.localized);
    }
    // An empty passphrase yields no key at all, so callers must check the optional before using
    // it.
    EXPECT_FALSE(usm::PassphraseKey(usm::HashAlgorithm::Sha256, "").has_value());
}

// A well-formed authenticated, unencrypted message that each test copies and changes. Message id
// 77 and request id 5 differ, so a mix-up of the two would show; the MAC field is 12 bytes of
// zeros.
snmp::UsmMessage PlainMessage() {
    snmp::UsmMessage message;
    message.messageId = 77;
    message.flags = snmp::flag::kAuth | snmp::flag::kReportable;
    message.security = {"engine-1", 3, 1234, "alice", std::string(12, '\0'), ""};
    message.scoped.contextEngineId = "engine-1";
    message.scoped.pdu.type = snmp::PduType::Get;
    message.scoped.pdu.requestId = 5;
    message.scoped.pdu.varBinds.push_back({{1, 3, 6, 1, 2, 1, 1, 1, 0}, snmp::Value{}});
    return message;
}

TEST(UsmCodec, RoundTripsAndFindsTheMac) {
    snmp::UsmMessage plain = PlainMessage();
    // A readable MAC in place of the zeros lets the test cut 12 bytes at the reported offset and
    // recognize them.
    plain.security.authParameters = "0123456789ab";
    snmp::UsmMessage encrypted = plain;
    encrypted.flags |= snmp::flag::kPriv;
    // The codec only carries the encrypted PDU and never decrypts it, so these bytes need not be
    // real ciphertext.
    encrypted.encryptedPdu = "\x01\x02\x03 opaque";
    encrypted.security.privParameters = "salt0001";
    for (const snmp::UsmMessage& message : {plain, encrypted}) {
        const std::string bytes = snmp::EncodeUsm(message);
        snmp::UsmMessage decoded;
        const auto result = snmp::DecodeUsm(bytes, decoded);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_TRUE(snmp::SameUsmMessage(message, decoded));
        // The offset has to be right in both forms, as checking a MAC blanks the datagram at
        // exactly this place.
        EXPECT_EQ(bytes.substr(result.authOffset, 12), "0123456789ab");
    }
    // A community message is not a v3 one, and the other way round.
    snmp::UsmMessage decoded;
    EXPECT_FALSE(snmp::DecodeUsm(snmp::Encode(snmp::Message{}), decoded).ok);
    snmp::Message community;
    EXPECT_FALSE(snmp::Decode(snmp::EncodeUsm(plain), community).ok);
}

// The message id a reply is matched by, read from the header alone: a body
// that would not decode still gives it; what is no v3 header gives none.
TEST(UsmCodec, MessageIdFromTheHeaderAlone) {
    const std::string bytes = snmp::EncodeUsm(PlainMessage());
    EXPECT_EQ(snmp::UsmMessageId(bytes), 77);
    snmp::UsmMessage badUser = PlainMessage();
    // One byte over the limit. The encoder writes it unchecked and the decoder refuses it, while
    // the header in front of it stays intact.
    badUser.security.userName = std::string(snmp::kMaxUserName + 1, 'u');
    snmp::UsmMessage decoded;
    const std::string undecodable = snmp::EncodeUsm(badUser);
    ASSERT_FALSE(snmp::DecodeUsm(undecodable, decoded).ok);
    EXPECT_EQ(snmp::UsmMessageId(undecodable), 77);
    EXPECT_EQ(snmp::UsmMessageId(snmp::Encode(snmp::Message{})), std::nullopt);
    // Twelve bytes end inside the header, so a datagram cut short gives no id even though it
    // starts like a v3 message.
    EXPECT_EQ(snmp::UsmMessageId(bytes.substr(0, 12)), std::nullopt);
    EXPECT_EQ(snmp::UsmMessageId(""), std::nullopt);
}

TEST(UsmCodec, RefusesMalformedFields) {
    struct Case {
        const char* what;
        // Changes one field of a fresh valid message, so a refusal can only come from that field.
        // The lambdas capture nothing, which lets them convert to this plain function pointer.
        void (*spoil)(snmp::UsmMessage&);
    };
    const Case cases[] = {
        {"engine id over 32 bytes", [](snmp::UsmMessage& m) { m.security.engineId.assign(33, 'e'); }},
        {"user name over 32 bytes", [](snmp::UsmMessage& m) { m.security.userName.assign(33, 'u'); }},
        {"MAC over 64 bytes", [](snmp::UsmMessage& m) { m.security.authParameters.assign(65, 'm'); }},
        {"negative message id", [](snmp::UsmMessage& m) { m.messageId = -1; }},
        {"negative engine time", [](snmp::UsmMessage& m) { m.security.engineTime = -5; }},
    };
    for (const Case& c : cases) {
        snmp::UsmMessage message = PlainMessage();
        c.spoil(message);
        snmp::UsmMessage decoded;
        const auto result = snmp::DecodeUsm(snmp::EncodeUsm(message), decoded);
        EXPECT_FALSE(result.ok) << c.what;
        // rfind from position 0 matches only at the start: the error has to open with the place
        // where decoding stopped.
        EXPECT_EQ(result.error.rfind("offset ", 0), 0u) << c.what << ": " << result.error;
    }
    // Another security model than USM (3), flags of two bytes.
    std::string bytes = snmp::EncodeUsm(PlainMessage());
    // The integer 3 in BER: tag 02, length 01, value 03. The version in front of the header and
    // the engine boots after it are encoded the same way, so the search starts at the one-byte
    // flags field (04 01), which the security model follows.
    const std::string model = std::string("\x02\x01\x03", 3);
    const std::size_t at = bytes.find(model, bytes.find("\x04\x01", 0));
    ASSERT_NE(at, std::string::npos);
    std::string otherModel = bytes;
    // Only the value byte changes, so the lengths still hold and the model number alone causes the
    // refusal.
    otherModel[at + 2] = 4;
    snmp::UsmMessage decoded;
    EXPECT_FALSE(snmp::DecodeUsm(otherModel, decoded).ok);
}

// Plays both sides of an exchange for each authentication protocol: the session under test asks,
// and the engine reads its requests and makes the replies. Tests call Discover() first, because
// the session can neither make an authenticated request nor judge a reply without the engine's id
// and clock.
class UsmSessionTest : public ::testing::TestWithParam<usm::AuthProtocol> {
protected:
    // The session is built from the engine's user, so engine_ must stay declared before session_.
    UsmSessionTest() : engine_(GetParam()), session_(engine_.User()) {}

    // Discovers the engine, then makes the request `messageId` for one Get.
    snmp::ScopedPdu Discover(int32_t messageId = 20) {
        const std::string discovery = session_.DiscoveryRequest(10, 11);
        snmp::UsmMessage asked;
        EXPECT_TRUE(snmp::DecodeUsm(discovery, asked).ok);
        EXPECT_EQ(asked.flags, snmp::flag::kReportable);
        EXPECT_TRUE(asked.security.engineId.empty() && asked.security.userName.empty());
        // A report for another message id is dropped without ending the discovery: the matching
        // one right after it is still taken.
        EXPECT_EQ(session_.TakeDiscovery(engine_.DiscoveryReport(9), 10), usm::Verdict::Drop);
        EXPECT_EQ(session_.TakeDiscovery(engine_.DiscoveryReport(10), 10), usm::Verdict::Answer);
        snmp::Pdu get;
        get.type = snmp::PduType::Get;
        get.requestId = 42;
        get.varBinds.push_back({{1, 3, 6, 1, 2, 1, 1, 5, 0}, snmp::Value{}});
        const auto request = session_.Request(get, messageId);
        EXPECT_TRUE(request.has_value());
        snmp::UsmMessage message;
        snmp::ScopedPdu scoped;
        // Succeeds only if the session localized its keys, made the MAC and built the IV just as
        // the engine does.
        EXPECT_TRUE(engine_.Read(*request, message, scoped)) << "the engine cannot read the request";
        EXPECT_EQ(message.security.engineBoots, TestEngine::kBoots);
        // Not an exact match: the session may count on from the time it discovered, so the request
        // can carry a slightly later one.
        EXPECT_GE(message.security.engineTime, engine_.time);
        return scoped;
    }

    snmp::Pdu Answer(int32_t requestId = 42) const {
        snmp::Pdu pdu;
        pdu.type = snmp::PduType::Response;
        pdu.requestId = requestId;
        pdu.varBinds.push_back({{1, 3, 6, 1, 2, 1, 1, 5, 0}, snmp::Value::Text("printer")});
        return pdu;
    }

    // The expected request id is fixed at 42, the one Discover() asks with. response_ is worth
    // reading only after a verdict of Answer.
    usm::Verdict Take(const std::string& datagram, int32_t messageId = 20) {
        return session_.TakeReply(datagram, messageId, 42, response_);
    }

    TestEngine engine_;
    usm::UsmSession session_;
    snmp::Pdu response_;
};

TEST_P(UsmSessionTest, TheEngineReadsTheRequestAndTheSessionItsReply) {
    const snmp::ScopedPdu scoped = Discover();
    EXPECT_EQ(scoped.contextEngineId, TestEngine::kEngineId);
    EXPECT_EQ(scoped.pdu.requestId, 42);
    EXPECT_EQ(Take(engine_.Reply(20, Answer())), usm::Verdict::Answer);
    EXPECT_EQ(response_.varBinds.at(0).value.bytes, "printer");
}

TEST_P(UsmSessionTest, DropsWhatIsNotTheAuthenticReply) {
    Discover();
    std::string forged = engine_.Reply(20, Answer());
    forged[forged.size() - 1] ^= 0x01;  // in the encrypted PDU, covered by the MAC
    std::string badMac = engine_.Reply(20, Answer());
    snmp::UsmMessage parsed;
    // Decoding serves only to find the MAC's first byte, where one flipped bit leaves everything
    // the MAC covers untouched.
    const auto at = snmp::DecodeUsm(badMac, parsed).authOffset;
    badMac[at] ^= 0x01;
    // The copies keep the engine's keys, so their replies carry a valid MAC and are dropped for
    // the changed field alone: another user, boots 6 instead of 7, or an old time.
    TestEngine otherUser = engine_;
    otherUser.userName = "bob";
    TestEngine oldBoots = engine_;
    oldBoots.boots = TestEngine::kBoots - 1;
    TestEngine stale = engine_;
    // Ten seconds beyond the window; time passing during the test only makes the reply older, so
    // the result does not depend on speed.
    stale.time -= usm::kTimeWindowSeconds + 10;

    EXPECT_EQ(Take(forged), usm::Verdict::Drop);
    EXPECT_EQ(Take(badMac), usm::Verdict::Drop);
    EXPECT_EQ(Take(engine_.Reply(21, Answer())), usm::Verdict::Drop);         // another message id
    // The request id lies in the encrypted PDU, so this reply passes the MAC and decryption before
    // it is found not to match.
    EXPECT_EQ(Take(engine_.Reply(20, Answer(43))), usm::Verdict::Drop);       // another request id
    // The MAC is right, but a request sent encrypted must not be answered in the clear.
    EXPECT_EQ(Take(engine_.Reply(20, Answer(), false)), usm::Verdict::Drop);  // not encrypted
    EXPECT_EQ(Take(otherUser.Reply(20, Answer())), usm::Verdict::Drop);
    EXPECT_EQ(Take(oldBoots.Reply(20, Answer())), usm::Verdict::Drop);  // a replay from before a reboot
    EXPECT_EQ(Take(stale.Reply(20, Answer())), usm::Verdict::Drop);     // outside the time window
    // A sequence that holds just the version number 3 and then ends.
    EXPECT_EQ(Take("\x30\x03\x02\x01\x03"), usm::Verdict::Drop);
    // Has to stay last: it shows that none of the dropped datagrams used up the pending request or
    // moved the session's clock.
    EXPECT_EQ(Take(engine_.Reply(20, Answer())), usm::Verdict::Answer);  // and the real one after them
}

TEST_P(UsmSessionTest, ReportsRefuseOrResynchronize) {
    Discover();
    // Unauthenticated error reports (a wrong digest, an unknown user) end
    // the request; an unauthenticated "not in time window" is not believed.
    snmp::UsmMessage report;
    // Matches the pending request, with the flags left at their default: these reports carry no
    // authentication.
    report.messageId = 20;
    // Each refusal names what the agent refused.
    const struct {
        // The number of the usmStats counter in the report's OID: 1 unsupported level, 3 unknown
        // user, 5 wrong digest, 6 decryption error. The last two both point to a passphrase and
        // share one code.
        uint32_t stat;
        int32_t refusal;
    } refusals[] = {{1, corvane::kSnmpv3UnsupportedLevel},
                    {3, corvane::kSnmpv3UnknownUser},
                    {5, corvane::kSnmpv3WrongPassphrase},
                    {6, corvane::kSnmpv3WrongPassphrase}};
    for (const auto& refusal : refusals) {
        report.scoped.pdu = TestEngine::StatReport(refusal.stat);
        EXPECT_EQ(Take(snmp::EncodeUsm(report)), usm::Verdict::Refused) << refusal.stat;
        EXPECT_EQ(session_.RefusalCode(), refusal.refusal) << refusal.stat;
    }
    // Counter 2 is "not in time window". Acting on it without a MAC would let an unsigned message
    // set the session's clock.
    report.scoped.pdu = TestEngine::StatReport(2);
    EXPECT_EQ(Take(snmp::EncodeUsm(report)), usm::Verdict::Drop);
    report.messageId = 19;
    // Counter 5 was refused under id 20 above, so here the other message id alone makes the
    // difference.
    report.scoped.pdu = TestEngine::StatReport(5);
    EXPECT_EQ(Take(snmp::EncodeUsm(report)), usm::Verdict::Drop);

    // An authenticated one gives the engine's clock for the next request.
    engine_.boots = TestEngine::kBoots + 1;
    // As after a restart: boots go from 7 to 8 and the time falls from 5000 to 3. The higher boots
    // count makes the smaller time acceptable.
    engine_.time = 3;
    // Signed but not encrypted, which is enough for a report, though an ordinary answer in that
    // form is dropped.
    EXPECT_EQ(Take(engine_.Reply(20, TestEngine::StatReport(2), false)), usm::Verdict::Resync);
    snmp::Pdu get;
    get.requestId = 42;
    snmp::UsmMessage again;
    ASSERT_TRUE(snmp::DecodeUsm(*session_.Request(get, 21), again).ok);
    EXPECT_EQ(again.security.engineBoots, TestEngine::kBoots + 1);
    // The new time of 3 plus up to two seconds of running; a session still on the old clock would
    // send 5000 or more.
    EXPECT_LE(again.security.engineTime, 5);
    // The repeated request has message id 21 but keeps request id 42, so only the message id is
    // passed to Take().
    EXPECT_EQ(Take(engine_.Reply(21, Answer()), 21), usm::Verdict::Answer);
}

// Without this the TEST_P cases would not run. The protocol's name becomes part of the test name,
// so it must be unique and hold only characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Protocols, UsmSessionTest, ::testing::ValuesIn(usm::kAuthProtocols),
                         [](const auto& protocol) { return std::string(protocol.param.name); });

}  // namespace
