// Agent addresses: what is accepted, with which defaults, and what is refused.
#include "agent/agent_address.h"

#include <gtest/gtest.h>

#include "snmpbridge/agent_address_text.h"

namespace net = snmpbridge::net;
namespace snmp = snmpbridge::snmp;

namespace {

// What an address leaves out is filled in: port 161, version 2c and the community "public".
// `communityWritten` keeps a written "public" apart from the filled-in one, since `community`
// reads the same in both cases.
TEST(AgentAddress, AcceptedFormsAndTheirDefaults) {
    struct Case {
        const char* text;
        const char* host;
        uint16_t port;
        bool communityWritten;  // else the credential store is asked
        snmp::Version version;
    };
    // The rows also fix smaller rules: the scheme may be in capitals, one slash may end the
    // address, and brackets are taken off an IPv6 host. `%63` is the letter c, so `publi%63` is
    // decoded to "public" before it is compared and counts as written.
    const Case cases[] = {
        {"printer.local", "printer.local", 161, false, snmp::Version::V2c},
        {"10.0.0.5:1161", "10.0.0.5", 1161, false, snmp::Version::V2c},
        {"[::1]", "::1", 161, false, snmp::Version::V2c},
        {"[fe80::1]:16100", "fe80::1", 16100, false, snmp::Version::V2c},
        {"snmp://printer", "printer", 161, false, snmp::Version::V2c},
        {"SNMP://printer:162/", "printer", 162, false, snmp::Version::V2c},
        {"snmp://public@printer_2:1161", "printer_2", 1161, true, snmp::Version::V2c},
        {"snmp://publi%63@[::1]:9", "::1", 9, true, snmp::Version::V2c},
        {"snmpv1://public@127.0.0.1:2161", "127.0.0.1", 2161, true, snmp::Version::V1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto address = net::ParseAgentAddress(c.text);
        // Stops the whole test, not just this row, because the lines below read through the
        // optional.
        ASSERT_TRUE(address.has_value());
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->community.Reveal(), "public");
        EXPECT_EQ(address->communityWritten, c.communityWritten);
        EXPECT_EQ(address->version, c.version);
    }
}

TEST(AgentAddress, RefusedForms) {
    // Near misses of the accepted forms. Port 65536 is one more than 16 bits hold, and port 0 is
    // refused too. A colon with nothing after it is an error and does not fall back to 161.
    // "PUBLIC" is refused although the scheme ignores case, so the community is compared exactly.
    const char* refused[] = {
        "",
        "snmp://",
        "snmp://@host",  // empty community
        "public@host",   // a community needs the scheme
        // Communities other than "public" come from the credential store.
        "snmp://s3cret@printer",
        "snmp://PUBLIC@printer",
        "snmp://a%40b%2Fc@[::1]:9",
        "snmp://we@ird@host",
        "snmpv1://private@127.0.0.1:2161",
        "snmp://host:0",
        "snmp://host:65536",
        "snmp://host:",
        "snmp://host:12a",
        "snmp://host/path",
        "snmp://host?community=x",
        "snmp://ho st",
        "snmp://host\t",
        "snmp://a%4@host",  // cut escape
        "snmp://a%zz@host",
        "ipp://host",
        "snmpv3://host",  // v3 names its user
        "snmpv3://@host",
        "snmpv3://user@host?auth=md5",
        "snmpv3://user@host?priv=aes",
        "snmpv3://user@host?auth=sha256&x=1",
        "snmp://c@host?auth=sha1",  // v3 only
        "::1",                      // IPv6 needs brackets
        "[::1",
        "[not-v6]:161",
        "host:161:162",
    };
    for (const char* text : refused) {
        EXPECT_FALSE(net::ParseAgentAddress(text).has_value()) << text;
    }
    const std::string longCommunity = "snmp://" + std::string(256, 'c') + "@host";
    EXPECT_FALSE(net::ParseAgentAddress(longCommunity).has_value());
    // A user name may have at most 32 characters: this line and the next test one past the limit
    // and the limit itself.
    EXPECT_FALSE(net::ParseAgentAddress("snmpv3://" + std::string(33, 'u') + "@host").has_value());
    EXPECT_TRUE(net::ParseAgentAddress("snmpv3://" + std::string(32, 'u') + "@host").has_value());
}

TEST(AgentAddress, V3NamesItsUserAndAuthenticationProtocol) {
    struct Case {
        const char* text;
        const char* user;
        const char* auth;
        uint16_t port;
        const char* display;
    };
    // `display` is the address in one settled form, whatever was typed: lower-case scheme, port
    // written out, final slash gone. `?auth=` appears only when the protocol is not the default
    // sha256, so the last row loses it and the sha1 row keeps it. The user "al@ice" is escaped
    // again as `al%40ice`, since a bare @ would read as the end of the name.
    const Case cases[] = {
        {"snmpv3://alice@printer", "alice", "sha256", 161, "snmpv3://alice@printer:161"},
        {"SNMPv3://al%40ice@[::1]:1161/", "al@ice", "sha256", 1161, "snmpv3://al%40ice@[::1]:1161"},
        {"snmpv3://bob@printer:2161?auth=sha1", "bob", "sha1", 2161, "snmpv3://bob@printer:2161?auth=sha1"},
        {"snmpv3://bob@printer/?auth=sha256", "bob", "sha256", 161, "snmpv3://bob@printer:161"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto address = net::ParseAgentAddress(c.text);
        ASSERT_TRUE(address.has_value());
        EXPECT_EQ(address->version, snmp::Version::V3);
        EXPECT_EQ(address->user.name, c.user);
        EXPECT_EQ(address->user.auth.name, c.auth);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->Display(), c.display);
    }
}

// Even the harmless "public" is dropped, so the text shown does not tell whether a community was
// written. The second address has no port and is shown with the default 161.
TEST(AgentAddress, DisplayLeavesTheCommunityOut) {
    EXPECT_EQ(net::ParseAgentAddress("snmp://public@printer:1161")->Display(), "snmp://printer:1161");
    EXPECT_EQ(net::ParseAgentAddress("snmpv1://public@[::1]")->Display(), "snmpv1://[::1]:161");
}

// What the tool and the panel refuse before an address reaches VEZAVODI's
// trace: any community but "public" in an snmp:// or snmpv1:// authority,
// whether the rest of the address is well-formed or not.
TEST(AgentAddress, WritesSecretCommunityWhateverElseIsWrong) {
    // Several of these are also refused by `ParseAgentAddress`, for a missing host, a broken
    // escape or a path; the answer here must be true all the same. An empty community counts as
    // not "public", and so does `pub@lic`, where the last @ ends the community and the first
    // belongs to it.
    const char* secret[] = {
        "snmp://s3cret@127.0.0.1:16161",
        "SNMPv1://x@host",
        "snmp://s3cret@host/path?x",
        "snmp://s3cret@",
        "snmp://a%zz@host",
        "snmp://@host",
        "snmp://PUBLIC@host",
        "snmp://pub@lic@host",
    };
    for (const char* text : secret) EXPECT_TRUE(net::WritesSecretCommunity(text)) << text;
    const char* none[] = {
        "snmp://public@host",  "snmp://publi%63@host:1", "snmp://host",
        "snmpv3://alice@host", "ipps://u:p@host",        "host",
        "snmp://host/a@b",
    };
    for (const char* text : none) EXPECT_FALSE(net::WritesSecretCommunity(text)) << text;
}

}  // namespace
