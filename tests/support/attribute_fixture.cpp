/*
 * Gives attribute tests a connected context with tracing on, and turns raw recordings into values
 * a test can compare. SetUp and TearDown wrap the base fixture so that log state is reset on both
 * sides of each test. QueriedKeys reads the simulator's recorded calls. TraceHeadings is built on
 * TraceRecords, which groups the platform's log lines.
 */
#include "attribute_fixture.h"

#include "diag/log_line.h"

namespace vezavodi::test {
namespace {

const std::string kDotLine(63, '.');

}  // namespace

void AttributeTest::SetUp() {
    // The log state is cleared and the profile entry stored before the base SetUp initializes the
    // context, so the setting is in place for every library call of the test.
    ResetLogStateForTesting();
    platform.profile["ShowLogWindow"] = "on";
    ContextTest::SetUp();
    Connect();
}

void AttributeTest::TearDown() {
    // Terminating the context comes first, so the log state is reset after the last library call.
    ContextTest::TearDown();
    ResetLogStateForTesting();
}

void AttributeTest::OpenSession() {
    ASSERT_EQ(Attribute_OpenSession(&handle, nullptr, nullptr), QUERY_RESULT_OK);
    ClearObservations();
}

std::vector<std::string> AttributeTest::QueriedKeys() const {
    std::vector<std::string> keys;
    for (const auto& call : sim.CallsOf("ATTR_getAttributeValues")) {
        const auto open = call.find('"');
        const auto close = call.find('"', open + 1);
        // The key is the first quoted text of the call: f(1, "Sorter") gives Sorter. Without a
        // quote, open + 1 wraps to 0, the second search finds nothing either, and the placeholder
        // is used.
        keys.push_back(open == std::string::npos ? "(no key)" : call.substr(open + 1, close - open - 1));
    }
    return keys;
}

std::vector<std::vector<std::string>> AttributeTest::TraceRecords() const {
    std::vector<std::vector<std::string>> records;
    for (const auto& line : platform.logLines) {
        // The empty check keeps back() valid: lines ahead of the first dot line form a record of
        // their own.
        if (line == kDotLine || records.empty()) records.emplace_back();
        records.back().push_back(line);
    }
    return records;
}

std::string AttributeTest::Field(const std::vector<std::string>& record, const std::string& name) {
    const std::string marker = name + " = ";
    for (const auto& line : record) {
        const auto at = line.find(marker);
        if (at != std::string::npos) return line.substr(at + marker.size());
    }
    return "(none)";
}

std::vector<std::string> AttributeTest::TraceHeadings() const {
    std::vector<std::string> headings;
    for (const auto& record : TraceRecords()) {
        // Shorter records are skipped, so headings need not line up by index with TraceRecords.
        // The second line must be at least as long as the prefix, or substr throws.
        if (record.size() < 3) continue;
        std::string caller = record[1].substr(std::string("Inside Function ").size());
        if (caller.size() >= 2 && caller.compare(caller.size() - 2, 2, " .") == 0)
            caller.resize(caller.size() - 2);
        headings.push_back(caller + "|" + record[2]);
    }
    return headings;
}

std::string Substitute(std::string text, const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [name, value] : values) {
        const std::string marker = "{" + name + "}";
        // The search resumes behind the inserted value, so a value containing its own marker does
        // not loop. Markers of later pairs are still replaced inside it.
        for (auto at = text.find(marker); at != std::string::npos;
             at = text.find(marker, at + value.size())) {
            text.replace(at, marker.size(), value);
        }
    }
    return text;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\n\nb\n" gives "a", "" and "b"; an empty text gives no lines.
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace vezavodi::test
