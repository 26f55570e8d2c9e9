// Unit-test fixture for attribute queries: a connected context with an open
// attribute session, the log window switched on, and helpers that read what
// the simulator was asked and what the trace showed.
#pragma once

#include <string>
#include <vector>

#include "context_fixture.h"

namespace vezavodi::test {

class AttributeTest : public ContextTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the attribute session with the defaults and forgets its calls and
    // trace lines.
    void OpenSession();

    // Keys of the ATTR_getAttributeValues calls since the last ClearCalls.
    std::vector<std::string> QueriedKeys() const;

    // The trace lines, split into records (each starts with the dot line).
    std::vector<std::vector<std::string>> TraceRecords() const;
    // The text after "name = " of the first line of `record` that has it, or
    // "(none)".
    static std::string Field(const std::vector<std::string>& record, const std::string& name);
    // "Inside Function ..." and "About to call ..." / "After calling ..." of
    // every record, one text each, e.g. "Attribute_GetSorter|About to call
    // fnATTR_GetAttributeValues .".
    std::vector<std::string> TraceHeadings() const;

    void ClearObservations() {
        sim.ClearCalls();
        platform.logLines.clear();
        platform.errorBoxes.clear();
        platform.profileReads.clear();
    }
};

// `text` with every "{name}" replaced by its value.
std::string Substitute(std::string text, const std::vector<std::pair<std::string, std::string>>& values);

// `text` split at line feeds (a final line feed ends the last line).
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace vezavodi::test
