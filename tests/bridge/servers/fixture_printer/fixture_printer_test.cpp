// The fixture printer itself: its attribute files, its answers, and its
// bounds against clients that send too much or nonsense. The server runs in
// this process on a loopback port.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "attribute_file.h"
#include "ipp_codec.h"
#include "printer_server.h"
#include "printer_service.h"

namespace fixture_printer {
namespace {

namespace ipp = ippbridge::ipp;

// The nine ATTR lines stand before any GROUP line, so they land in the default printer group, and
// the GROUP line opens the second group. Two collections separated by a comma make one attribute
// with two values, even across lines.
TEST(FixturePrinterAttributes, ReadsEveryValueForm) {
    const AttributeFile file = ParseAttributes(R"(# a comment
ATTR integer marker-levels 70,55   # trailing comment
ATTR enum printer-state 3
ATTR boolean color-supported true
ATTR text printer-info "Fixture, \"quoted\""
ATTR resolution printer-resolution-supported 600dpi,300x600dpi,118dpcm
ATTR rangeOfInteger copies-supported 1-999
ATTR dateTime printer-current-time 20270103T043000Z
ATTR noValue printer-alert
ATTR collection media-col-ready {
  MEMBER collection media-size { MEMBER integer x-dimension 21000 MEMBER integer y-dimension 29700 }
  MEMBER keyword media-source tray-1
},{ MEMBER keyword media-source tray-2 }
GROUP subscription-attributes-tag
ATTR uri notify-recipient-uri mailto:operator@example.com
)");
    ASSERT_TRUE(file.ok()) << file.error;
    ASSERT_EQ(file.groups.size(), 2u);
    const ipp::AttributeGroup& printer = file.groups[0];
    EXPECT_EQ(printer.tag, ipp::GroupTag::Printer);
    ASSERT_EQ(printer.attributes.size(), 9u);
    EXPECT_EQ(printer.Find("marker-levels")->values.size(), 2u);
    EXPECT_EQ(printer.Find("marker-levels")->values[1].integer, 55);
    EXPECT_EQ(printer.Find("printer-state")->values[0].tag, ipp::ValueTag::Enum);
    EXPECT_TRUE(printer.Find("color-supported")->values[0].boolean);
    EXPECT_EQ(printer.Find("printer-info")->FirstText(), "Fixture, \"quoted\"");
    const auto& resolutions = printer.Find("printer-resolution-supported")->values;
    ASSERT_EQ(resolutions.size(), 3u);
    EXPECT_EQ(resolutions[1].resolution.crossFeed, 300);
    EXPECT_EQ(resolutions[1].resolution.feed, 600);
    // In IPP's encoding of a resolution, 3 stands for dots per inch and 4 for dots per centimetre,
    // so the third value, 118dpcm, must carry 4.
    EXPECT_EQ(resolutions[2].resolution.units, 4);
    EXPECT_EQ(printer.Find("copies-supported")->values[0].range.upper, 999);
    EXPECT_EQ(printer.Find("printer-current-time")->values[0].dateTime.minutes, 30);
    EXPECT_EQ(printer.Find("printer-alert")->values[0].tag, ipp::ValueTag::NoValue);
    const auto& media = printer.Find("media-col-ready")->values;
    ASSERT_EQ(media.size(), 2u);
    ASSERT_EQ(media[0].members.size(), 2u);
    // The path goes from the first collection to its media-size member, into that member's own
    // collection, and to its second member, y-dimension; member order is kept as written.
    EXPECT_EQ(media[0].members[0].values[0].members[1].values[0].integer, 29700);
    EXPECT_EQ(media[1].members[0].FirstText(), "tray-2");
    EXPECT_EQ(file.groups[1].tag, ipp::GroupTag::Subscription);
}

TEST(FixturePrinterAttributes, TheTestPrinterFilesRead) {
    for (const char* name : {"/fixture-printer.attrs", "/printer.conf"}) {
        const AttributeFile file = ReadAttributeFile(std::string(FIXTURE_PRINTER_DATA) + name);
        EXPECT_TRUE(file.ok()) << file.error;
        EXPECT_FALSE(file.groups.empty()) << name;
    }
}

// Errors are matched as substrings, so a case may leave out the "line N" part. The first case has
// a good line before the bad one and still expects no groups: one mistake discards what was
// already read.
TEST(FixturePrinterAttributes, MistakesNameTheirLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"ATTR integer a 1\nATTR integr b 2", "line 2: unknown value tag \"integr\""},
        {"ATTR integer a x", "line 1: \"x\" is not a 32-bit number"},
        {"ATTR integer a 99999999999", "not a 32-bit number"},
        {"ATTR text a \"open", "line 1: a quoted value is not closed"},
        {"ATTR boolean a yes", "a boolean is true or false"},
        {"ATTR resolution a 600", "ends in dpi or dpcm"},
        {"ATTR rangeOfInteger a 5", "is not a range"},
        {"ATTR collection a { MEMBER integer b 1", "expected MEMBER or }, found the end"},
        {"ATTR collection a 1", "a collection value starts with {"},
        {"GROUP nowhere-attributes-tag", "unknown group \"nowhere\""},
        {"printer-name x", "expected GROUP or ATTR"},
        {"ATTR keyword a", "expected a value, found the end"},
        {"ATTR keyword a b,", "expected a value, found the end"},
    };
    for (const auto& each : cases) {
        const AttributeFile file = ParseAttributes(each.text);
        EXPECT_NE(file.error.find(each.error), std::string::npos) << each.text << " -> " << file.error;
        EXPECT_TRUE(file.groups.empty());
    }
    // None of the 40 nested collections is closed, so a parser without a depth limit would
    // complain about the end of the text instead. The expected message shows that the limit is
    // reached first.
    std::string deep = "ATTR collection a ";
    for (int i = 0; i < 40; ++i) deep += "{ MEMBER collection b ";
    EXPECT_NE(ParseAttributes(deep).error.find("nested too deeply"), std::string::npos);
}

