// What the simulator reads when it loads: the printer model files, the saved
// color defaults and the injected failures.
#pragma once

#include <string>
#include <vector>

#include "src/call_recorder.h"
#include "src/model.h"
#include "src/settings_store.h"

namespace corvanesim {

// The model files a CORVANE_SIM_MODELS value names: entries separated by ';'
// (Windows) or ':' (elsewhere), each a model file or a folder whose *.json
// files are taken in name order (*.schema.json excepted).
std::vector<std::string> ModelFilesFrom(const std::string& list);

// The servers of the given files. A file that cannot be loaded, or that claims
// an address an earlier file claimed, is left out with a warning.
Model LoadModelFiles(const std::vector<std::string>& files, std::vector<std::string>& warnings);

// The starting model: the files CORVANE_SIM_MODELS names when it is set (the
// built-in printer when it is empty), else the "models" folder beside the
// simulator library when there is one, else the built-in printer. Saved color
// defaults from `stateFolder` are laid over it.
Model LoadStartupModel(const std::string& stateFolder, std::vector<std::string>& warnings);

// Lays the saved color defaults of every printer that keeps them over the model.
void ApplySavedSelections(Model& model, const std::string& stateFolder, std::vector<std::string>& warnings);

// Scripted results from a CORVANE_SIM_FAIL value: comma-separated entries
// "ENTRY_POINT=CODE" or "ENTRY_POINT:MATCH=CODE", each answering every call
// (that matches) with CODE. Entries that cannot be read are reported.
std::vector<ScriptedResult> ParseInjectedFailures(const std::string& list,
                                                  std::vector<std::string>& warnings);

// The folder holding the simulator library, with no trailing separator.
std::string LibraryFolder();

}  // namespace corvanesim
