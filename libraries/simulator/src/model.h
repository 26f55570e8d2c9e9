// What the simulated print controller knows about its printers.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace corvanesim {

// One attribute as ATTR_getAttributeValues serves it.
struct AttributeValues {
    std::vector<std::optional<std::string>> values;  // nullopt serves a null entry
    std::vector<int32_t> flags;
    bool nullValueArray = false;
    bool nullFlagArray = false;
    std::optional<int32_t> reportedCount;  // the count reported, when not values.size()
};

struct ColorKey {
    std::string name;
    std::vector<std::string> options;
    std::string selected;
};

struct JobTemplateEntry {
    std::string name;
    uint64_t modifiedTime = 0;
};

struct Printer {
    // Name of the file that keeps this printer's saved color defaults; empty
    // for the built-in printer, whose changes live in memory only.
    std::string stateName;
    std::vector<std::string> deviceNames;  // as DEV_getPrettyDeviceNameList lists them
    std::map<std::string, AttributeValues> attributes;
    int32_t localizationResult = 0;  // what LOCL_openSession answers (-37, -100: none)
    // Display texts by locale, then by key or option text.
    std::map<std::string, std::map<std::string, std::string>> displayTexts;
    std::vector<ColorKey> colorKeys;
    std::vector<JobTemplateEntry> jobTemplates;
    std::vector<std::string> jobTemplateItems;
};

// A print server: the addresses it answers to and the printer behind them.
struct Server {
    std::vector<std::string> addresses;
    Printer printer;
};

struct Model {
    std::vector<Server> servers;
};

// The built-in sample: one colour production printer at "localhost" and
// "127.0.0.1". The simulator falls back to it when no model file is found.
Model BuiltInModel();

}  // namespace corvanesim
