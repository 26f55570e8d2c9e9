// A scripted printer (or CUPS server) behind the fake transport, and a
// connection to it through the bridge's entry points.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/comm_library.h"
#include "fake_transport.h"

// The entry points, as the bridge defines them.
#define IPPBRIDGE_DECLARE(name, parameters) extern "C" int32_t CORVANE_CALL name parameters;
CORVANE_ENTRY_POINTS(IPPBRIDGE_DECLARE)
#undef IPPBRIDGE_DECLARE

namespace ippbridge::test {

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    int32_t Connect(const char* address = "printer.test");
    // Requests of an operation since the last ClearRequests().
    std::size_t Requests() const { return server.requests.size(); }
    void ClearRequests() { server.requests.clear(); }

    // Values of `key` in `attribute`'s session as strings; the result code in `result`.
    std::vector<std::string> Values(AttributeHandle& attribute, const char* key, int32_t* result = nullptr,
                                    std::vector<int32_t>* flags = nullptr);

    FakeServer server;
    std::vector<ipp::Attribute> printer = CannedPrinterAttributes();
    bool cups = false;
    std::vector<std::string> queues = {"office", "plotter"};
    std::vector<std::string> recipients = {"ippget:", "mailto:ops@example.test"};
    uint16_t saveStatus = 0x0000;
    std::string germanStringsUri = "http://printer.test:631/strings/de.strings";  // for "de" requests
    CorvaneServerHandle handle{};
};

// Takes a string the bridge handed out (released through corvane_free).
std::string Take(char* handedOut);

}  // namespace ippbridge::test
