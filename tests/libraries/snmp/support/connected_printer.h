// A connection to an agent through the library's entry points (linked in)
// and an attribute session through it, both ended with the object.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/comm_library.h"
#include "corvane/library_exports.h"
#include "corvane/result_codes.h"

namespace snmpbridge::testing {

// A connection and an attribute session through it.
struct Connected {
    CorvaneServerHandle server{};
    AttributeHandle attribute{};
    int32_t opened = -1;

    explicit Connected(const std::string& address) {
        if (INIT_connectToServer(address.c_str(), &server, nullptr) != corvane::kOk) return;
        opened = ATTR_openSession(&server, &attribute, nullptr);
    }
    ~Connected() {
        if (opened == corvane::kOk) ATTR_closeSession(&attribute, nullptr);
        if (server.HostName != nullptr) INIT_disconnectFromServer(&server, nullptr);
    }

    // The values of `key`, or the failure code as the only element.
    std::vector<std::string> Values(const std::string& key) {
        char** values = nullptr;
        int32_t* flags = nullptr;
        int32_t count = 0;
        const int32_t result =
            ATTR_getAttributeValues(&attribute, nullptr, key.c_str(), &values, &flags, &count, nullptr);
        if (result != corvane::kOk) return {"code " + std::to_string(result)};
        std::vector<std::string> texts;
        for (int32_t i = 0; i < count; ++i) {
            EXPECT_EQ(flags[i], 1);
            texts.emplace_back(values[i]);
        }
        return texts;
    }
};

}  // namespace snmpbridge::testing