// The merge replaces a, keeps u and adds b, which gives three attributes in a single group. The
// port is filled in after the merge, so the replacement runs over the combined list.
TEST(FixturePrinterAttributes, LaterFilesReplaceAndPortsAreFilledIn) {
    std::vector<ipp::AttributeGroup> groups =
        ParseAttributes("ATTR name a x\nATTR uri u ipp://h:@PORT@/").groups;
    MergeAttributes(groups, ParseAttributes("ATTR name a y\nATTR name b z").groups);
    ReplaceInValues(groups, "@PORT@", "631");
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].attributes.size(), 3u);
    EXPECT_EQ(groups[0].Find("a")->FirstText(), "y");
    EXPECT_EQ(groups[0].Find("u")->FirstText(), "ipp://h:631/");
}

// Sends the request through the service in its encoded form, with no socket involved, so the codec
// is exercised in both directions. A reply that does not decode fails the test but is returned all
// the same.
ipp::Message Ask(PrinterService& service, const ipp::Message& request) {
    Answered answered;
    ipp::Message reply;
    EXPECT_TRUE(ipp::Decode(service.Answer(ipp::Encode(request), answered), reply).ok);
    return reply;
}

// With no names the requested-attributes attribute is left out altogether, which is a different
// request from one with an empty list. The request id 7 is what the callers look for in the reply.
ipp::Message AttributesRequest(std::vector<std::string> names) {
    ipp::Message request =
        ipp::MakeRequest(ipp::Operation::GetPrinterAttributes, 7, "ipp://127.0.0.1/ipp/print");
    if (!names.empty()) {
        ipp::Attribute requested{"requested-attributes", {}};
        for (const auto& name : names)
            requested.values.push_back(ipp::Value::String(ipp::ValueTag::Keyword, name));
        // This relies on MakeRequest having put at least one group in the message, as front() on
        // an empty vector is undefined.
        request.groups.front().attributes.push_back(requested);
    }
    return request;
}

