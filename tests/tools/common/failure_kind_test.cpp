// The kinds of failure the tool and the panel tell apart: every kind's exit
// code and its hint for each library, and the address's parts a hint names.
#include "common/failure_kind.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/bundled_samples.h"
#include "common/call_limit.h"
#include "vezavodi.h"

namespace vezavodi::tools {
namespace {

// Options of a library that is neither bridge. The PPD path is not one of the bridges' and ipp
// keeps its default, so HintContextFor gives Protocol::kOther. The tests here pass the options to
// HintContextFor alone and never connect with them.
ConnectionOptions Simulator(std::string server = "localhost") {
    ConnectionOptions options;
    options.ppdPath = "/opt/samples/production.PPD";
    options.server = std::move(server);
    return options;
}

// Sets both marks of the IPP bridge, its PPD file name and the ipp flag, so the address may come
// in any form a test needs: a bare host, HOST:PORT, or a URI, even one with a mistyped scheme.
ConnectionOptions Ipp(std::string server) {
    ConnectionOptions options;
    options.ppdPath = std::string("/opt/samples/") + kIppBridgePpd;
    options.server = std::move(server);
    options.ipp = true;
    return options;
}

ConnectionOptions Snmp(std::string server) {
    ConnectionOptions options;
    options.ppdPath = std::string("/opt/samples/") + kSnmpBridgePpd;
    options.server = std::move(server);
    return options;
}

// One failure and what must come of it. The result and the stage decide the kind, the kind and the
// stage decide the exit code, and the options only shape the hint.
struct KindCase {
    const char* what;
    int32_t result;
    FailureStage stage;
    ConnectionOptions options;
    FailureKind kind;
    int exitCode;
    std::vector<std::string> hintHas;
};

// SetUp runs before each row, so every row sees a limit of 15 s whatever ran before it. The "15 s"
// in the time-out rows rests on this number; change both together.
class FailureKinds : public ::testing::TestWithParam<KindCase> {
protected:
    // The limits the hints name come from the environment the libraries read.
    void SetUp() override { ApplyCallLimit(15); }
};

TEST_P(FailureKinds, KindExitCodeAndHint) {
    const KindCase& c = GetParam();
    // The stage matters as much as the result: QUERY_RESULT_BAD_PARAM is kUsage while connecting,
    // where the user's address or name is at fault, but kOther at a query.
    EXPECT_EQ(KindOf(c.result, c.stage), c.kind) << c.what;
    EXPECT_EQ(ExitCodeFor(c.kind, c.stage), c.exitCode) << c.what;
    const std::string hint = FailureHint(c.result, c.stage, HintContextFor(c.options));
    // These are expectations, not assertions, so one run reports every missing part along with the
    // whole hint.
    for (const std::string& part : c.hintHas)
        EXPECT_NE(hint.find(part), std::string::npos) << c.what << ": " << hint;
    // Only the catch-all hint names ErrorEnabled, so a new row passes only when its failure has a
    // hint of its own.
    EXPECT_EQ(hint.find("ErrorEnabled"), std::string::npos) << c.what << ": the catch-all hint: " << hint;
}

// Stages are named after what is lacking when they fail: kNoServer is the connect step and
// kNoDevice the choice of a device. The short names let the rows read as steps.
constexpr FailureStage kConnect = FailureStage::kNoServer;
constexpr FailureStage kQuery = FailureStage::kQuery;
constexpr FailureStage kDevice = FailureStage::kNoDevice;

INSTANTIATE_TEST_SUITE_P(
    EveryKind, FailureKinds,
    ::testing::Values(
        // Usage: the address form each library reads.
        KindCase{"ipx:// typo",
                 QUERY_RESULT_CORVANE_RESULT_BAD_PARAM,
                 kConnect,
                 Ipp("ipx://printer/ipp/print"),
                 FailureKind::kUsage,
                 kExitUsage,
                 {"ipp://HOST[:PORT]/PATH", "port 1 to 65535"}},
        KindCase{"snmps:// typo",
                 QUERY_RESULT_CORVANE_RESULT_BAD_PARAM,
                 kConnect,
                 Snmp("snmps://agent"),
                 FailureKind::kUsage,
                 kExitUsage,
                 {"snmp://HOST[:PORT]", "without a path"}},
        KindCase{"over-long name",
                 QUERY_RESULT_BAD_PARAM,
                 kConnect,
                 Simulator(),
                 FailureKind::kUsage,
                 kExitUsage,
                 {"128 characters"}},
        KindCase{"bad argument at a query is not the user's",
                 QUERY_RESULT_BAD_PARAM,
                 kQuery,
                 Ipp("localhost:631"),
                 FailureKind::kOther,
                 kExitQueryFailed,
                 {"refused an argument"}},
        // No connection keeps its exit code.
        KindCase{"no server",
                 QUERY_RESULT_CORVANE_RESULT_HOST_NOT_FOUND,
                 kConnect,
                 Simulator("nowhere"),
                 FailureKind::kNoConnection,
                 kExitNoServer,
                 {"no print server answers"}},
        KindCase{"refused connection",
                 QUERY_RESULT_CORVANE_RESULT_CONNECTION_FAIL,
                 kConnect,
                 Ipp("127.0.0.1:1"),
                 FailureKind::kNoConnection,
                 kExitNoServer,
                 {"connection"}},
        // Time-out: the limit and how to change it; for SNMP what else stays silent.
        KindCase{"IPP time-out",
                 QUERY_RESULT_CORVANE_RESULT_TIMEOUT,
                 kConnect,
                 Ipp("127.0.0.1:631"),
                 FailureKind::kTimeout,
                 kExitTimeout,
                 {"15 s", "--timeout SECONDS", "VEZAVODI_IPP_CALL_MS"}},
        KindCase{"job templates' unmapped time-out",
                 CORVANE_RESULT_TIMEOUT,
                 kQuery,
                 Ipp("127.0.0.1:631"),
                 FailureKind::kTimeout,
                 kExitTimeout,
                 {"15 s"}},
        KindCase{"v2c community",
                 QUERY_RESULT_CORVANE_RESULT_TIMEOUT,
                 kConnect,
                 Snmp("snmp://10.1.2.3:16161"),
                 FailureKind::kTimeout,
                 kExitTimeout,
                 {"wrong community", "credentials set snmp://10.1.2.3`", "VEZAVODI_SNMP_CALL_MS"}},
        KindCase{
            "v3 privacy passphrase",
            QUERY_RESULT_CORVANE_RESULT_TIMEOUT,
            kQuery,
            Snmp("snmpv3://alice@[::1]:16161"),
            FailureKind::kTimeout,
            kExitTimeout,
            {"privacy passphrase", "credentials set 'snmpv3://alice@[::1]#priv'`", "snmpv3://alice@[::1])"}},
        // Login refused: the store entry of the address.
        KindCase{"IPP login",
                 QUERY_RESULT_CORVANE_RESULT_ACCESS_DENIED,
                 kConnect,
                 Ipp("ipps://printer.local:8631/ipp/print"),
                 FailureKind::kLoginRefused,
                 kExitLoginRefused,
                 {"login for printer.local", "credentials set printer.local USER`", "ipps://"}},
        KindCase{"IPP change refused for a login",
                 QUERY_RESULT_COLOR_DEFAULT_INVALID_ACCESS,
                 kQuery,
                 Ipp("cups.local:631"),
                 FailureKind::kLoginRefused,
                 kExitLoginRefused,
                 {"credentials set cups.local USER`"}},
        KindCase{
            "SNMPv3 user",
            QUERY_RESULT_CORVANE_RESULT_ACCESS_DENIED,
            kConnect,
            Snmp("snmpv3://bob@agent.local?auth=sha1"),
            FailureKind::kLoginRefused,
            kExitLoginRefused,
            {"SNMPv3 user bob", "passphrase", "security level", "credentials set snmpv3://bob@agent.local`",
             "credentials set 'snmpv3://bob@agent.local#priv'`"}},
        KindCase{"SNMP community",
                 QUERY_RESULT_CORVANE_RESULT_ACCESS_DENIED,
                 kQuery,
                 Snmp("snmp://agent.local"),
                 FailureKind::kLoginRefused,
                 kExitLoginRefused,
                 {"credentials set snmp://agent.local`"}},
        KindCase{"simulator login",
                 QUERY_RESULT_CORVANE_RESULT_ACCESS_DENIED,
                 kQuery,
                 Simulator(),
                 FailureKind::kLoginRefused,
                 kExitLoginRefused,
                 {"credentials set HOST USER"}},
        // Not found: how to list what there is.
        KindCase{"CUPS queue",
                 QUERY_RESULT_CORVANE_RESULT_LP_NOT_FOUND,
                 kDevice,
                 Ipp("127.0.0.1:631"),
                 FailureKind::kNotFound,
                 kExitNoDevice,
                 {"lpstat -h 127.0.0.1:631 -e", "--device"}},
        KindCase{"agent device",
                 QUERY_RESULT_COLOR_DEFAULT_UNKNOWN_DEVICE,
                 kDevice,
                 Snmp("snmp://agent.local"),
                 FailureKind::kNotFound,
                 kExitNoDevice,
                 {"hrDeviceTable"}},
        KindCase{"simulator device",
                 QUERY_RESULT_COLOR_DEFAULT_UNKNOWN_DEVICE,
                 kDevice,
                 Simulator(),
                 FailureKind::kNotFound,
                 kExitNoDevice,
                 {"leave it out"}},
        // Refused by the printer: what it offers.
        KindCase{"refused option",
                 QUERY_RESULT_COLOR_DEFAULT_INVALID_VALUE,
                 kQuery,
                 Ipp("localhost:631"),
                 FailureKind::kRefusedByPrinter,
                 kExitQueryFailed,
                 {"`vezavodi-query color` lists the options"}},
        KindCase{"refused key",
                 QUERY_RESULT_COLOR_DEFAULT_INVALID_KEY,
                 kQuery,
                 Simulator(),
                 FailureKind::kRefusedByPrinter,
                 kExitQueryFailed,
                 {"`vezavodi-query color` lists the keys"}}));

// A plain TEST does not use the fixture, so SetUp does not run here. The names do not clash,
// because the rows above run as EveryKind/FailureKinds.
TEST(FailureKinds, NoLibraryAtInitializeWhateverTheResult) {
    // The same result is kUsage at the connect stage, so this shows that the kNoLibrary stage
    // outranks the result.
    EXPECT_EQ(KindOf(QUERY_RESULT_BAD_PARAM, FailureStage::kNoLibrary), FailureKind::kNoLibrary);
    EXPECT_EQ(ExitCodeFor(FailureKind::kNoLibrary, FailureStage::kNoLibrary), kExitNoLibrary);
}

TEST(FailureKinds, TimeoutHintNamesTheLimitSet) {
    // Differs from the fixture's 15, so a hint with a fixed or left-over number fails. The limit
    // must be set before the hints are built, as their text holds the number.
    ApplyCallLimit(4);
    const std::string ipp = FailureHint(QUERY_RESULT_CORVANE_RESULT_TIMEOUT, FailureStage::kNoServer,
                                        HintContextFor(Ipp("127.0.0.1:631")));
    const std::string snmp = FailureHint(QUERY_RESULT_CORVANE_RESULT_TIMEOUT, FailureStage::kNoServer,
                                         HintContextFor(Snmp("snmp://127.0.0.1")));
    // The limit outlives this test, so it goes back to 15 once both hints are built and before
    // anything is checked.
    ApplyCallLimit(15);
    EXPECT_NE(ipp.find("within 4 s"), std::string::npos) << ipp;
    EXPECT_NE(snmp.find("within 4 s"), std::string::npos) << snmp;
}

TEST(HintContexts, AddressPartsAHintNames) {
    // An IPv6 address shows the difference between the two fields: host drops the brackets, while
    // server keeps them because a port follows.
    const HintContext ipp = HintContextFor(Ipp("ipp://[fe80::1]:8631/ipp/print"));
    EXPECT_EQ(ipp.protocol, HintContext::Protocol::kIpp);
    EXPECT_EQ(ipp.host, "fe80::1");
    EXPECT_EQ(ipp.server, "[fe80::1]:8631");
    const HintContext cups = HintContextFor(Ipp("cups.local"));
    // A bare host gains port 631 in server, so a hint can name a complete HOST:PORT.
    EXPECT_EQ(cups.server, "cups.local:631");
    // The scheme is matched without regard to case. The user before the @ is split off, and
    // neither the slash nor the query after the port ends up in server.
    const HintContext v3 = HintContextFor(Snmp("SNMPv3://carol@agent.local:1161/?auth=sha1"));
    EXPECT_EQ(v3.protocol, HintContext::Protocol::kSnmpV3);
    EXPECT_EQ(v3.user, "carol");
    EXPECT_EQ(v3.host, "agent.local");
    EXPECT_EQ(v3.server, "agent.local:1161");
    // A typo in the scheme still gets the SNMP bridge's address forms.
    EXPECT_EQ(HintContextFor(Snmp("snmps://agent")).protocol, HintContext::Protocol::kSnmp);
    EXPECT_EQ(HintContextFor(Simulator()).protocol, HintContext::Protocol::kOther);
}

TEST(TimeoutSeconds, WholeSecondsWithinTheLibrariesBounds) {
    // Both bounds are themselves accepted: 1 and 600 pass, 0 and 601 do not.
    EXPECT_EQ(ParseTimeoutSeconds("1"), 1);
    EXPECT_EQ(ParseTimeoutSeconds("600"), 600);
    // The whole text must be a plain number: a unit, a fraction or a leading blank is refused
    // rather than skipped. The last value does not fit in 32 bits and must be refused, not wrapped
    // into the range.
    for (const char* refused : {"", "0", "601", "-3", "2.5", "5s", " 5", "99999999999"}) {
        EXPECT_FALSE(ParseTimeoutSeconds(refused).has_value()) << refused;
    }
}

TEST(CutForDisplay, LongWordsCutWithTheirLength) {
    // Nothing here is longer than 80 characters, so the text comes back unchanged.
    EXPECT_EQ(CutForDisplay("not expected: --short", 80), "not expected: --short");
    // The limit holds for each word, not for the whole text. The long word has 2 dashes and 100000
    // letters, 100002 characters; its first 80 stay, the dashes and 78 letters, followed by the
    // ellipsis and the full length. The words before it and the line after it are kept.
    const std::string cut = CutForDisplay("not expected: --" + std::string(100000, 'x') + "\nmore", 80);
    EXPECT_EQ(cut, "not expected: --" + std::string(78, 'x') + "\u2026 (100002 characters)\nmore");
}

}  // namespace
}  // namespace vezavodi::tools
