// INIT_*, DEV_* and corvane_free against the scripted transport.
#include <algorithm>
#include <cstring>

#include "bridge_fixture.h"

namespace ippbridge::test {
namespace {

using ipp::Operation;

TEST_F(BridgeTest, ConnectFillsTheHandleAndKeepsNoPassword) {
    handle.Password = const_cast<char*>("stale");
    ASSERT_EQ(
        INIT_connectToNonStandardServer("printer.test", "alice", "s3cret-pw", 8021, 2, 5, &handle, nullptr),
        0);
    EXPECT_STREQ(handle.HostName, "printer.test");
    EXPECT_STREQ(handle.UserName, "alice");
    EXPECT_EQ(handle.Password, nullptr);
    EXPECT_GT(handle.UID, 0);
    EXPECT_EQ(handle.TimeOut, 15);
    EXPECT_EQ(handle.TRPCVersion, 2);
    EXPECT_EQ(server.openedWith.connect, std::chrono::seconds(3));
    EXPECT_EQ(server.openedWith.reply, std::chrono::seconds(10));
    EXPECT_EQ(server.openedWith.call, std::chrono::seconds(15));
    // The password reaches no request either.
    for (const auto& request : server.requests) {
        for (const auto& group : request.message.groups) {
            for (const auto& attribute : group.attributes) {
                for (const auto& value : attribute.values)
                    EXPECT_EQ(value.text.find("s3cret"), std::string::npos);
            }
        }
        const ipp::Attribute* user = request.message.Find(ipp::GroupTag::Operation, "requesting-user-name");
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->FirstText(), "alice");
    }
}

TEST_F(BridgeTest, ConnectToServerWithoutUserIsAnonymous) {
    ASSERT_EQ(INIT_connectToServer("printer.test:8631", &handle, nullptr), 0);
    EXPECT_STREQ(handle.UserName, "anonymous");
    EXPECT_EQ(handle.Password, nullptr);
}

TEST_F(BridgeTest, ConnectAsksThePrinterOnce) {
    // A host without a path is asked as a CUPS server first, then as a printer at /ipp/print.
    ASSERT_EQ(Connect(), 0);
    ASSERT_EQ(server.requests.size(), 2u);
    EXPECT_EQ(server.requests[0].operation(), static_cast<uint16_t>(Operation::CupsGetPrinters));
    EXPECT_EQ(server.requests[0].path, "/");
    EXPECT_EQ(server.requests[1].operation(), static_cast<uint16_t>(Operation::GetPrinterAttributes));
    EXPECT_EQ(server.requests[1].path, "/ipp/print");
    const ipp::Attribute* uri = server.requests[1].message.Find(ipp::GroupTag::Operation, "printer-uri");
    ASSERT_NE(uri, nullptr);
    EXPECT_EQ(uri->FirstText(), "ipp://printer.test:631/ipp/print");

    // An ipp:// URI with a path is that printer: one request.
    ClearRequests();
    ASSERT_EQ(Connect("ipp://printer.test:8000/ipp/print/second"), 0);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].path, "/ipp/print/second");
}

TEST_F(BridgeTest, BadAddressIsABadParameter) {
    EXPECT_EQ(Connect(""), -1);
    EXPECT_EQ(Connect("printer.test:99999"), -1);
    EXPECT_EQ(Connect("two words"), -1);
    EXPECT_EQ(INIT_connectToNonStandardServer(nullptr, nullptr, nullptr, 0, 0, 0, &handle, nullptr), -1);
    EXPECT_EQ(INIT_connectToNonStandardServer("printer.test", nullptr, nullptr, 0, 0, 0, nullptr, nullptr),
              -1);
    EXPECT_EQ(INIT_connectToServer(nullptr, &handle, nullptr), -1);
    EXPECT_TRUE(server.requests.empty());
}

TEST_F(BridgeTest, TransportFailuresArePassedThrough) {
    for (const int32_t failure : {net::kHostNotFound, net::kHostUnreachable, net::kConnectionFailed,
                                  net::kTimeout, net::kAccessDenied}) {
        server.failExchanges = failure;
        EXPECT_EQ(Connect(), failure) << failure;
        EXPECT_EQ(handle.HostName, nullptr);
    }
}

