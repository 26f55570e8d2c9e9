// Unit-test fixture for the color-default exports: a connected context with
// the log window switched on, so every trace line lands in platform.logLines.
#pragma once

#include <string>
#include <vector>

#include "context_fixture.h"
#include "diag/log_line.h"

namespace vezavodi::test {

class ColorTest : public ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        ResetLogStateForTesting();
        platform.profile["ShowLogWindow"] = "on";
        Connect();
        platform.debugLines.clear();
    }
    void TearDown() override {
        ResetLogStateForTesting();
        ContextTest::TearDown();
    }

    // Opens the color session and forgets what that recorded.
    void Open(const char* locale = nullptr) {
        ASSERT_EQ(Color_OpenSession(&handle, nullptr, nullptr, nullptr, 0, locale, nullptr), QUERY_RESULT_OK);
        Forget();
    }

    void Forget() {
        sim.ClearCalls();
        platform.logLines.clear();
        platform.debugLines.clear();
        platform.errorBoxes.clear();
    }

    // The trace records written so far, each as its lines.
    std::vector<std::vector<std::string>> Records() const {
        std::vector<std::vector<std::string>> records;
        for (const auto& line : platform.logLines) {
            if (line == std::string(63, '.')) records.emplace_back();
            if (!records.empty()) records.back().push_back(line);
        }
        return records;
    }

    // The third line of every record: "About to call ..." or "After calling ...".
    std::vector<std::string> CallLines() const {
        std::vector<std::string> lines;
        for (const auto& record : Records()) lines.push_back(record.size() > 2 ? record[2] : "");
        return lines;
    }

    static bool Has(const std::vector<std::string>& record, const std::string& line) {
        for (const auto& l : record) {
            if (l == line) return true;
        }
        return false;
    }
};

}  // namespace vezavodi::test
