// What an address given to INIT_connectToServer means.
#include "ippbridge/printer_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ippbridge::net {
namespace {

// Runs tables of printer addresses through ParsePrinterAddress and compares what comes out with
// the expected parts. One test covers text that must parse, one covers text that must give an
// empty optional. The other two go the opposite way, from parsed parts back to a URI, a Host
// header or the URI of a named queue. A row here holds the input and the five parts expected from
// it; rows that leave out the last value expect no TLS.
struct AddressCase {
    const char* text;
    const char* host;
    uint16_t port;
    const char* path;
    bool pathGiven;
    bool tls = false;
};

TEST(PrinterAddress, AcceptsTheDocumentedForms) {
    const std::vector<AddressCase> cases = {
        {"printer", "printer", 631, "/ipp/print", false},
        {"printer.example.com", "printer.example.com", 631, "/ipp/print", false},
        {"Printer-2_b.local", "Printer-2_b.local", 631, "/ipp/print", false},
        {"192.168.1.20", "192.168.1.20", 631, "/ipp/print", false},
        {"192.168.1.20:8631", "192.168.1.20", 8631, "/ipp/print", false},
        {"printer:1", "printer", 1, "/ipp/print", false},
        {"printer:65535", "printer", 65535, "/ipp/print", false},
        {"printer:00631", "printer", 631, "/ipp/print", false},
        {"[::1]", "::1", 631, "/ipp/print", false},
        {"[::1]:8000", "::1", 8000, "/ipp/print", false},
        {"[fe80::1%eth0]:631", "fe80::1%eth0", 631, "/ipp/print", false},
        {"[::ffff:10.0.0.1]", "::ffff:10.0.0.1", 631, "/ipp/print", false},
        {"fe80::1", "fe80::1", 631, "/ipp/print", false},
        {"ipp://printer", "printer", 631, "/ipp/print", false},
        {"ipp://printer/", "printer", 631, "/", true},
        {"ipp://printer:8631", "printer", 8631, "/ipp/print", false},
        {"ipp://printer:8631/ipp/print/second", "printer", 8631, "/ipp/print/second", true},
        {"IPP://printer/printers/office", "printer", 631, "/printers/office", true},
        {"ipp://[2001:db8::5]:631/ipp/print", "2001:db8::5", 631, "/ipp/print", true},
        {"ipp://[::1]/", "::1", 631, "/", true},
        {"http://printer", "printer", 631, "/ipp/print", false},
        {"http://printer:80/ipp", "printer", 80, "/ipp", true},
        {"http://10.1.2.3:631/printers/a?x=1", "10.1.2.3", 631, "/printers/a?x=1", true},
        {"ipps://printer", "printer", 631, "/ipp/print", false, true},
        {"IPPS://[::1]:8631/ipp/print", "::1", 8631, "/ipp/print", true, true},
        {"https://printer:443/", "printer", 443, "/", true, true},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<PrinterAddress> address = ParsePrinterAddress(c.text);
        // Stops the whole test at the first row that does not parse, because the lines below read
        // through the optional.
        ASSERT_TRUE(address.has_value());
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->path, c.path);
        EXPECT_EQ(address->pathGiven, c.pathGiven);
        EXPECT_EQ(address->tls, c.tls);
    }
}

TEST(PrinterAddress, RefusesEmptyMalformedAndOutOfRange) {
    // Ports 0 and 65536 sit just outside the accepted 1 and 65535. A path needs a scheme before
    // it, brackets must hold an IPv6 address, and inside a URI an IPv6 host must have its
    // brackets, although it may stand bare on its own.
    const std::vector<const char*> bad = {
        "",
        ":631",
        "printer:",
        "printer:0",
        "printer:65536",
        "printer:99999999",
        "printer:-1",
        "printer:63a",
        "printer:+631",
        "printer :631",
        " printer",
        "printer\r\nX: y",
        "print er",
        "printer/ipp/print",
        "[::1",
        "[]",
        "[::1]x",
        "[::1]:",
        "[::1]:0",
        "[::1]:70000",
        "[printer]",
        "[::1]/ipp",
        "ipp://",
        "ipp:///ipp/print",
        "ipp://:631/ipp/print",
        "ipp://printer:/ipp",
        "ipp://printer:0/",
        "ipp://printer:65536/",
        "ipp://::1/ipp/print",
        "ipp://user@printer/",
        "ipp://printer/a#b",
        "ipps://user@printer/",
        "ipps://",
        "ipps:printer",
        "httpss://printer/",
        "lpd://printer/",
        "ipp:printer",
        "pr!nter",
        "ipp://pr%nter/",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParsePrinterAddress(text).has_value());
    }
}

TEST(PrinterAddress, WritesUriAndHostHeaderWithIpv6Bracketed) {
    PrinterAddress v4 = *ParsePrinterAddress("printer");
    EXPECT_EQ(v4.Uri(), "ipp://printer:631/ipp/print");
    EXPECT_EQ(v4.HostHeader(), "printer:631");
    // The parsed host is "::1" without brackets, so both writers must put them back or the port
    // could not be told from the address.
    PrinterAddress v6 = *ParsePrinterAddress("ipp://[::1]:8631/printers/x");
    EXPECT_EQ(v6.Uri(), "ipp://[::1]:8631/printers/x");
    EXPECT_EQ(v6.HostHeader(), "[::1]:8631");
    // The scheme follows the TLS setting, and the port is written even when it is the default.
    EXPECT_EQ(ParsePrinterAddress("ipps://[::1]")->Uri(), "ipps://[::1]:631/ipp/print");
}

// A queue named on a CUPS server is asked at its own address; a name cannot
// reach another path, and an address that names a printer has no queues.
TEST(PrinterAddress, NamesAQueueOnlyOnAServerAddress) {
    struct QueueCase {
        const char* server;
        const char* queue;
        std::optional<std::string> uri;
    };
    // Reserved characters and each byte of a UTF-8 letter are percent-encoded, so "/" becomes %2F
    // and cannot open a new path segment. Dots stay as they are inside "Office_2.b~x-y", but a
    // name of only "." or ".." has them encoded so that it is not read as a path step. A server
    // path of "/" still counts as a server address; a longer one gives nullopt.
    const std::vector<QueueCase> cases = {
        {"localhost:631", "office", "ipp://localhost:631/printers/office"},
        {"127.0.0.1", "Office_2.b~x-y", "ipp://127.0.0.1:631/printers/Office_2.b~x-y"},
        {"ipp://cups.local/", "a b/c?d#e", "ipp://cups.local:631/printers/a%20b%2Fc%3Fd%23e"},
        {"ipps://[::1]:8631", "..", "ipps://[::1]:8631/printers/%2E%2E"},
        {"https://cups:443/", ".", "ipps://cups:443/printers/%2E"},
        {"ipp://cups", "caf\xC3\xA9", "ipp://cups:631/printers/caf%C3%A9"},
        {"ipp://printer/ipp/print", "office", std::nullopt},
        {"ipp://cups/printers/other", "office", std::nullopt},
        {"lpd://cups", "office", std::nullopt},
        {"", "office", std::nullopt},
    };
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(std::string(c.server) + " " + c.queue);
        EXPECT_EQ(QueueUri(c.server, c.queue), c.uri);
    }
    EXPECT_EQ(QueuePath(""), "/printers/");
}

}  // namespace
}  // namespace ippbridge::net
