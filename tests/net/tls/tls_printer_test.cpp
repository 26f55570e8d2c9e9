// TLS against ippeveprinter on loopback (its self-signed certificate made in
// a key folder of the test's own; a second folder gives a changed one), and
// against loopback peers that do not speak TLS. The printers are started and
// stopped here; the D-Bus bus they need is the IPP servers fixture's.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "corvane/result_codes.h"
#include "loopback_socket.h"
#include "net/tls/pin_store.h"
#include "net/tls/tls_stream.h"
#include "transport/ipp_transport.h"

namespace corvane::net::tls {
namespace {

namespace fs = std::filesystem;
namespace ipp = ippbridge::ipp;
using ippbridge::net::OpenTransport;
using ippbridge::net::ParsePrinterAddress;

// Printed when the servers are not there (the CTest skip pattern).
constexpr char kSkipped[] = "IPP servers skipped";

std::string ServersVariable(const std::string& name) {
    const char* file = std::getenv("IPP_SERVERS_ENV");
    std::ifstream in(file ? file : "");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(name + "=", 0) == 0) return line.substr(name.size() + 1);
    }
    return "";
}

uint16_t FreePort() {
    uint16_t port = 0;
    const int fd = ippbridge::net::testing::BindLoopback(0, port);
    if (fd >= 0) ::close(fd);
    return port;
}

