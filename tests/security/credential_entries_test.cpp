#include "security/credential_entries.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace corvane::security;

// Names as users write them: the key each is stored under, or, for one that
// is never looked up, what `credentials set` is told to take instead
// (SetArguments of the entry meant; "" when none can be told).
struct NameCase {
    const char* written;
    const char* key;       // nullptr: refused
    const char* expected;  // for a refused name
};

constexpr NameCase kNames[] = {
    // IPP logins: the host, lower-cased; an IPv6 literal bare or in brackets.
    {"127.0.0.1", "127.0.0.1", nullptr},
    {"Printer.Example", "printer.example", nullptr},
    {"::1", "::1", nullptr},
    {"[::1]", "::1", nullptr},
    {"fe80::1%eth0", "fe80::1%eth0", nullptr},
    {"127.0.0.1:21823", nullptr, "127.0.0.1 USER"},
    {"[::1]:631", nullptr, "::1 USER"},
    {"printer/ipp", nullptr, "printer USER"},
    {"ipp://127.0.0.1/", nullptr, "127.0.0.1 USER"},
    {"IPPS://Printer:443/ipp/print", nullptr, "printer USER"},
    {"https://alice@printer", nullptr, "printer USER"},
    // SNMP communities.
    {"snmp://127.0.0.1", "snmp://127.0.0.1", nullptr},
    {"SNMP://Printer.Example", "snmp://printer.example", nullptr},
    {"snmp://[::1]", "snmp://[::1]", nullptr},
    {"snmp://127.0.0.1:161", nullptr, "snmp://127.0.0.1"},
    {"snmp://127.0.0.1/", nullptr, "snmp://127.0.0.1"},
    {"snmp://s3cret@printer", nullptr, "snmp://printer"},
    {"snmp://::1", nullptr, "snmp://[::1]"},
    {"snmpv1://printer", nullptr, "snmp://printer"},
    // SNMPv3 users and their privacy passphrases: the user as written.
    {"snmpv3://alice@127.0.0.1", "snmpv3://alice@127.0.0.1", nullptr},
    {"snmpv3://Bob Smith@Printer", "snmpv3://Bob Smith@printer", nullptr},
    {"snmpv3://a@b@printer", "snmpv3://a@b@printer", nullptr},
    {"snmpv3://alice@[::1]", "snmpv3://alice@[::1]", nullptr},
    {"snmpv3://alice@printer#priv", "snmpv3://alice@printer#priv", nullptr},
    {"snmpv3://alice@printer#PRIV", "snmpv3://alice@printer#priv", nullptr},
    {"snmpv3://alice@printer:16161", nullptr, "snmpv3://alice@printer"},
    {"snmpv3://alice@printer/?auth=sha1", nullptr, "snmpv3://alice@printer"},
    {"snmpv3://printer", nullptr, "snmpv3://USER@printer"},
    {"snmpv3://@printer#priv", nullptr, "snmpv3://USER@printer#priv"},
    // The privacy passphrase of an older store.
    {"printer#priv", nullptr, "snmpv3://USER@printer#priv"},
    // Nothing can be told.
    {"", nullptr, ""},
    {"bad\thost", nullptr, ""},
    {"printer\n", nullptr, ""},
    {"a host", nullptr, ""},
    {"htp://printer", nullptr, ""},
    {"snmps://printer", nullptr, ""},
    {"snmp://", nullptr, ""},
    {"snmpv3://alice@", nullptr, ""},
    {"[::1", nullptr, ""},
};

TEST(CredentialEntries, NamesAreKeysOrSayTheFormThatIsLookedUp) {
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.written);
        const ParsedEntryName parsed = ParseEntryName(c.written);
        if (c.key != nullptr) {
            ASSERT_TRUE(parsed.name);
            EXPECT_EQ(EntryKey(*parsed.name), c.key);
            // A key reads back as the same entry.
            const ParsedEntryName again = ParseEntryName(c.key);
            ASSERT_TRUE(again.name);
            EXPECT_EQ(EntryKey(*again.name), c.key);
            continue;
        }
        EXPECT_FALSE(parsed.name);
        EXPECT_EQ(parsed.expected ? SetArguments(*parsed.expected) : "", c.expected);
    }
}

TEST(CredentialEntries, KeysOfEveryKindForOneHost) {
    const std::string host = "Printer.Example";
    EXPECT_EQ(EntryKey({CredentialKind::IppLogin, host, "ignored"}), "printer.example");
    EXPECT_EQ(EntryKey({CredentialKind::SnmpCommunity, "::1", {}}), "snmp://[::1]");
    EXPECT_EQ(EntryKey({CredentialKind::SnmpV3User, host, "alice"}), "snmpv3://alice@printer.example");
    EXPECT_EQ(EntryKey({CredentialKind::SnmpV3Privacy, host, "alice"}),
              "snmpv3://alice@printer.example#priv");
    EXPECT_EQ(SetArguments({CredentialKind::IppLogin, host, "alice"}), "printer.example alice");
    // Placeholders for what is not known; a key never takes them.
    EXPECT_EQ(SetArguments({CredentialKind::SnmpV3Privacy, "", ""}), "snmpv3://USER@HOST#priv");
    EXPECT_EQ(SetArguments({CredentialKind::IppLogin, "", ""}), "HOST USER");
    EXPECT_FALSE(ParseEntryName(EntryKey({CredentialKind::SnmpV3User, host, ""})).name);
}

TEST(CredentialEntries, OnlyTheOlderPrivacyNameMoves) {
    EXPECT_EQ(CurrentKeyOf("printer#priv", "alice"), "snmpv3://alice@printer#priv");
    EXPECT_EQ(CurrentKeyOf("::1#priv", "alice"), "snmpv3://alice@[::1]#priv");
    EXPECT_EQ(CurrentKeyOf("printer", "alice"), std::nullopt);
    EXPECT_EQ(CurrentKeyOf("snmpv3://alice@printer#priv", "alice"), std::nullopt);
    EXPECT_EQ(CurrentKeyOf("printer:631#priv", "alice"), std::nullopt);
    EXPECT_EQ(CurrentKeyOf("printer#priv", ""), std::nullopt);
    EXPECT_EQ(OldEntryKeys({CredentialKind::SnmpV3User, "Printer", "alice"}),
              std::vector<std::string>{"printer"});
    EXPECT_EQ(OldEntryKeys({CredentialKind::IppLogin, "printer", {}}), std::vector<std::string>{});
}

}  // namespace
