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

const PeerCertificate kFirst{"AA:01", false};
const PeerCertificate kSecond{"BB:02", false};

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

TEST_F(PinStoreTest, SystemTrustedCertificatesAreNeitherPinnedNorChecked) {
    PinStore store(folder_.u8string());
    ASSERT_TRUE(store.Pin("cups.example:631", "AA:01"));
    EXPECT_EQ(store.Judge("cups.example:631", {"CC:03", true}), Trust::SystemTrusted);
    EXPECT_EQ(store.Judge("new.example:631", {"CC:03", true}), Trust::SystemTrusted);
    EXPECT_FALSE(store.Pinned("new.example:631"));
    EXPECT_EQ(TrustResult(Trust::SystemTrusted), corvane::kOk);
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
