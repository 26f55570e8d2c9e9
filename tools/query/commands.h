// The tool's commands: each connects, opens what it needs, reads or changes
// the printer, and prints the outcome. Failures throw QueryFailure.
#pragma once

#include <iosfwd>
#include <string>

#include "common/printer_session.h"
#include "query_error.h"

namespace vezavodi::query {

struct CommandContext {
    ConnectionOptions connection;
    bool json = false;
};

void RunStatusReport(const CommandContext& context, std::ostream& out);
void RunTrays(const CommandContext& context, std::ostream& out);
void RunColorants(const CommandContext& context, std::ostream& out);
void RunFeatures(const CommandContext& context, std::ostream& out);
void RunColorDefaults(const CommandContext& context, std::ostream& out);
void RunColorSet(const CommandContext& context, const std::string& key, const std::string& option,
                 std::ostream& out);
void RunJobTemplates(const CommandContext& context, std::ostream& out);

}  // namespace vezavodi::query
