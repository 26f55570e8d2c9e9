#include "pin_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "corvane/result_codes.h"

namespace ippbridge::net::tls {
namespace {

namespace fs = std::filesystem;

class PinStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("ippbridge-pins-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
    }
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
    EXPECT_EQ(TrustResult(Trust::Changed), corvane::kCertificateChanged);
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
    EXPECT_EQ(TrustResult(Trust::SystemTrusted), corvane::kOk);
}

// Refused for more than being self-signed: not pinned as a first use, until the user trusts it.
TEST_F(PinStoreTest, CertificatesTheSystemRefusesAreNotPinnedUntilTheUserTrustsThem) {
    PinStore store(folder_.u8string());
    const PeerCertificate expired = Certificate("FF:06", SystemCheck::Failed);
    EXPECT_EQ(store.Judge("printer.local:631", expired), Trust::Untrusted);
    EXPECT_EQ(TrustResult(Trust::Untrusted), corvane::kCertificateUntrusted);
    EXPECT_FALSE(store.Pinned("printer.local:631"));
    EXPECT_EQ(store.Judge("printer.local:631", expired), Trust::Untrusted) << "still no first use";
    ASSERT_TRUE(store.Pin("printer.local:631", expired.fingerprint));
    EXPECT_EQ(store.Judge("printer.local:631", expired), Trust::Pinned);
}

TEST_F(PinStoreTest, WithoutAPlaceForPinsNothingIsTrustedSilently) {
    PinStore nowhere("");
    EXPECT_EQ(nowhere.Judge("printer.local:631", kFirst), Trust::NotRecorded);
    EXPECT_NE(TrustResult(Trust::NotRecorded), corvane::kOk);

    // A file in the folder's place: the pin cannot be written.
    fs::create_directories(folder_.parent_path());
    std::ofstream(folder_) << "not a folder";
    PinStore blocked(folder_.u8string());
    EXPECT_EQ(blocked.Judge("printer.local:631", kFirst), Trust::NotRecorded);
    fs::remove(folder_);
}

TEST_F(PinStoreTest, DamagedLinesAreSkippedAndFieldsChecked) {
    fs::create_directories(folder_);
    std::ofstream(folder_ / "pinned-certificates") << "garbage\n\nprinter.local:631 AA:01\nonly-one-field\n";
    PinStore store(folder_.u8string());
    EXPECT_EQ(store.Pinned("printer.local:631"), "AA:01");
    EXPECT_FALSE(store.Pin("bad host:631", "AA:01"));
    EXPECT_FALSE(store.Pin("printer.local:631", "AA 01"));
    EXPECT_FALSE(store.Pin("printer.local:631\nevil.example:631", "AA:01"));
    EXPECT_EQ(store.Pinned("printer.local:631"), "AA:01");
}

}  // namespace
}  // namespace ippbridge::net::tls