TEST_F(BridgeTest, FailedConnectKeepsTheEarlierConnection) {
    ASSERT_EQ(Connect(), 0);
    const int32_t uid = handle.UID;
    server.failExchanges = net::kHostNotFound;
    EXPECT_EQ(Connect("elsewhere.test"), net::kHostNotFound);
    EXPECT_EQ(handle.UID, uid);
    EXPECT_STREQ(handle.HostName, "printer.test");
}

TEST_F(BridgeTest, PrinterErrorsAtConnectAreMapped) {
    printer.clear();
    server.handler = [](const std::string&, const ipp::Message&, ipp::Message& reply) {
        reply.code = 0x0406;
    };
    EXPECT_EQ(Connect("ipp://printer.test/ipp/print"), -13);
    server.handler = [](const std::string&, const ipp::Message&, ipp::Message& reply) {
        reply.code = 0x0403;
    };
    EXPECT_EQ(Connect("ipp://printer.test/ipp/print"), -2);
}

TEST_F(BridgeTest, NoTransportFactoryIsASystemError) {
    SetTransportFactory({});
    EXPECT_EQ(Connect(), -3);
}

TEST_F(BridgeTest, DisconnectEndsTheConnection) {
    ASSERT_EQ(Connect(), 0);
    CorvaneServerHandle copy = handle;
    EXPECT_EQ(INIT_disconnectFromServer(&handle, nullptr), 0);
    EXPECT_EQ(handle.HostName, nullptr);
    EXPECT_EQ(INIT_disconnectFromServer(&copy, nullptr), -12);
    EXPECT_EQ(INIT_disconnectFromServer(nullptr, nullptr), -12);
    AttributeHandle attribute{};
    EXPECT_EQ(ATTR_openSession(&copy, &attribute, nullptr), -12);
}

// The listing right after the connect answers from the connect's request;
// every later one asks again.
TEST_F(BridgeTest, DeviceListOfAPrinterIsItsName) {
    ASSERT_EQ(Connect(), 0);
    ClearRequests();
    for (std::size_t requests : {0u, 1u}) {
        char** names = nullptr;
        int32_t count = 0;
        ASSERT_EQ(DEV_getPrettyDeviceNameList(&handle, &names, &count, nullptr), 0);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(Take(names[0]), "Office Color 5000");
        EXPECT_EQ(corvane_free(names), 0);
        EXPECT_EQ(Requests(), requests);  // known to be a printer: not asked as a CUPS server again
        EXPECT_EQ(server.Count(Operation::GetPrinterAttributes), requests);
    }
}

// A printer's connect asks its session attributes with its name: the session
// opened right after it asks nothing more; any request between them, or a
// second session, asks anew.
TEST_F(BridgeTest, TheConnectsReplyServesOnlyTheCallRightAfterIt) {
    ASSERT_EQ(Connect("ipp://printer.test/ipp/print"), 0);
    ASSERT_EQ(Requests(), 1u);
    const auto requested = server.requests.front().requested();
    for (const char* name : {"all", "printer-name", "printer-input-tray"}) {
        EXPECT_NE(std::find(requested.begin(), requested.end(), name), requested.end()) << name;
    }
    auto openAndRead = [&] {
        AttributeHandle attribute{};
        ASSERT_EQ(ATTR_openSession(&handle, &attribute, nullptr), 0);
        char** values = nullptr;
        int32_t* flags = nullptr;
        int32_t count = 0;
        ASSERT_EQ(ATTR_getAttributeValues(&attribute, nullptr, "vidInputNumOfTrays", &values, &flags, &count,
                                          nullptr),
                  0);
        EXPECT_STREQ(values[0], "3");
        EXPECT_EQ(ATTR_closeSession(&attribute, nullptr), 0);
    };
    openAndRead();
    EXPECT_EQ(Requests(), 1u);  // the connect's reply
    openAndRead();
    EXPECT_EQ(Requests(), 2u);

    ASSERT_EQ(Connect("ipp://printer.test/ipp/print"), 0);
    ClearRequests();
    for (int listing = 0; listing < 2; ++listing) {  // the first from the connect, the second asked
        char** names = nullptr;
        int32_t count = 0;
        ASSERT_EQ(DEV_getPrettyDeviceNameList(&handle, &names, &count, nullptr), 0);
        ASSERT_EQ(count, 1);
        Take(names[0]);
        EXPECT_EQ(corvane_free(names), 0);
    }
    openAndRead();
    EXPECT_EQ(Requests(), 2u);  // the second listing's, the session's
}

