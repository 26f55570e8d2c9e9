// The tool's commands: each connects, opens what it needs, reads or changes
// the printer, and prints the outcome. A failure that ends the command throws
// QueryFailure; the parts of the attribute family are read and printed each
// on its own, and the queries that failed are returned.
#pragma once

#include <iosfwd>
#include <string>

#include "common/answer.h"
#include "common/printer_session.h"
#include "query/query_error.h"

namespace vezavodi::query {

struct CommandContext {
    ConnectionOptions connection;
    bool json = false;
};

// What a command that reads parts of the printer met.
struct PartsOutcome {
    ReadFailures failures;         // failures other than "not reported"
    bool anythingAnswered = true;  // false: every query that can fail failed
};

PartsOutcome RunStatusReport(const CommandContext& context, std::ostream& out);
PartsOutcome RunTrays(const CommandContext& context, std::ostream& out);
PartsOutcome RunColorants(const CommandContext& context, std::ostream& out);
PartsOutcome RunFeatures(const CommandContext& context, std::ostream& out);
void RunColorDefaults(const CommandContext& context, std::ostream& out);
void RunColorSet(const CommandContext& context, const std::string& key, const std::string& option,
                 std::ostream& out);
void RunJobTemplates(const CommandContext& context, std::ostream& out);

}  // namespace vezavodi::query
