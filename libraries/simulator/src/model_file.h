// Printer model files: one JSON file per printer (format in docs/simulator.md and in
// models/printer-model.schema.json), turned into the structured model.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "src/model.h"

namespace corvanesim {

// Longest texts a model may hold. Color keys, options and display texts reach
// callers' 256-byte buffers unbounded; template items reach a buffer of the
// caller's choosing, sized by the length the simulator reports.
constexpr std::size_t kMaxColorText = 255;
constexpr std::size_t kMaxDeviceName = 127;
constexpr std::size_t kMaxTemplateName = 63;
constexpr std::size_t kMaxTemplateItem = 1023;

// One file's outcome: the server it describes, or why it was refused.
struct ModelFileResult {
    std::optional<Server> server;
    std::string error;  // set when server is empty
};

// Reads a model from JSON text. `defaultStateName` names the saved-settings
// file when the model has no "id" (the file's base name).
ModelFileResult ParsePrinterModel(std::string_view text, const std::string& defaultStateName);

// Reads a model file; errors name the file.
ModelFileResult LoadPrinterModelFile(const std::string& path);

// A printer id made safe as a file name: letters, digits, '.', '-' and '_'
// are kept, anything else becomes '_'; never empty, never "." or "..".
std::string SafeStateName(std::string_view id);

}  // namespace corvanesim
