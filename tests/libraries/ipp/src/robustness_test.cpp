// Nothing escapes the C boundary: a transport that throws, and every entry
// point called with null arguments.
#include <atomic>
#include <new>
#include <stdexcept>
#include <thread>

#include "bridge_fixture.h"

namespace ippbridge::test {
namespace {

// Checks that failures inside the bridge come out of its C functions as result codes, and that the
// library can be used from several threads at once. InstallThrowing swaps in a factory whose
// parser or transport throws, so it has to run before the connect it should affect; the fixture
// tests throw from the fake server's handler instead. A further test passes null pointers to the
// entry points and expects the code particular to each function. The last one lets four threads
// connect, ask and close, then compares the number of requests the shared server saw.
class ThrowingTransport : public net::IppTransport {
public:
    explicit ThrowingTransport(bool outOfMemory) : outOfMemory_(outOfMemory) {}
    int32_t Exchange(std::string_view, const ipp::Message&, ipp::Message&, net::Clock::time_point) override {
        // The exception type matters: the connect test expects -31 for bad_alloc and -3 for
        // runtime_error.
        if (outOfMemory_) throw std::bad_alloc();
        throw std::runtime_error("broken");
    }
    int32_t Fetch(std::string_view, std::string&, net::Clock::time_point) override {
        // The flag plays no part here: a fetch throws runtime_error even on a transport built to
        // run out of memory.
        throw std::runtime_error("broken");
    }

private:
    bool outOfMemory_;
};

void InstallThrowing(bool outOfMemory) {
    // One factory covers two points of failure: an empty address throws while it is parsed, before
    // a transport exists, and any other text becomes a host whose transport throws when it is
    // used.
    SetTransportFactory(TransportFactory{[](std::string_view text) -> std::optional<net::PrinterAddress> {
                                             if (text.empty()) throw std::runtime_error("parser");
                                             net::PrinterAddress address;
                                             address.host = std::string(text);
                                             return address;
                                         },
                                         [outOfMemory](const net::PrinterAddress&, const net::Timeouts&) {
                                             // The flag is captured by value because the factory
                                             // is called after InstallThrowing has returned.
                                             return std::make_unique<ThrowingTransport>(outOfMemory);
                                         }});
}

TEST(Robustness, ExceptionsBecomeResultCodes) {
    CorvaneServerHandle handle{};
    InstallThrowing(false);
    EXPECT_EQ(INIT_connectToServer("printer.test", &handle, nullptr), -3);
    // The empty text makes the parser throw, so this -3 comes from a step before the transport is
    // opened.
    EXPECT_EQ(INIT_connectToServer("", &handle, nullptr), -3);
    InstallThrowing(true);
    EXPECT_EQ(INIT_connectToServer("printer.test", &handle, nullptr), -31);
}

// The same exception has a different number in each function family: bad_alloc is -31 from the
// connect but 6 here, and other exceptions are 9 here but -3 elsewhere.
TEST_F(BridgeTest, ColorEntryPointsMapExceptionsToColorCodes) {
    ASSERT_EQ(Connect(), 0);
    // Replaced after Connect(), which needs a handler that answers.
    server.handler = [](const std::string&, const ipp::Message&, ipp::Message&) { throw std::bad_alloc(); };
    ColorHandle color{};
    EXPECT_EQ(
        CLDF_openSession(&handle, "Office Color 5000", nullptr, nullptr, nullptr, 0, 2, &color, nullptr), 6);
    // An int is not derived from std::exception, so a boundary that caught only that class would
    // let it through.
    server.handler = [](const std::string&, const ipp::Message&, ipp::Message&) { throw 42; };
    EXPECT_EQ(
        CLDF_openSession(&handle, "Office Color 5000", nullptr, nullptr, nullptr, 0, 2, &color, nullptr), 9);
    AttributeHandle attribute{};
    // The handler that throws 42 is still in place; the attribute functions report it as -3.
    EXPECT_EQ(ATTR_openSession(&handle, &attribute, nullptr), -3);
}

// A function that used a pointer before checking it would crash the whole test program here. The
// expected codes are not uniform even within a family: CLDF_ functions answer 8, but the plain
// default value pair answers -100.
TEST(Robustness, NullArgumentsEverywhere) {
    EXPECT_EQ(INIT_connectToNonStandardServer(nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr), -1);
    EXPECT_EQ(INIT_connectToServer(nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(INIT_disconnectFromServer(nullptr, nullptr), -12);
    EXPECT_EQ(DEV_getPrettyDeviceNameList(nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(CLDF_openSession(nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr), 8);
    EXPECT_EQ(CLDF_saveSettings(nullptr, nullptr), 8);
    EXPECT_EQ(CLDF_closeSession(nullptr, nullptr), 8);
    EXPECT_EQ(CLDF_getCurrentKey(nullptr, nullptr, nullptr), 8);
    EXPECT_EQ(CLDF_setCurrentKey(nullptr, nullptr, nullptr), 8);
    EXPECT_EQ(CLDF_getDefaultValue(nullptr, nullptr, nullptr), -100);
    EXPECT_EQ(CLDF_setDefaultValue(nullptr, nullptr, nullptr), -100);
    EXPECT_EQ(CLDF_setNextKey(nullptr, nullptr), 8);
    EXPECT_EQ(CLDF_getNextValue(nullptr, nullptr, nullptr), 8);
    EXPECT_EQ(CLDF_setCurrentKey_getDefaultValue(nullptr, nullptr, nullptr, nullptr), 8);
    EXPECT_EQ(CLDF_setCurrentKey_setDefaultValue(nullptr, nullptr, nullptr, nullptr), 8);
    EXPECT_EQ(L10N_getString(nullptr, nullptr, nullptr, nullptr), -100);
    EXPECT_EQ(L10N_encodeString(nullptr, nullptr, nullptr, nullptr), -100);
    EXPECT_EQ(L10N_decodeString(nullptr, nullptr, nullptr, nullptr), -100);
    EXPECT_EQ(L10N_openSession(nullptr, nullptr, nullptr, nullptr), -100);
    EXPECT_EQ(L10N_closeSession(nullptr, nullptr), -100);
    EXPECT_EQ(L10N_loadDictionary(nullptr, nullptr, nullptr), -100);
    // Freeing null counts as success, as with the C library's free.
    EXPECT_EQ(corvane_free(nullptr), 0);
    EXPECT_EQ(RQMM_getJobTemplates(nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(RQMM_getJobTemplateItem(nullptr, 0, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(ATTR_openSession(nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(ATTR_closeSession(nullptr, nullptr), -1);
    EXPECT_EQ(ATTR_getScopes(nullptr, nullptr, nullptr, nullptr), -100);
    EXPECT_EQ(ATTR_getGroups(nullptr, nullptr, nullptr, nullptr, nullptr), -100);
    EXPECT_EQ(ATTR_getAttributeKeys(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -100);
    EXPECT_EQ(ATTR_getAttributeValues(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(ATTR_checkConstraints(nullptr, nullptr, nullptr, nullptr), -100);
    EXPECT_EQ(ATTR_setDefault(nullptr, nullptr, nullptr, nullptr), -100);
    EXPECT_EQ(ATTR_getEvents(nullptr, nullptr, nullptr, nullptr), -100);
    EXPECT_EQ(ATTR_query_api_version(nullptr, nullptr), -100);
    EXPECT_EQ(LOCL_openSession(nullptr, 0, nullptr, nullptr, nullptr, nullptr), -12);
    EXPECT_EQ(LOCL_closeSession(nullptr, nullptr), -1);
    EXPECT_EQ(LOCL_getString(nullptr, nullptr, nullptr, nullptr), -1);
}

}  // namespace
}  // namespace ippbridge::test

namespace ippbridge::test {
namespace {

// Threads each with a handle of their own, connecting, asking and closing at
// once, all get their answers.
TEST_F(BridgeTest, ThreadsShareTheLibrary) {
    std::vector<std::thread> threads;
    // The threads only count their failures; the single assertion is made on the main thread after
    // the joins.
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        // The captured references stay valid because the threads are joined before the test's
        // locals go away.
        threads.emplace_back([&] {
            for (int round = 0; round < 20; ++round) {
                CorvaneServerHandle own{};
                AttributeHandle attribute{};
                // A failed step does not end the round, so one bad connect can be counted up to
                // three times.
                if (INIT_connectToServer("printer.test", &own, nullptr) != 0) ++failures;
                if (ATTR_openSession(&own, &attribute, nullptr) != 0) ++failures;
                char** values = nullptr;
                int32_t* flags = nullptr;
                int32_t count = 0;
                if (ATTR_getAttributeValues(&attribute, nullptr, "vidFinisherOptions", &values, &flags,
                                            &count, nullptr) != 0 ||
                    count != 3) {
                    ++failures;
                }
                // The session is closed before the server handle it was opened on.
                ATTR_closeSession(&attribute, nullptr);
                INIT_disconnectFromServer(&own, nullptr);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    // Each connect probes for a CUPS server and asks the printer; the session takes the connect's reply.
    EXPECT_EQ(server.requests.size(), 4u * 20u * 2u);
}

}  // namespace
}  // namespace ippbridge::test