// Collects names across the reply's printer groups in the order they were sent, so comparisons
// with an expected list check order as well as content.
std::vector<std::string> PrinterNames(const ipp::Message& reply) {
    std::vector<std::string> names;
    for (const auto* group : reply.Groups(ipp::GroupTag::Printer))
        for (const auto& attribute : group->attributes) names.push_back(attribute.name);
    return names;
}

// No list, "all" and "printer-description" each bring back everything. A name the printer lacks is
// left out without changing the status: asking for printer-state and marker-levels yields
// printer-state alone, and marker-levels alone yields no names but still 0x0000.
TEST(FixturePrinterService, AnswersOnlyWhatIsAskedAndWhatItHas) {
    PrinterService service(
        ParseAttributes("ATTR name printer-name P\nATTR enum printer-state 3\nATTR keyword k v").groups, {});
    const struct {
        std::vector<std::string> asked;
        std::vector<std::string> answered;
    } cases[] = {
        {{}, {"printer-name", "printer-state", "k"}},
        {{"all"}, {"printer-name", "printer-state", "k"}},
        {{"printer-description"}, {"printer-name", "printer-state", "k"}},
        {{"printer-state", "marker-levels"}, {"printer-state"}},
        {{"marker-levels"}, {}},
    };
    for (const auto& each : cases) {
        const ipp::Message reply = Ask(service, AttributesRequest(each.asked));
        EXPECT_EQ(reply.code, 0x0000);
        EXPECT_EQ(reply.requestId, 7);
        EXPECT_EQ(PrinterNames(reply), each.answered);
    }
}

// The codes are IPP's own statuses: 0x0501 for an operation not supported, 0x0406 for not found,
// 0x0400 for a bad request and 0x0503 for a version not supported.
TEST(FixturePrinterService, StatusesForWhatItDoesNotDo) {
    PrinterService service({}, {});
    EXPECT_EQ(Ask(service, ipp::MakeRequest(ipp::Operation::CupsGetPrinters, 1, "")).code, 0x0501);
    EXPECT_EQ(Ask(service, ipp::MakeRequest(ipp::Operation::GetSubscriptions, 1, "ipp://h/")).code, 0x0406);
    Answered answered;
    ipp::Message reply;
    // At most two bytes arrive, short of the eight that an IPP message header takes, yet the
    // answer must still be a reply that decodes.
    ASSERT_TRUE(ipp::Decode(service.Answer("\x02\x00", answered), reply).ok);
    EXPECT_EQ(reply.code, 0x0400);

    // With this option set, the version MakeRequest puts in by default is refused, and the refusal
    // itself comes back as version 1. The same request marked 1.1 is then accepted.
    PrinterService oldPrinter({}, {true});
    reply = Ask(oldPrinter, AttributesRequest({}));
    EXPECT_EQ(reply.code, 0x0503);
    EXPECT_EQ(reply.versionMajor, 1);
    ipp::Message version11 = AttributesRequest({});
    version11.versionMajor = 1;
    version11.versionMinor = 1;
    EXPECT_EQ(Ask(oldPrinter, version11).code, 0x0000);
}

// The service holds its attributes between calls, so the order matters here: set a known one, set
// again with an unknown one added, then get and look at what stayed.
TEST(FixturePrinterService, SetPrinterAttributesIsWhatTheNextGetSees) {
    PrinterService service(ParseAttributes("ATTR keyword print-color-mode-default auto").groups, {});
    ipp::Message set = ipp::MakeRequest(ipp::Operation::SetPrinterAttributes, 2, "ipp://h/");
    set.groups.push_back(
        {ipp::GroupTag::Printer,
         {{"print-color-mode-default", {ipp::Value::String(ipp::ValueTag::Keyword, "color")}}}});
    EXPECT_EQ(Ask(service, set).code, 0x0000);
    // One it does not have is ignored: what clients send does not make it grow.
    set.groups.back().attributes.push_back({"made-up", {ipp::Value::Integer(1)}});
    // 0x0001 is IPP's success with some attributes ignored: the request as a whole is not refused
    // because of made-up.
    EXPECT_EQ(Ask(service, set).code, 0x0001);
    const ipp::Message reply = Ask(service, AttributesRequest({}));
    EXPECT_EQ(PrinterNames(reply), std::vector<std::string>{"print-color-mode-default"});
    EXPECT_EQ(reply.Find(ipp::GroupTag::Printer, "print-color-mode-default")->FirstText(), "color");
}

