/*
 * Keeps each printer's chosen options in one JSON file under a state folder and lays them back
 * over a printer later. A save clears abandoned temporaries, writes and flushes a new temporary in
 * the same folder, then renames it over the target, so the target changes only after the new bytes
 * were forced out. Loading and applying are separate steps: LoadSelections only reads, and
 * ApplySelections decides which of the read values the printer still offers. Failures, including
 * standard exceptions from JSON or the filesystem, come back from saving and loading as text.
 */
#include "src/settings_store.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/user_folders.h"

#if defined(_WIN32)
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace corvanesim {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Join(const std::string& folder, const std::string& name) {
    // Both parts are read as UTF-8 and the result is UTF-8 again, whatever encoding the platform
    // uses for its own paths.
    return (fs::u8path(folder) / fs::u8path(name)).u8string();
}

// Writes all of `text` to `path` and forces it to the disk.
bool WriteDurably(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    // The flush must come before the sync below: stdio may still hold bytes in its own buffer, and
    // the sync only reaches what the system has been given.
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
#if defined(_WIN32)
    written = written && _commit(_fileno(file)) == 0;
#else
    written = written && fsync(fileno(file)) == 0;
#endif
    // fclose stands first so that the file is closed even when an earlier step failed; with the
    // operands swapped, a failed write would leave it open.
    return std::fclose(file) == 0 && written;
}

// Replaces `to` by `from` in one step.
bool ReplaceFile(const std::string& from, const std::string& to) {
#if defined(_WIN32)
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    // rename replaces an existing target but cannot cross filesystems, which is why the temporary
    // is made in the target's own folder.
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

long CurrentProcess() {
#if defined(_WIN32)
    return static_cast<long>(_getpid());
#else
    return static_cast<long>(getpid());
#endif
}

// Whether the process `id` still runs (a writer whose temporary file must be
// left alone).
bool ProcessRuns(long id) {
#if defined(_WIN32)
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    // Access denied means that the process exists but may not be opened, so it counts as running
    // and its file is kept.
    if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    // A wait of zero only looks: a timeout means the process has not ended. Opening it proves too
    // little, since an ended process can still be opened while someone holds a handle to it.
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
#else
    // Signal 0 delivers nothing and only checks the process; EPERM means it exists but belongs to
    // someone else.
    return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
#endif
}

std::string TemporaryPrefix(const std::string& stateName) {
    // Used both to make names and to find them again, so the two cannot drift apart. The text
    // after the state name keeps printers separate: ".lab.tmp-" does not match a file of "lab2".
    return "." + stateName + ".tmp-";
}

// A temporary name no other writer in this or another process uses:
// .<state name>.tmp-<process>-<counter>.
std::string TemporaryName(const std::string& stateName) {
    static std::atomic<unsigned> counter{0};
    return TemporaryPrefix(stateName) + std::to_string(CurrentProcess()) + "-" + std::to_string(counter++);
}

// Removes the temporary files of this printer that a writer killed in the
// middle of a save left behind: those of processes that no longer run. This
// process's own saves are made one at a time (CLDF_saveSettings), so none of
// its own is being written now either.
void RemoveAbandonedTemporaries(const std::string& folder, const std::string& stateName) {
    const std::string prefix = TemporaryPrefix(stateName);
    std::error_code error;
    // The error-code forms end the loop on a folder that cannot be read instead of throwing, so a
    // failed cleanup does not stop the save.
    for (fs::directory_iterator entry(fs::u8path(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().u8string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // strtol stops at the second dash: ".lab.tmp-4711-0" gives 4711.
        const long writer = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // A match with this process's own id also covers a dead writer whose id the system has
        // since given to this process.
        if (writer == CurrentProcess() || !ProcessRuns(writer)) {
            // Kept apart from `error`, which the loop condition tests: one file that cannot be
            // removed must not end the pass.
            std::error_code ignored;
            fs::remove(entry->path(), ignored);
        }
    }
}

}  // namespace

std::string DefaultStateFolder() {
    return corvane::base::UserFolder(corvane::base::UserFolderKind::State, "CORVANE_SIM_STATE", "corvanesim");
}

std::string StateFilePath(const std::string& folder, const std::string& stateName) {
    return Join(folder, stateName + ".json");
}

std::string SaveSelections(const std::string& folder, const std::string& stateName,
                           const Selections& selections) {
    if (folder.empty()) return "no state folder: set CORVANE_SIM_STATE";
    try {
        std::error_code error;
        fs::create_directories(fs::u8path(folder), error);
        if (error) return "cannot create " + folder + ": " + error.message();
        RemoveAbandonedTemporaries(folder, stateName);
        // dump throws on text that is not valid UTF-8. It runs before the temporary exists, so
        // that failure leaves nothing to remove.
        const std::string text = json{{"selected", selections}}.dump(2) + "\n";
        const std::string temporary = Join(folder, TemporaryName(stateName));
        const std::string target = StateFilePath(folder, stateName);
        if (!WriteDurably(temporary, text)) {
            std::remove(temporary.c_str());
            return "cannot write " + temporary;
        }
        if (!ReplaceFile(temporary, target)) {
            std::remove(temporary.c_str());
            return "cannot replace " + target;
        }
        return "";
    } catch (const std::exception& e) {
        return e.what();
    }
}

std::optional<Selections> LoadSelections(const std::string& folder, const std::string& stateName,
                                         std::string& error) {
    if (folder.empty()) return std::nullopt;
    const std::string path = StateFilePath(folder, stateName);
    try {
        std::ifstream file(fs::u8path(path), std::ios::binary);
        // `error` stays untouched here, which is how ApplySavedSelections tells "nothing saved"
        // from a file it must warn about.
        if (!file) return std::nullopt;
        std::ostringstream text;
        text << file.rdbuf();
        const json document = json::parse(text.str());
        Selections selections;
        // A missing "selected" or an option that is not a string throws, so one bad value rejects
        // the whole file rather than giving half of the selections.
        for (const auto& [key, option] : document.at("selected").items()) {
            selections[key] = option.get<std::string>();
        }
        return selections;
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return std::nullopt;
    }
}

Selections SelectionsOf(const Printer& printer) {
    Selections selections;
    for (const auto& key : printer.colorKeys) selections[key.name] = key.selected;
    return selections;
}

void ApplySelections(Printer& printer, const Selections& selections) {
    // Walks the printer's keys, not the saved ones, so saved entries for keys the printer no
    // longer has are passed over.
    for (auto& key : printer.colorKeys) {
        const auto saved = selections.find(key.name);
        if (saved == selections.end()) continue;
        // A saved "Blue" for a key that now offers only "Red" and "Green" leaves the key's present
        // selection alone.
        if (std::find(key.options.begin(), key.options.end(), saved->second) != key.options.end()) {
            key.selected = saved->second;
        }
    }
}

}  // namespace corvanesim
