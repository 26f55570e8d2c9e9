// What the tools read from the printer, family by family.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vezavodi.h"

namespace vezavodi::tools {

// Lists are read up to this many entries, whatever count a server reports.
constexpr int32_t kMaxListed = 256;

struct Tray {
    int32_t index = 0;
    std::string name;
    int32_t currentLevel = 0;
    int32_t maxCapacity = 0;
    std::string mediaName;
    std::string mediaType;
    std::string pageSize;  // empty: the page-size file has no entry for the media
};

struct Colorant {
    int32_t index = 0;
    std::string name;
    int32_t level = 0;
    int32_t maxCapacity = 0;
};

struct Feature {
    const char* label;                 // "Duplex unit"
    const char* name;                  // "duplex", the JSON member
    std::optional<std::string> value;  // none: the printer does not report it
};

struct Features {
    std::vector<Feature> features;
    bool emailNotification = false;
};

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

// Attribute family: need an open attribute session.
std::vector<Tray> ReadTrays(VEZAVODI_HANDLE* handle);
std::vector<Colorant> ReadColorants(VEZAVODI_HANDLE* handle);
Features ReadFeatures(VEZAVODI_HANDLE* handle);

// Color family: need an open color-defaults session. Display texts are read
// in `encoding` (the session's) and kept as UTF-8.
std::vector<ColorKey> ReadColorKeys(VEZAVODI_HANDLE* handle, std::string_view encoding);
void SelectColorOption(VEZAVODI_HANDLE* handle, const std::string& key, const std::string& option);

// Job-template family: need a connection.
JobTemplates ReadJobTemplates(VEZAVODI_HANDLE* handle);

}  // namespace vezavodi::tools