// The server on a loopback port of this process, plain only, two connections at most.
class FixturePrinterServer : public ::testing::Test {
protected:
    // Listen comes before the thread starts, so Port() is settled by the time a test connects, and
    // an early client waits in the listen queue until Run takes it. If Listen fails, the assertion
    // returns with no thread started. The 60 second limit ends Run even if Stop is never reached.
    void SetUp() override {
        ServerOptions options;
        options.mostConnections = 2;
        options.idle = std::chrono::milliseconds(3000);
        options.request = std::chrono::milliseconds(3000);
        server_ = std::make_unique<PrinterServer>(
            nullptr, std::map<std::string, std::string>{{"/en.strings", "\"a\" = \"b\";"}}, options);
        std::string error;
        ASSERT_TRUE(server_->Listen(error)) << error;
        thread_ = std::thread([this] { server_->Run(service_, Clock::now() + std::chrono::seconds(60)); });
    }
    // Stop must come before join, or join would wait for Run's own time limit. Both checks cover a
    // SetUp that gave up early, and joining matters because destroying a thread that is still
    // joinable ends the process.
    void TearDown() override {
        if (server_) server_->Stop();
        if (thread_.joinable()) thread_.join();
    }

    // The caller owns the descriptor; UntilClosed closes the one it is given, and a test that does
    // not use it must close its own.
    int Connect() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(server_->Port());
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    }

    // Loops because send may take only part of the bytes. MSG_NOSIGNAL turns a write to a closed
    // connection into an error, where SIGPIPE would end the whole test process.
    static void Send(int fd, const std::string& bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            const ssize_t sent = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (sent <= 0) return;  // the server may have closed already
            at += static_cast<std::size_t>(sent);
        }
    }

    // Everything the server sends until it closes (or 5 s pass).
    static std::string UntilClosed(int fd) {
        std::string received;
        char buffer[4096];
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < end) {
            pollfd descriptor{fd, POLLIN, 0};
            // A quiet 100 ms is not an end, only a chance to look at the clock again.
            if (::poll(&descriptor, 1, 100) <= 0) continue;
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            received.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(fd);
        return received;
    }

    // Returns promptly only if the server closes the connection, so the last request in the bytes
    // should ask for that or be one the server closes on; otherwise the wait runs to its limit.
    std::string Exchange(const std::string& bytes) {
        const int fd = Connect();
        Send(fd, bytes);
        return UntilClosed(fd);
    }

    static std::string IppPost(const std::string& body, const std::string& connection = "close") {
        return "POST /ipp/print HTTP/1.1\r\nHost: x\r\nContent-Type: application/ipp\r\nConnection: " +
               connection + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    // The serving thread uses service_ and server_ through this fixture, so TearDown has to join
    // it before these members are destroyed.
    PrinterService service_{ParseAttributes("ATTR name printer-name Fixture").groups, {}};
    std::unique_ptr<PrinterServer> server_;
    std::thread thread_;
};

