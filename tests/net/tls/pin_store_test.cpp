#include "net/tls/pin_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "own_test_folder.h"
#include "program_copies.h"

namespace corvane::net::tls {
namespace {

namespace fs = std::filesystem;
using corvane::security::FileResult;

class PinStoreTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = vezavodi::test::FreshTestFolder("ippbridge-pins-"); }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

PeerCertificate Certificate(const char* fingerprint, SystemCheck check) {
    return {fingerprint, check, {}};
}

const PeerCertificate kFirst = Certificate("AA:01", SystemCheck::SelfSigned);
const PeerCertificate kSecond = Certificate("BB:02", SystemCheck::SelfSigned);

TEST_F(PinStoreTest, TrustsOnFirstUseAndRefusesAChangeUntilAccepted) {
    PinStore store(folder_.u8string());
    EXPECT_EQ(store.Judge("printer.local:631", kFirst), Trust::FirstUse);
    EXPECT_EQ(store.Judge("PRINTER.local:631", kFirst), Trust::Pinned);
    EXPECT_EQ(store.Judge("printer.local:631", kSecond), Trust::Changed);
    EXPECT_EQ(TrustResult(Trust::Changed), Result::CertificateChanged);
    EXPECT_EQ(store.Pinned("printer.local:631"), "AA:01") << "a refused certificate is not pinned";

    // Another port of the same host is another server.
    EXPECT_EQ(store.Judge("printer.local:443", kSecond), Trust::FirstUse);

    // The user accepts the new certificate; a new store object reads the same file.
    ASSERT_TRUE(store.Pin("printer.local:631", kSecond.fingerprint));
    EXPECT_EQ(PinStore(folder_.u8string()).Judge("printer.local:631", kSecond), Trust::Pinned);
    EXPECT_EQ(store.Judge("printer.local:631", kFirst), Trust::Changed);

    // Forgotten, the next certificate is a first use again.
    ASSERT_TRUE(store.Forget("printer.local:631"));
    EXPECT_FALSE(store.Forget("printer.local:631"));
    EXPECT_EQ(store.Judge("printer.local:631", kFirst), Trust::FirstUse);
    EXPECT_EQ(store.Pinned("printer.local:443"), "BB:02");
}

// A trusted certificate is pinned too: a self-signed one later at the same
// server is a change; another trusted one (a renewal) replaces the pin.
TEST_F(PinStoreTest, SystemTrustedCertificatesArePinnedSoThatAnUntrustedOneLaterIsAChange) {
    PinStore store(folder_.u8string());
    const PeerCertificate trusted = Certificate("CC:03", SystemCheck::Trusted);
    EXPECT_EQ(store.Judge("cups.example:631", trusted), Trust::SystemTrusted);
    EXPECT_EQ(store.Pinned("cups.example:631"), "CC:03");
    EXPECT_EQ(store.Judge("cups.example:631", kFirst), Trust::Changed);
    EXPECT_EQ(store.Judge("cups.example:631", Certificate("EE:05", SystemCheck::Failed)), Trust::Changed);
    EXPECT_EQ(store.Judge("cups.example:631", Certificate("DD:04", SystemCheck::Trusted)),
              Trust::SystemTrusted);
    EXPECT_EQ(store.Pinned("cups.example:631"), "DD:04");
    EXPECT_EQ(TrustResult(Trust::SystemTrusted), Result::Ok);
}

// Refused for more than being self-signed: not pinned as a first use, until the user trusts it.
TEST_F(PinStoreTest, CertificatesTheSystemRefusesAreNotPinnedUntilTheUserTrustsThem) {
    PinStore store(folder_.u8string());
    const PeerCertificate expired = Certificate("FF:06", SystemCheck::Failed);
    EXPECT_EQ(store.Judge("printer.local:631", expired), Trust::Untrusted);
    EXPECT_EQ(TrustResult(Trust::Untrusted), Result::CertificateUntrusted);
    EXPECT_FALSE(store.Pinned("printer.local:631"));
    EXPECT_EQ(store.Judge("printer.local:631", expired), Trust::Untrusted) << "still no first use";
    ASSERT_TRUE(store.Pin("printer.local:631", expired.fingerprint));
    EXPECT_EQ(store.Judge("printer.local:631", expired), Trust::Pinned);
}

TEST_F(PinStoreTest, WithoutAPlaceForPinsNothingIsTrustedSilently) {
    PinStore nowhere("");
    EXPECT_EQ(nowhere.Judge("printer.local:631", kFirst), Trust::NotRecorded);
    EXPECT_NE(TrustResult(Trust::NotRecorded), Result::Ok);

    // A file in the folder's place: the pin cannot be written.
    fs::create_directories(folder_.parent_path());
    std::ofstream(folder_) << "not a folder";
    PinStore blocked(folder_.u8string());
    EXPECT_EQ(blocked.Judge("printer.local:631", kFirst), Trust::NotRecorded);
    fs::remove(folder_);

    // A folder in the file's place: the pins can be neither read nor replaced (-3).
    fs::create_directories(folder_ / "pinned-certificates" / "inside");
    EXPECT_EQ(PinStore(folder_.u8string()).Judge("printer.local:631", kFirst), Trust::NotRecorded);
    EXPECT_EQ(TrustResult(Trust::NotRecorded), Result::SystemError);
    EXPECT_TRUE(fs::is_directory(folder_ / "pinned-certificates" / "inside"));
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Pins that cannot be read whole refuse every decision (a changed
// certificate is not taken for a first use) and are never rewritten with
// fewer pins than they held.
TEST_F(PinStoreTest, ADamagedOrOversizedStoreRefusesEverythingAndIsLeftAsItIs) {
    const std::string pin = "printer.local:631 AA:01\n";
    const struct {
        std::string text;
        FileResult reason;
    } stores[] = {
        {"garbage\n" + pin, FileResult::Damaged},
        {pin + "three fields here\n", FileResult::Damaged},
        {pin + "long.example:631 " + std::string(301, 'F') + "\n", FileResult::Damaged},
        {pin + std::string((1 << 20) - pin.size() + 1, '\n'), FileResult::TooLarge},
    };
    fs::create_directories(folder_);
    const fs::path file = folder_ / "pinned-certificates";
    for (const auto& store : stores) {
        SCOPED_TRACE(store.text.substr(0, 60));
        std::ofstream(file, std::ios::binary | std::ios::trunc) << store.text;
        PinStore pins(folder_.u8string());
        std::string fingerprint;
        EXPECT_EQ(pins.Lookup("printer.local:631", fingerprint), store.reason);
        EXPECT_FALSE(pins.Pinned("printer.local:631"));
        EXPECT_EQ(pins.Judge("printer.local:631", kSecond), Trust::NotRecorded);
        EXPECT_EQ(pins.Judge("new.example:631", kFirst), Trust::NotRecorded);
        EXPECT_EQ(pins.Record("new.example:631", "CC:03"), store.reason);
        EXPECT_EQ(pins.Remove("printer.local:631"), store.reason);
        EXPECT_EQ(Contents(file), store.text);
    }

    // Blank lines and Windows line ends are no damage.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "\n  \nprinter.local:631\tAA:01\r\n";
    EXPECT_EQ(PinStore(folder_.u8string()).Pinned("printer.local:631"), "AA:01");
}

TEST_F(PinStoreTest, FieldsThatCannotBeAPinAreRefused) {
    PinStore store(folder_.u8string());
    ASSERT_TRUE(store.Pin("printer.local:631", "AA:01"));
    EXPECT_FALSE(store.Pin("bad host:631", "AA:01"));
    EXPECT_FALSE(store.Pin("printer.local:631", "AA 01"));
    EXPECT_FALSE(store.Pin("printer.local:631\nevil.example:631", "AA:01"));
    EXPECT_EQ(store.Judge("printer.local:631\nevil.example:631", kFirst), Trust::NotRecorded);
    EXPECT_EQ(store.Pinned("printer.local:631"), "AA:01");
    EXPECT_FALSE(store.Pinned("evil.example:631"));
}

// Pinning from many processes at once: each copy pins kPinsPerCopy servers
// of its own, one at a time; afterwards every pin is there.
constexpr int kCopies = 16;
constexpr int kPinsPerCopy = 10;

std::string CopyServer(int copy, int pin) {
    return "copy" + std::to_string(copy) + "-pin" + std::to_string(pin) + ".example:631";
}

std::string CopyFingerprint(int copy, int pin) {
    return "FP:" + std::to_string(copy) + ":" + std::to_string(pin);
}

// First uses on many threads of one process (TLS connections to many
// printers at once): each is pinned, none refused for waiting on the others.
TEST_F(PinStoreTest, ManyThreadsPinningAtOnceLoseNothing) {
    std::vector<std::thread> threads;
    std::vector<int> failures(kCopies, 0);
    for (int copy = 0; copy < kCopies; ++copy) {
        threads.emplace_back([this, copy, &failures] {
            PinStore store(folder_.u8string());
            for (int pin = 0; pin < kPinsPerCopy; ++pin) {
                const PeerCertificate peer{CopyFingerprint(copy, pin), SystemCheck::SelfSigned, {}};
                if (store.Judge(CopyServer(copy, pin), peer) != Trust::FirstUse) ++failures[copy];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    const PinStore store(folder_.u8string());
    int missing = 0;
    for (int copy = 0; copy < kCopies; ++copy) {
        EXPECT_EQ(failures[copy], 0) << "thread " << copy;
        for (int pin = 0; pin < kPinsPerCopy; ++pin) {
            if (store.Pinned(CopyServer(copy, pin)) != CopyFingerprint(copy, pin)) ++missing;
        }
    }
    EXPECT_EQ(missing, 0) << "of " << kCopies * kPinsPerCopy;
}

TEST_F(PinStoreTest, ManyProcessesPinningAtOnceLoseNothing) {
    ASSERT_EQ(vezavodi::test::RunCopies("pin", kCopies, {folder_.u8string()}, std::chrono::seconds(120)),
              kCopies);
    const PinStore store(folder_.u8string());
    int missing = 0;
    for (int copy = 0; copy < kCopies; ++copy) {
        for (int pin = 0; pin < kPinsPerCopy; ++pin) {
            if (store.Pinned(CopyServer(copy, pin)) != CopyFingerprint(copy, pin)) ++missing;
        }
    }
    EXPECT_EQ(missing, 0) << "of " << kCopies * kPinsPerCopy;
}

}  // namespace
}  // namespace corvane::net::tls

// A copy pins its servers, half as the user's trust, half as first uses.
int vezavodi::test::RunCopy(const CopyArguments& copy) {
    using namespace corvane::net::tls;
    if (copy.role != "pin" || copy.extra.size() != 1) return 2;
    PinStore store(copy.extra[0]);
    int failed = 0;
    for (int pin = 0; pin < kPinsPerCopy; ++pin) {
        const std::string server = CopyServer(copy.index, pin);
        const std::string fingerprint = CopyFingerprint(copy.index, pin);
        const bool pinned =
            pin % 2 == 0 ? store.Pin(server, fingerprint)
                         : store.Judge(server, {fingerprint, SystemCheck::SelfSigned, {}}) == Trust::FirstUse;
        if (!pinned) ++failed;
    }
    return failed == 0 ? 0 : 1;
}
