// The tool's output: text for people, JSON (--json) for programs.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/printer_status.h"
#include "query_error.h"

namespace vezavodi::query {

// Text.
void PrintTrays(std::ostream& out, const std::vector<Tray>& trays);
void PrintColorants(std::ostream& out, const std::vector<Colorant>& colorants);
void PrintFeatures(std::ostream& out, const Features& features);
void PrintColorKeys(std::ostream& out, const std::vector<ColorKey>& keys);
void PrintJobTemplates(std::ostream& out, const JobTemplates& templates);

// A level as a bar of 20 characters and a percentage: "[#####---------------]  25%";
// "[ unknown level      ]  n/a" for a count without a capacity; "unknown" or
// "some remaining", padded to the same width, for a level that is no count.
std::string LevelBar(int32_t level, int32_t maxCapacity);

// JSON.
nlohmann::json TraysJson(const std::vector<Tray>& trays);
nlohmann::json ColorantsJson(const std::vector<Colorant>& colorants);
nlohmann::json FeaturesJson(const Features& features);
nlohmann::json ColorKeysJson(const std::vector<ColorKey>& keys);
nlohmann::json JobTemplatesJson(const JobTemplates& templates);

// Prints a document; text that is not valid UTF-8 is replaced, never refused.
void PrintJson(std::ostream& out, const nlohmann::json& document);

}  // namespace vezavodi::query
