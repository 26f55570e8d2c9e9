// Saved color defaults: one small JSON file per printer in a user-writable
// state folder, {"selected": {"<key>": "<option>", ...}}, written atomically
// and laid over the printer model when the simulator loads.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "src/model.h"

namespace corvanesim {

using Selections = std::map<std::string, std::string>;  // key -> selected option

// $CORVANE_SIM_STATE when set and not empty; otherwise
// %LOCALAPPDATA%\corvanesim on Windows, $XDG_STATE_HOME/corvanesim or
// ~/.local/state/corvanesim elsewhere. Empty when none can be found.
std::string DefaultStateFolder();

// The file that holds a printer's selections.
std::string StateFilePath(const std::string& folder, const std::string& stateName);

// Writes the selections to a temporary file in the folder (created when
// missing) and renames it over the printer's file, so readers see either the
// old or the new file, never a part. Temporary files that an earlier writer,
// killed in the middle of a save, left behind are removed first. Saves of one
// process must not overlap. Returns an empty text or the reason.
std::string SaveSelections(const std::string& folder, const std::string& stateName,
                           const Selections& selections);

// The saved selections, or nothing when there is no file. A file that cannot
// be read as selections gives nothing and sets `error`.
std::optional<Selections> LoadSelections(const std::string& folder, const std::string& stateName,
                                         std::string& error);

// The selected option of every key of the printer.
Selections SelectionsOf(const Printer& printer);

// Selects the saved options that are still options of their key; others are
// left as the model has them.
void ApplySelections(Printer& printer, const Selections& selections);

}  // namespace corvanesim
