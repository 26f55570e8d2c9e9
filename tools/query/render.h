// The tool's output: text for people, JSON (--json) for programs.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/printer_status.h"
#include "query/query_error.h"

namespace vezavodi::query {

// Text. A value the printer does not report reads "(not reported)", one
// whose query failed "(read failed)" (the failures are reported apart).
void PrintTrays(std::ostream& out, const ListAnswer<Tray>& trays);
void PrintColorants(std::ostream& out, const ListAnswer<Colorant>& colorants);
void PrintFeatures(std::ostream& out, const Features& features);
void PrintColorKeys(std::ostream& out, const std::vector<ColorKey>& keys);
void PrintJobTemplates(std::ostream& out, const JobTemplates& templates);

// A level as a bar of 20 characters, a percentage and its flag:
// "[#####---------------]  25%", "[#-------------------]   7% low",
// "[--------------------]   0% empty"; "[ unknown level      ]  n/a" for a
// count without a capacity; "unknown" or "some remaining", padded to the same
// width, for a level that is no count.
std::string LevelBar(int32_t level, int32_t maxCapacity);

// JSON. A value that was not read is null, and the object holding it has a
// member "unread" naming the result for each such member (UnreadJson).
// A document with the parts of the attribute family: {"trays": ..., ...}.
class PartsJson {
public:
    void AddTrays(const ListAnswer<Tray>& trays);
    void AddColorants(const ListAnswer<Colorant>& colorants);
    void AddFeatures(const Features& features);
    void Add(const char* member, nlohmann::json value);
    nlohmann::json Document() const;

private:
    nlohmann::json members_ = nlohmann::json::object();
    nlohmann::json unread_ = nlohmann::json::object();
};
// {"result": "CORVANE_RESULT_KEY_NOT_FOUND", "code": "0x90000012", "notReported": true}
nlohmann::json UnreadJson(int32_t result);
nlohmann::json ColorKeysJson(const std::vector<ColorKey>& keys);
nlohmann::json JobTemplatesJson(const JobTemplates& templates);

// The shape of the JSON documents, in each one's member "version"; raised
// when a member changes its meaning or type.
inline constexpr int kJsonVersion = 1;

// Prints a document with its "version"; text that is not valid UTF-8 is
// replaced, never refused.
void PrintJson(std::ostream& out, const nlohmann::json& document);

}  // namespace vezavodi::query
