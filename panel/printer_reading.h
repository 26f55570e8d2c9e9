// What the panel read from the printer in one go, family by family, and the
// failures met on the way. A family that failed is left empty; the others
// still show, and inside the attribute family every part and value stands on
// its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/failure_kind.h"
#include "common/printer_session.h"
#include "common/printer_status.h"
#include "common/query_failure.h"

namespace vezavodi::panel {

// "connecting to localhost", its result and the stage it failed at: what
// the failure table needs, with the address's hint context, to word it.
struct Failure {
    std::string doing;
    int32_t result = 0;
    tools::FailureStage stage = tools::FailureStage::kQuery;
};

struct PrinterReading {
    tools::ListAnswer<tools::Tray> trays = tools::ListAnswer<tools::Tray>::Of({});
    tools::ListAnswer<tools::Colorant> colorants = tools::ListAnswer<tools::Colorant>::Of({});
    std::optional<tools::Features> features;  // none: not read
    std::vector<tools::ColorKey> colorKeys;
    bool colorKeysRead = false;  // false: the color defaults failed (or were not reached)
    tools::JobTemplates templates;
    std::vector<Failure> failures;  // in the order met; empty: all read
    // Set when the locale asked for is not offered and the printer's own
    // texts are shown (tools::ColorSession::LocaleNote).
    std::optional<std::string> localeNote;
};

// A selection the user made on the color-defaults page.
struct ColorChange {
    std::string key;
    std::string option;
};

// What one request to the worker gave: a reading, after changes when some
// were asked for.
struct Outcome {
    PrinterReading reading;
    // The address's remedies (host and port, SNMPv3 user, the call limit in
    // force) that the hints of the failures name.
    tools::HintContext hints;
    std::optional<Failure> applyFailure;  // set when changes were asked for and failed
    bool applied = false;                 // changes were asked for
};

// Reads every family through an open connection. Failures are collected,
// never thrown.
PrinterReading ReadPrinter(tools::Connection& connection);

// Selects and saves each change (Color_SetKeyValue saves at once); the first
// failure ends the changes and is returned.
std::optional<Failure> ApplyColorChanges(tools::Connection& connection,
                                         const std::vector<ColorChange>& changes);

}  // namespace vezavodi::panel