// Moves on by one character after each match, so overlapping matches count too: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// Three requests go out back to back before any reply is read, so the server must keep bytes that
// belong to the next request while finishing the current one. The last asks for the connection to
// close, which ends the exchange.
TEST_F(FixturePrinterServer, KeepsTheConnectionAndReadsBothFramings) {
    const std::string body = ipp::Encode(AttributesRequest({}));
    std::string chunked = "POST /ipp/print HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
    // The first chunk stops five bytes in, inside the eight-byte IPP header, so the body has to be
    // joined before it is decoded.
    chunked += "5\r\n" + body.substr(0, 5) + "\r\n";
    char size[16];
    // Chunk sizes are written in hexadecimal, so a remainder of 100 bytes is announced as 64. The
    // ";ext=1" added after it is a chunk extension, which the server has to skip.
    std::snprintf(size, sizeof size, "%zx", body.size() - 5);
    chunked += std::string(size) + ";ext=1\r\n" + body.substr(5) + "\r\n0\r\n\r\n";
    const std::string replies = Exchange(IppPost(body, "keep-alive") + chunked +
                                         "GET /en.strings HTTP/1.1\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(Count(replies, "HTTP/1.1 200 OK"), 3) << replies;
    // The printer's name occurs once in each IPP reply and not in the strings file, so two matches
    // mean that both framings reached the service.
    EXPECT_EQ(Count(replies, "Fixture"), 2);
    EXPECT_NE(replies.find("\"a\" = \"b\";"), std::string::npos);
}

// Sizes are judged from what is announced: the 2000000 byte body and the FFFFFFFF chunk never
// arrive, yet 413 is expected. The 23-digit length does not fit in 64 bits and counts as
// malformed, hence 400. Two framings at once, or two different lengths, leave the end of the body
// ambiguous and are refused as well. The 405 and 404 cases are well-formed requests, so they ask
// for the close themselves.
TEST_F(FixturePrinterServer, RefusesWhatItWillNotHold) {
    const struct {
        std::string request;
        const char* status;
    } cases[] = {
        {"POST / HTTP/1.1\r\nX: " + std::string(20000, 'a') + "\r\n\r\n", "413"},
        {"POST / HTTP/1.1\r\nContent-Length: 2000000\r\n\r\n", "413"},
        {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", "400"},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFF\r\n", "413"},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "400"},
        {"POST / HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", "400"},
        {"POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabc", "400"},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", "400"},
        {"BREW / HTCPCP/1.0\r\n\r\n", "400"},
        {"PUT / HTTP/1.1\r\nConnection: close\r\n\r\n", "405"},
        {"GET /nothing HTTP/1.1\r\nConnection: close\r\n\r\n", "404"},
    };
    for (const auto& each : cases) {
        const std::string reply = Exchange(each.request);
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(reply.rfind(std::string("HTTP/1.1 ") + each.status, 0), 0u)
            << each.request.substr(0, 60) << " -> " << reply.substr(0, 60);
    }
    // The printer still answers afterwards.
    EXPECT_NE(Exchange(IppPost(ipp::Encode(AttributesRequest({})))).find("200 OK"), std::string::npos);
}

// The fixture allows two connections, so the third is the first one over the limit.
TEST_F(FixturePrinterServer, PastItsConnectionsAClientIsToldBusy) {
    const int first = Connect();
    const int second = Connect();
    // Both are being served (one request each makes sure of it) and stay open.
    for (int fd : {first, second}) {
        // HTTP/1.1 keeps a connection open unless told otherwise, so leaving out the Connection
        // header holds the place. Getting a reply proves the server has taken the connection,
        // where connect alone may only mean that it is queued.
        Send(fd, "GET /en.strings HTTP/1.1\r\n\r\n");
        char buffer[512];
        pollfd descriptor{fd, POLLIN, 0};
        // Waiting with a limit first keeps the blocking recv from hanging the test if no reply
        // comes.
        ASSERT_GT(::poll(&descriptor, 1, 5000), 0);
        ASSERT_GT(::recv(fd, buffer, sizeof buffer, 0), 0);
    }
    // This client sends nothing: the 503 has to come on connecting, without a request being read.
    EXPECT_EQ(UntilClosed(Connect()).rfind("HTTP/1.1 503", 0), 0u);
    ::close(first);
    ::close(second);
}

}  // namespace
}  // namespace fixture_printer
