// What the tools read from the printer, family by family. Every part of the
// status report stands on its own: a part or value the printer does not
// report, or whose query failed, is an unread Answer, and the rest is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/answer.h"
#include "vezavodi.h"

namespace vezavodi::tools {

// Lists are read up to this many entries, whatever count a server reports.
constexpr int32_t kMaxListed = 256;

struct Tray {
    int32_t index = 0;
    Answer<std::string> name;
    Answer<int32_t> currentLevel;
    Answer<int32_t> maxCapacity;
    Answer<std::string> mediaName;
    Answer<std::string> mediaType;
    // Looked up by the media name, so unread with it; empty: the page-size
    // file has no entry for the media.
    Answer<std::string> pageSize;
};

struct Colorant {
    int32_t index = 0;
    Answer<std::string> name;
    Answer<int32_t> level;
    Answer<int32_t> maxCapacity;
};

struct Feature {
    const char* label;  // "Duplex unit"
    const char* name;   // "duplex", the JSON member
    Answer<std::string> value;
};

struct Features {
    std::vector<Feature> features;
    Answer<bool> emailNotification;
};

// A list the printer reports by its count: unread when the count is.
template <typename Entry>
using ListAnswer = Answer<std::vector<Entry>>;

struct ColorOption {
    std::string option;
    std::string display;
};

struct ColorKey {
    std::string key;
    std::string display;
    ColorOption selected;
    std::vector<ColorOption> options;
};

struct JobTemplate {
    int32_t index = 0;
    std::string name;
    uint32_t modifiedTime = 0;  // low 32 bits
};

struct JobTemplates {
    std::vector<JobTemplate> templates;
    std::vector<std::string> items;
};

// Attribute family: need an open attribute session. Failures other than
// "not reported" are added to `failures`; nothing is thrown for a query.
ListAnswer<Tray> ReadTrays(VEZAVODI_HANDLE* handle, ReadFailures& failures);
ListAnswer<Colorant> ReadColorants(VEZAVODI_HANDLE* handle, ReadFailures& failures);
Features ReadFeatures(VEZAVODI_HANDLE* handle, ReadFailures& failures);

// The status report: every part of the attribute family.
struct StatusReport {
    ListAnswer<Tray> trays;
    ListAnswer<Colorant> colorants;
    Features features;
    ReadFailures failures;  // in the order met; empty: everything answered was read

    // True when at least one query that can fail was answered: a value or
    // "not reported" (the e-mail query never reports a failure, so it does
    // not count).
    bool AnythingAnswered() const;
};
StatusReport ReadStatusReport(VEZAVODI_HANDLE* handle);

// Color family: need an open color-defaults session. Display texts are read
// in `encoding` (the session's) and kept as UTF-8.
std::vector<ColorKey> ReadColorKeys(VEZAVODI_HANDLE* handle, std::string_view encoding);
void SelectColorOption(VEZAVODI_HANDLE* handle, const std::string& key, const std::string& option);

// Job-template family: need a connection.
JobTemplates ReadJobTemplates(VEZAVODI_HANDLE* handle);

}  // namespace vezavodi::tools
