// Handles on different printers do not wait for each other: the bridge's
// entry points over the real transport, against loopback printers started
// here, one of which stops answering.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "corvane/comm_library.h"
#include "http_replies.h"
#include "loopback_server.h"

#define IPPBRIDGE_DECLARE(name, parameters) extern "C" int32_t CORVANE_CALL name parameters;
CORVANE_ENTRY_POINTS(IPPBRIDGE_DECLARE)
#undef IPPBRIDGE_DECLARE

namespace ippbridge::net {
namespace {

using testing::LoopbackServer;
using testing::ScriptedReply;
using testing::SeenRequest;

// A successful Get-Printer-Attributes answer naming the printer.
ScriptedReply PrinterAnswer(const SeenRequest& request) {
    const std::string body = testing::IppAnswer(
        request, {{"printer-name", {ipp::Value::String(ipp::ValueTag::NameWithoutLanguage, "healthy")}},
                  {"sides-supported",
                   {ipp::Value::String(ipp::ValueTag::Keyword, "one-sided"),
                    ipp::Value::String(ipp::ValueTag::Keyword, "two-sided-long-edge")}}});
    return {"HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\n\r\n" + body};
}

// Sets (or, with an empty value, clears) a variable of this process's environment.
void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    if (*value == '\0')
        unsetenv(name);
    else
        setenv(name, value, 1);
#endif
}

std::string Address(const LoopbackServer& server) {
    return "ipp://127.0.0.1:" + std::to_string(server.Port()) + "/ipp/print";
}

// Waits until `server` has seen `count` requests (the test's own bound: the
// silent calls are then inside their exchanges).
bool SawRequests(const LoopbackServer& server, std::size_t count) {
    for (int i = 0; i < 2000; ++i) {
        if (server.Requests().size() >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class Isolation : public ::testing::Test {
protected:
    // Long limits, so that only the test releases the silent calls, however slow the machine.
    void SetUp() override {
        SetEnvironment("VEZAVODI_IPP_REPLY_MS", "120000");
        SetEnvironment("VEZAVODI_IPP_CALL_MS", "120000");
    }
    void TearDown() override {
        SetEnvironment("VEZAVODI_IPP_REPLY_MS", "");
        SetEnvironment("VEZAVODI_IPP_CALL_MS", "");
    }
};

TEST_F(Isolation, HealthyPrinterIsAnsweredWhileAnotherStaysSilent) {
    auto healthy = LoopbackServer::Start(false, PrinterAnswer);
    // Answers the discovery, then falls silent.
    std::atomic<bool> silent{false};
    auto fading = LoopbackServer::Start(false, [&](const SeenRequest& request) {
        if (!silent) return PrinterAnswer(request);
        ScriptedReply reply;
        reply.neverAnswer = true;
        return reply;
    });
    // Silent from the first request: its connect never ends discovery.
    auto mute = LoopbackServer::Start(false, [](const SeenRequest&) {
        ScriptedReply reply;
        reply.neverAnswer = true;
        return reply;
    });
    ASSERT_TRUE(healthy && fading && mute);

    CorvaneServerHandle fadingHandle{};
    ASSERT_EQ(INIT_connectToServer(Address(*fading).c_str(), &fadingHandle, nullptr), 0);
    {  // the first session answers from the connect's reply: the next one asks
        AttributeHandle first{};
        ASSERT_EQ(ATTR_openSession(&fadingHandle, &first, nullptr), 0);
        ASSERT_EQ(ATTR_closeSession(&first, nullptr), 0);
    }
    silent = true;

    std::atomic<bool> silentCallsReturned{false};
    auto stuckConnect = std::async(std::launch::async, [&] {
        CorvaneServerHandle handle{};
        const int32_t result = INIT_connectToServer(Address(*mute).c_str(), &handle, nullptr);
        silentCallsReturned = true;
        return result;
    });
    auto stuckSession = std::async(std::launch::async, [&] {
        AttributeHandle attribute{};
        const int32_t result = ATTR_openSession(&fadingHandle, &attribute, nullptr);
        silentCallsReturned = true;
        return result;
    });
    ASSERT_TRUE(SawRequests(*mute, 1));
    ASSERT_TRUE(SawRequests(*fading, 2));

    // Both silent calls are inside their exchanges: the healthy printer's whole cycle goes on beside them.
    CorvaneServerHandle handle{};
    ASSERT_EQ(INIT_connectToServer(Address(*healthy).c_str(), &handle, nullptr), 0);
    AttributeHandle attribute{};
    ASSERT_EQ(ATTR_openSession(&handle, &attribute, nullptr), 0);
    char** values = nullptr;
    int32_t* flags = nullptr;
    int32_t count = 0;
    EXPECT_EQ(ATTR_getAttributeValues(&attribute, nullptr, "vidPrinterFeatureDuplex", &values, &flags, &count,
                                      nullptr),
              0);
    char** names = nullptr;
    int32_t devices = 0;
    ASSERT_EQ(DEV_getPrettyDeviceNameList(&handle, &names, &devices, nullptr), 0);
    ASSERT_EQ(devices, 1);
    EXPECT_STREQ(names[0], "healthy");
    corvane_free(names[0]);
    corvane_free(names);
    EXPECT_EQ(ATTR_closeSession(&attribute, nullptr), 0);
    EXPECT_EQ(INIT_disconnectFromServer(&handle, nullptr), 0);
    // Ending the silent printer's connection does not wait for its exchange either.
    EXPECT_EQ(INIT_disconnectFromServer(&fadingHandle, nullptr), 0);
    EXPECT_FALSE(silentCallsReturned) << "the silent calls were still waiting when the healthy cycle ended";

    // Stopping the silent servers closes their connections: the calls return failures.
    mute.reset();
    fading.reset();
    EXPECT_NE(stuckConnect.get(), 0);
    EXPECT_NE(stuckSession.get(), 0);
}

TEST_F(Isolation, ServerRecordShowsTheCallTimeOutInForce) {
    auto healthy = LoopbackServer::Start(false, PrinterAnswer);
    ASSERT_TRUE(healthy);
    CorvaneServerHandle handle{};
    ASSERT_EQ(INIT_connectToServer(Address(*healthy).c_str(), &handle, nullptr), 0);
    EXPECT_EQ(handle.TimeOut, 120);
    EXPECT_EQ(INIT_disconnectFromServer(&handle, nullptr), 0);
}

TEST(Deadline, SilentPrinterIsLeftAtTheCallsDeadline) {
    SetEnvironment("VEZAVODI_IPP_CALL_MS", "300");
    auto mute = LoopbackServer::Start(false, [](const SeenRequest&) {
        ScriptedReply reply;
        reply.neverAnswer = true;
        return reply;
    });
    ASSERT_TRUE(mute);
    CorvaneServerHandle handle{};
    EXPECT_EQ(INIT_connectToServer(Address(*mute).c_str(), &handle, nullptr), -102);
    SetEnvironment("VEZAVODI_IPP_CALL_MS", "");
}

}  // namespace
}  // namespace ippbridge::net