// ippeveprinter on `port` with its keys in `keys`, ended with the object.
class Printer {
public:
    Printer(const fs::path& keys, const fs::path& spool, uint16_t port, const std::string& bus)
        : port_(port) {
        fs::create_directories(keys);
        fs::create_directories(spool);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("DBUS_SYSTEM_BUS_ADDRESS", bus.c_str(), 1);
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            const std::string portText = std::to_string(port);
            ::execlp("ippeveprinter", "ippeveprinter", "-K", keys.c_str(), "-d", spool.c_str(), "-n",
                     "localhost", "-r", "off", "-p", portText.c_str(), "-S", TLS_TEST_STRINGS_FILE,
                     "TLS Loopback", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Printer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 50 && ::waitpid(pid_, nullptr, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Waits (at most 15 s) until the printer accepts connections.
    bool Ready() const {
        for (int i = 0; i < 150; ++i) {
            std::unique_ptr<Stream> probe;
            if (Connect("127.0.0.1", port_, Clock::now() + std::chrono::milliseconds(1000), probe) ==
                Result::Ok)
                return true;
            if (::waitpid(pid_, nullptr, WNOHANG) != 0) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

private:
    pid_t pid_ = -1;
    uint16_t port_;
};

// The fingerprint of the PEM certificate ippeveprinter wrote.
std::string FingerprintOfFile(const fs::path& pem) {
    std::FILE* file = std::fopen(pem.c_str(), "r");
    if (file == nullptr) return "";
    X509* certificate = PEM_read_X509(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    if (certificate == nullptr) return "";
    unsigned char* der = nullptr;
    const int size = i2d_X509(certificate, &der);
    std::string text =
        FingerprintText(std::string_view(reinterpret_cast<char*>(der), static_cast<std::size_t>(size)));
    OPENSSL_free(der);
    X509_free(certificate);
    return text;
}

Result Handshake(uint16_t port, const std::string& host, std::unique_ptr<Stream>& secured,
                 PeerCertificate& peer, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_ptr<Stream> plain;
    if (const Result code = Connect(host, port, Clock::now() + std::chrono::milliseconds(5000), plain);
        code != Result::Ok)
        return code;
    return StartTls(std::move(plain), host, Clock::now() + limit, secured, peer);
}

class TlsPrinter : public ::testing::Test {
protected:
    void SetUp() override {
        bus_ = ServersVariable("DBUS_SYSTEM_BUS_ADDRESS");
        if (bus_.empty() || std::system("command -v ippeveprinter >/dev/null") != 0) {
            GTEST_SKIP() << kSkipped << ": no IPP servers fixture or no ippeveprinter";
        }
        folder_ = fs::temp_directory_path() / ("tls-printer-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        port_ = FreePort();
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::unique_ptr<Printer> StartPrinter(const std::string& keys) {
        auto printer = std::make_unique<Printer>(folder_ / keys, folder_ / "spool", port_, bus_);
        EXPECT_TRUE(printer->Ready()) << "ippeveprinter did not start on port " << port_;
        return printer;
    }
    std::string Server() const { return "localhost:" + std::to_string(port_); }

    std::string bus_;
    fs::path folder_;
    uint16_t port_ = 0;
};

TEST_F(TlsPrinter, HandshakeGivesTheCertificatesFingerprintAndCarriesHttp) {
    const auto printer = StartPrinter("keys-a");
    std::unique_ptr<Stream> secured;
    PeerCertificate peer;
    ASSERT_EQ(Handshake(port_, "localhost", secured, peer), Result::Ok);
    EXPECT_EQ(peer.fingerprint, FingerprintOfFile(folder_ / "keys-a" / "localhost.crt"));
    EXPECT_EQ(peer.fingerprint.size(), 95u);
    EXPECT_EQ(peer.check, SystemCheck::SelfSigned);
    EXPECT_FALSE(secured->Stale());

    const std::string request = "GET / HTTP/1.1\r\nHost: localhost\r\n\r\n";
    ASSERT_EQ(secured->Send(request.data(), request.size(), Clock::now() + std::chrono::seconds(10)),
              Result::Ok);
    char reply[64] = {};
    std::size_t got = 0;
    ASSERT_EQ(secured->Receive(reply, sizeof reply - 1, got, Clock::now() + std::chrono::seconds(10)),
              Result::Ok);
    EXPECT_EQ(std::string(reply, got).rfind("HTTP/1.1 ", 0), 0u) << std::string(reply, got);

    // By address, the same certificate.
    PeerCertificate byAddress;
    std::unique_ptr<Stream> second;
    ASSERT_EQ(Handshake(port_, "127.0.0.1", second, byAddress), Result::Ok);
    EXPECT_EQ(byAddress.fingerprint, peer.fingerprint);
}

TEST_F(TlsPrinter, FirstUsePinnedSameAcceptedChangedRefusedAndTrustedAgain) {
    PinStore pins((folder_ / "state").u8string());
    PeerCertificate first;
    {
        const auto printer = StartPrinter("keys-a");
        std::unique_ptr<Stream> secured;
        ASSERT_EQ(Handshake(port_, "localhost", secured, first), Result::Ok);
        EXPECT_EQ(pins.Judge(Server(), first), Trust::FirstUse);
        PeerCertificate again;
        ASSERT_EQ(Handshake(port_, "localhost", secured, again), Result::Ok);
        EXPECT_EQ(pins.Judge(Server(), again), Trust::Pinned);
    }
    // The printer comes back with another key: refused until the user accepts it.
    const auto printer = StartPrinter("keys-b");
    std::unique_ptr<Stream> secured;
    PeerCertificate changed;
    ASSERT_EQ(Handshake(port_, "localhost", secured, changed), Result::Ok);
    EXPECT_NE(changed.fingerprint, first.fingerprint);
    const Trust verdict = pins.Judge(Server(), changed);
    EXPECT_EQ(verdict, Trust::Changed);
    EXPECT_EQ(TrustResult(verdict), Result::CertificateChanged);
    EXPECT_EQ(pins.Pinned(Server()), first.fingerprint);

    ASSERT_TRUE(pins.Pin(Server(), changed.fingerprint));
    PeerCertificate accepted;
    ASSERT_EQ(Handshake(port_, "localhost", secured, accepted), Result::Ok);
    EXPECT_EQ(pins.Judge(Server(), accepted), Trust::Pinned);
}

// The bridge's transport to an ipps:// address: the printer's certificate
// pinned at the first exchange, its https strings file fetched under the same
// pin, a changed certificate refused until it is trusted.
TEST_F(TlsPrinter, IppsAddressIsPinnedAtFirstUseRefusedWhenChangedAndTrustedAgain) {
    const fs::path state = folder_ / "state";
    ::setenv("IPPBRIDGE_STATE", state.c_str(), 1);
    ::setenv("VEZAVODI_CONFIG", (folder_ / "config").c_str(), 1);
    const auto address = ParsePrinterAddress("ipps://localhost:" + std::to_string(port_) + "/ipp/print");
    ASSERT_TRUE(address);
    const ipp::Message request = ipp::MakeRequest(ipp::Operation::GetPrinterAttributes, 1, address->Uri());
    const auto soon = [] { return Clock::now() + std::chrono::seconds(20); };
    PinStore pins(state.u8string());
    {
        const auto printer = StartPrinter("keys-a");
        const auto transport = OpenTransport(*address, kDefaultTimeouts);
        ipp::Message response;
        ASSERT_EQ(transport->Exchange("", request, response, soon()), corvane::kOk);
        const ipp::Attribute* name = response.Find(ipp::GroupTag::Printer, "printer-name");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->FirstText(), "TLS Loopback");
        EXPECT_EQ(pins.Pinned(Server()), FingerprintOfFile(folder_ / "keys-a" / "localhost.crt"));

        const ipp::Attribute* strings = response.Find(ipp::GroupTag::Printer, "printer-strings-uri");
        ASSERT_NE(strings, nullptr);
        EXPECT_EQ(strings->FirstText().rfind("https://", 0), 0u) << strings->FirstText();
        std::string body;
        ASSERT_EQ(transport->Fetch(strings->FirstText(), body, soon()), corvane::kOk);
        EXPECT_NE(body.find("\"print-color-mode.monochrome\" = \"Black and white\";"), std::string::npos);
        // From a plain address, the https strings file is fetched over TLS all the same.
        const auto plain = ParsePrinterAddress("localhost:" + std::to_string(port_));
        body.clear();
        ASSERT_EQ(OpenTransport(*plain, kDefaultTimeouts)->Fetch(strings->FirstText(), body, soon()),
                  corvane::kOk);
        EXPECT_FALSE(body.empty());
    }
    const auto printer = StartPrinter("keys-b");
    ipp::Message response;
    EXPECT_EQ(OpenTransport(*address, kDefaultTimeouts)->Exchange("", request, response, soon()),
              corvane::kCertificateChanged);
    ASSERT_TRUE(pins.Pin(Server(), FingerprintOfFile(folder_ / "keys-b" / "localhost.crt")));
    EXPECT_EQ(OpenTransport(*address, kDefaultTimeouts)->Exchange("", request, response, soon()),
              corvane::kOk);
}

// A loopback peer that accepts one connection and then does `behaviour`.
class Peer {
public:
    enum class Behaviour { SpeakHttp, Close, Silent };

    explicit Peer(Behaviour behaviour) {
        listener_ = ippbridge::net::testing::BindLoopback(1, port_);
        thread_ = std::thread([this, behaviour] {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            if (behaviour == Behaviour::SpeakHttp) {
                const char reply[] = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
                ::send(client, reply, sizeof reply - 1, MSG_NOSIGNAL);
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            } else if (behaviour == Behaviour::Silent) {
                std::this_thread::sleep_for(std::chrono::seconds(2));
            }
            ::close(client);
        });
    }
    ~Peer() {
        thread_.join();
        ::close(listener_);
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;
    uint16_t Port() const { return port_; }

private:
    int listener_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
};

TEST(TlsPeer, PeersThatDoNotSpeakTlsGetClearResults) {
    struct Case {
        Peer::Behaviour behaviour;
        Result expected;
    };
    for (const Case test : {Case{Peer::Behaviour::SpeakHttp, Result::ProtocolError},
                            Case{Peer::Behaviour::Close, Result::ConnectionFailed},
                            Case{Peer::Behaviour::Silent, Result::Timeout}}) {
        Peer peer(test.behaviour);
        std::unique_ptr<Stream> secured;
        PeerCertificate certificate;
        EXPECT_EQ(Handshake(peer.Port(), "127.0.0.1", secured, certificate, std::chrono::milliseconds(500)),
                  test.expected)
            << static_cast<int>(test.behaviour);
        EXPECT_EQ(secured, nullptr);
    }
}

}  // namespace
}  // namespace corvane::net::tls
