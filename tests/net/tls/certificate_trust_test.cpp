// What the system's check and the pins make of real certificates: a test CA
// of the fixture's own (trust_servers.sh, which serves every certificate with
// `openssl s_server` on 127.0.0.1), made trusted for this program only
// (Linux: SSL_CERT_FILE names it; Schannel under Wine cannot be given one, so
// the cases that need it say so and are skipped there). Through the bridge's
// TLS connector: a trusted certificate pinned as well, so that a self-signed one
// later at the same host and port is a change; certificates refused for more
// than being self-signed not pinned until the user trusts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "corvane/result_codes.h"
#include "net/endpoint.h"
#include "net/tls/pin_store.h"
#include "net/tls/tls_connector.h"
#include "tcp_relay.h"

namespace corvane::net::tls {
namespace {

namespace fs = std::filesystem;

constexpr auto kPatient = std::chrono::seconds(20);

void SetEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

// The fixture's servers.env ($TLS_TRUST_SERVERS): NAME=value lines.
std::map<std::string, std::string> Fixture() {
    std::map<std::string, std::string> values;
    const char* file = std::getenv("TLS_TRUST_SERVERS");
    std::ifstream in(file != nullptr ? file : "");
    for (std::string line; std::getline(in, line);) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    if (file != nullptr) values["FOLDER"] = fs::u8path(file).parent_path().u8string();
    return values;
}

// Makes the test CA trusted by the system for this program: empty when it
// is, else why it cannot be.
std::string TrustTestCa(const fs::path& pem) {
#ifdef _WIN32
    (void)pem;
    // Adding a root asks the user on Windows; Wine's root store is made from
    // the host's certificate folders and keeps no root added at run time.
    return "no CA of the test's own can be made trusted by Schannel here (Wine's roots are the host's)";
#else
    SetEnvironment("SSL_CERT_FILE", pem.u8string());  // read when the first TLS context is made
    return "";
#endif
}

class CertificateTrust : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fixture_ = Fixture();
        if (fixture_.count("PORT_trusted") == 0) {
            skipReason_ = "no trust servers (TLS_TRUST_SERVERS)";
            return;
        }
        noTrustedCa_ = TrustTestCa(fs::u8path(fixture_["FOLDER"]) / "test-ca.pem");
    }

    void SetUp() override {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        state_ = fs::temp_directory_path() /
                 ("vezavodi-trust-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(state_);
        SetEnvironment("IPPBRIDGE_STATE", state_.u8string());
    }
    void TearDown() override { fs::remove_all(state_); }

    static uint16_t PortOf(const std::string& server) {
        return static_cast<uint16_t>(std::stoi(fixture_.at("PORT_" + server)));
    }
    static std::string At(uint16_t port) { return HostPort("localhost", port); }
    // A connection as the bridge's transport makes it: the handshake and the
    // certificate judged (the HTTP over it is the transport tests' own).
    static Result Get(uint16_t port) {
        std::unique_ptr<Stream> stream;
        return TlsConnector("localhost", port)(Clock::now() + kPatient, stream);
    }
    static PeerCertificate Handshake(uint16_t port) {
        std::unique_ptr<Stream> secured;
        PeerCertificate peer;
        EXPECT_EQ(ConnectTls("localhost", port, Clock::now() + kPatient, secured, peer), Result::Ok) << port;
        return peer;
    }
    PinStore Pins() const { return PinStore(state_.u8string()); }

    static std::map<std::string, std::string> fixture_;
    static std::string skipReason_;
    static std::string noTrustedCa_;  // why the test CA is not trusted here (empty: it is)
    fs::path state_;
};

std::map<std::string, std::string> CertificateTrust::fixture_;
std::string CertificateTrust::skipReason_;
std::string CertificateTrust::noTrustedCa_;

TEST_F(CertificateTrust, SystemCheckTellsTrustedSelfSignedAndRefusedApart) {
    struct Case {
        const char* server;
        SystemCheck check;
    };
    for (const Case c : {Case{"trusted", SystemCheck::Trusted}, Case{"self_signed", SystemCheck::SelfSigned},
                         Case{"expired", SystemCheck::Failed}, Case{"wrong_name", SystemCheck::Failed},
                         Case{"foreign", SystemCheck::Failed}}) {
        SCOPED_TRACE(c.server);
        if (c.check == SystemCheck::Trusted && !noTrustedCa_.empty()) {
            std::cout << "[  SKIPPED ] the trusted certificate: " << noTrustedCa_ << "\n";
            continue;
        }
        const PeerCertificate peer = Handshake(PortOf(c.server));
        EXPECT_EQ(peer.check, c.check) << peer.problem;
        EXPECT_EQ(peer.problem.empty(), c.check == SystemCheck::Trusted) << peer.problem;
        EXPECT_EQ(peer.fingerprint.size(), 95u);
    }
}

// Expired, issued for another name, by a CA the system does not trust:
// refused and not pinned, until the user trusts it (what `certificate trust` does).
TEST_F(CertificateTrust, RefusedCertificatesAreNotPinnedUntilTheUserTrustsThem) {
    for (const char* server : {"expired", "wrong_name", "foreign"}) {
        SCOPED_TRACE(server);
        const uint16_t port = PortOf(server);
        const std::string key = At(port);
        EXPECT_EQ(Get(port), Result::CertificateUntrusted);
        EXPECT_FALSE(Pins().Pinned(key));
        EXPECT_EQ(Get(port), Result::CertificateUntrusted) << "a second try is no first use either";
        ASSERT_TRUE(Pins().Pin(key, Handshake(port).fingerprint));
        EXPECT_EQ(Get(port), Result::Ok);
    }
    EXPECT_EQ(Get(PortOf("self_signed")), Result::Ok) << "a self-signed certificate is a first use";
    EXPECT_TRUE(Pins().Pinned(At(PortOf("self_signed"))));
}

// One host:port (a relay) that presents the trusted certificate, then a
// self-signed one: the second is a change, refused until the user trusts it.
TEST_F(CertificateTrust, SelfSignedCertificateAfterATrustedOneIsAChange) {
    if (!noTrustedCa_.empty()) GTEST_SKIP() << noTrustedCa_;
    ippbridge::net::testing::TcpRelay relay(PortOf("trusted"));
    ASSERT_NE(relay.Port(), 0);
    const std::string key = At(relay.Port());
    EXPECT_EQ(Get(relay.Port()), Result::Ok);
    const PeerCertificate trusted = Handshake(PortOf("trusted"));
    EXPECT_EQ(Pins().Pinned(key), trusted.fingerprint) << "the trusted certificate is remembered";

    relay.PointAt(PortOf("self_signed"));
    EXPECT_EQ(Get(relay.Port()), Result::CertificateChanged);
    EXPECT_EQ(Pins().Pinned(key), trusted.fingerprint);
    ASSERT_TRUE(Pins().Pin(key, Handshake(PortOf("self_signed")).fingerprint));
    EXPECT_EQ(Get(relay.Port()), Result::Ok);

    // Back to the trusted one: the system vouches for it, and it is the pin again.
    relay.PointAt(PortOf("trusted"));
    EXPECT_EQ(Get(relay.Port()), Result::Ok);
    EXPECT_EQ(Pins().Pinned(key), trusted.fingerprint);
}

}  // namespace
}  // namespace corvane::net::tls