// A printer that refuses the connect's larger request for what it asks is
// asked its name alone, as before; its sessions then fail as they did.
TEST_F(BridgeTest, APrinterRefusingTheConnectsRequestIsAskedItsNameAlone) {
    const FakeServer::Handler answer = server.handler;
    server.handler = [&](const std::string& path, const ipp::Message& request, ipp::Message& reply) {
        const auto requested = RecordedRequest{path, request}.requested();
        if (std::find(requested.begin(), requested.end(), "all") != requested.end()) {
            reply.code = 0x040B;  // client-error-attributes-or-values-not-supported
            return;
        }
        answer(path, request, reply);
    };
    ASSERT_EQ(Connect("ipp://printer.test/ipp/print"), 0);
    EXPECT_EQ(server.Count(Operation::GetPrinterAttributes), 2u);
    char** names = nullptr;
    int32_t count = 0;
    ASSERT_EQ(DEV_getPrettyDeviceNameList(&handle, &names, &count, nullptr), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(Take(names[0]), "Office Color 5000");
    EXPECT_EQ(corvane_free(names), 0);
    AttributeHandle attribute{};
    EXPECT_EQ(ATTR_openSession(&handle, &attribute, nullptr), -11);
}

TEST_F(BridgeTest, DeviceListOfACupsServerIsItsQueues) {
    cups = true;
    ASSERT_EQ(Connect("cups.test"), 0);
    EXPECT_EQ(server.requests.size(), 1u);  // CUPS-Get-Printers answered
    char** names = nullptr;
    int32_t count = 0;
    ASSERT_EQ(DEV_getPrettyDeviceNameList(&handle, &names, &count, nullptr), 0);
    ASSERT_EQ(count, 2);  // the connect's answer
    Take(names[0]);
    Take(names[1]);
    EXPECT_EQ(corvane_free(names), 0);
    EXPECT_EQ(server.requests.size(), 1u);
    queues.push_back("added-later");
    ASSERT_EQ(DEV_getPrettyDeviceNameList(&handle, &names, &count, nullptr), 0);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(Take(names[0]), "office");
    EXPECT_EQ(Take(names[1]), "plotter");
    EXPECT_EQ(Take(names[2]), "added-later");
    EXPECT_EQ(corvane_free(names), 0);
    EXPECT_EQ(server.requests.back().operation(), static_cast<uint16_t>(Operation::CupsGetPrinters));

    // Attribute sessions ask the first queue.
    AttributeHandle attribute{};
    ASSERT_EQ(ATTR_openSession(&handle, &attribute, nullptr), 0);
    EXPECT_EQ(server.requests.back().path, "/printers/office");
    const ipp::Attribute* uri = server.requests.back().message.Find(ipp::GroupTag::Operation, "printer-uri");
    ASSERT_NE(uri, nullptr);
    EXPECT_EQ(uri->FirstText(), "ipp://cups.test:631/printers/office");
    EXPECT_EQ(ATTR_closeSession(&attribute, nullptr), 0);
}

TEST_F(BridgeTest, CupsServerWithoutQueuesListsNone) {
    cups = true;
    queues.clear();
    ASSERT_EQ(Connect("ipp://cups.test/"), 0);
    char** names = nullptr;
    int32_t count = -1;
    ASSERT_EQ(DEV_getPrettyDeviceNameList(&handle, &names, &count, nullptr), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(corvane_free(names), 0);
    AttributeHandle attribute{};
    EXPECT_EQ(ATTR_openSession(&handle, &attribute, nullptr), -15);
}

TEST_F(BridgeTest, DeviceListFailuresAndBadArguments) {
    ASSERT_EQ(Connect(), 0);
    char** names = nullptr;
    int32_t count = 0;
    EXPECT_EQ(DEV_getPrettyDeviceNameList(&handle, nullptr, &count, nullptr), -1);
    EXPECT_EQ(DEV_getPrettyDeviceNameList(&handle, &names, nullptr, nullptr), -1);
    EXPECT_EQ(DEV_getPrettyDeviceNameList(nullptr, &names, &count, nullptr), -12);
    // The first listing takes the connect's answer; the next one asks.
    ASSERT_EQ(DEV_getPrettyDeviceNameList(&handle, &names, &count, nullptr), 0);
    Take(names[0]);
    EXPECT_EQ(corvane_free(names), 0);
    server.failExchanges = net::kConnectionFailed;
    EXPECT_EQ(DEV_getPrettyDeviceNameList(&handle, &names, &count, nullptr), net::kConnectionFailed);
}

TEST_F(BridgeTest, CorvaneFreeReleasesOnlyWhatWasHandedOut) {
    EXPECT_EQ(corvane_free(nullptr), 0);
    int local = 0;
    EXPECT_EQ(corvane_free(&local), -1);
    ASSERT_EQ(Connect(), 0);
    char** names = nullptr;
    int32_t count = 0;
    ASSERT_EQ(DEV_getPrettyDeviceNameList(&handle, &names, &count, nullptr), 0);
    char* first = names[0];
    EXPECT_EQ(corvane_free(first), 0);
    EXPECT_EQ(corvane_free(first), -1);  // already given back
    EXPECT_EQ(corvane_free(names), 0);
}

std::string Versions(const std::vector<RecordedRequest>& requests) {
    std::string versions;
    for (const auto& request : requests) {
        if (!versions.empty()) versions += ' ';
        versions +=
            std::to_string(request.message.versionMajor) + "." + std::to_string(request.message.versionMinor);
    }
    return versions;
}

// A printer that knows only IPP/1.1 answers server-error-version-not-supported
// to IPP/2.0: the request is made again once in IPP/1.1, and the connection
// keeps to it.
TEST_F(BridgeTest, PrinterOfIpp11IsAskedInIpp11) {
    const FakeServer::Handler answer = server.handler;
    bool refusesEveryVersion = false;
    server.handler = [&](const std::string& path, const ipp::Message& request, ipp::Message& reply) {
        if (request.versionMajor >= 2 || refusesEveryVersion) {
            reply.code = 0x0503;
            return;
        }
        answer(path, request, reply);
    };
    ASSERT_EQ(Connect("ipp://printer.test/ipp/print"), 0);
    AttributeHandle attribute{};
    ASSERT_EQ(ATTR_openSession(&handle, &attribute, nullptr), 0);
    char** values = nullptr;
    int32_t* flags = nullptr;
    int32_t count = 0;
    ASSERT_EQ(
        ATTR_getAttributeValues(&attribute, nullptr, "vidInputNumOfTrays", &values, &flags, &count, nullptr),
        0);
    EXPECT_STREQ(values[0], "3");
    EXPECT_EQ(Versions(server.requests), "2.0 1.1");  // connect, once more (the session's too)
    EXPECT_EQ(ATTR_closeSession(&attribute, nullptr), 0);
    ASSERT_EQ(INIT_disconnectFromServer(&handle, nullptr), 0);

    // One that refuses IPP/1.1 too is asked once more, not again and again.
    refusesEveryVersion = true;
    ClearRequests();
    EXPECT_EQ(Connect("ipp://printer.test/ipp/print"), -11);
    EXPECT_EQ(Versions(server.requests), "2.0 1.1");
}

}  // namespace
}  // namespace ippbridge::test
