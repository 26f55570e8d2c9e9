/*
 * Builds the simulator's starting model from environment values and files. LoadStartupModel picks
 * the file list, LoadModelFiles turns it into servers while refusing addresses an earlier file
 * claimed, and ApplySavedSelections lays saved choices over the printers. A bad file or entry
 * becomes a text in the caller's `warnings`, and the work goes on without it.
 * ParseInjectedFailures stands apart from this path and turns its own list into scripted results.
 */
#include "src/startup.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "src/call_recorder.h"
#include "src/model_file.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace corvanesim {
namespace {

namespace fs = std::filesystem;

#if defined(_WIN32)
// Windows paths can carry a colon after the drive letter, as in C:\models, so a colon cannot
// separate entries here.
constexpr char kListSeparator = ';';
#else
constexpr char kListSeparator = ':';
#endif

// Keeps empty parts: "a,,b" gives "a", "" and "b", and an empty text gives one empty part. Both
// callers skip the empty ones.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    // The size test must come first: with a shorter text the unsigned subtraction would wrap and
    // compare would throw.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<std::string> ModelFilesIn(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().u8string();
        // "x.schema.json" also ends with ".json", so it has to be excluded by a test of its own.
        if (EndsWith(name, ".json") && !EndsWith(name, ".schema.json") && entry->is_regular_file(error)) {
            files.push_back(entry->path().u8string());
        }
    }
    // A directory is listed in no fixed order. Sorting makes the result repeatable, which matters
    // because LoadModelFiles lets the first file to claim an address win.
    std::sort(files.begin(), files.end());
    return files;
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    // With the error code, a missing or unreachable path is simply not a folder and nothing is
    // thrown.
    return fs::is_directory(fs::u8path(path), error);
}

}  // namespace

std::vector<std::string> ModelFilesFrom(const std::string& list) {
    std::vector<std::string> files;
    for (const std::string& entry : Split(list, kListSeparator)) {
        if (entry.empty()) continue;
        if (IsFolder(entry)) {
            const auto inside = ModelFilesIn(fs::u8path(entry));
            files.insert(files.end(), inside.begin(), inside.end());
        } else {
            // Whether the file exists is not checked here; LoadPrinterModelFile gets the path as
            // written.
            files.push_back(entry);
        }
    }
    return files;
}

Model LoadModelFiles(const std::vector<std::string>& files, std::vector<std::string>& warnings) {
    Model model;
    // Addresses of the accepted files only: a skipped file claims nothing.
    std::set<std::string> claimed;
    for (const std::string& file : files) {
        ModelFileResult loaded = LoadPrinterModelFile(file);
        if (!loaded.server) {
            warnings.push_back(loaded.error + " (file skipped)");
            continue;
        }
        // One taken address drops the whole file. If the first file has "a" and "b" and the second
        // "b" and "c", the second is skipped and "c" stays free for a third.
        const auto taken =
            std::find_if(loaded.server->addresses.begin(), loaded.server->addresses.end(),
                         [&](const std::string& address) { return claimed.count(address) != 0; });
        if (taken != loaded.server->addresses.end()) {
            warnings.push_back(file + ": address \"" + *taken +
                               "\" is claimed by an earlier file (file skipped)");
            continue;
        }
        // Must come before the next line, which moves the server and its addresses away.
        claimed.insert(loaded.server->addresses.begin(), loaded.server->addresses.end());
        model.servers.push_back(std::move(*loaded.server));
    }
    return model;
}

void ApplySavedSelections(Model& model, const std::string& stateFolder, std::vector<std::string>& warnings) {
    for (auto& server : model.servers) {
        Printer& printer = server.printer;
        // An empty state name marks a printer without saved settings; there is no file to look
        // for.
        if (printer.stateName.empty()) continue;
        std::string error;
        if (const auto saved = LoadSelections(stateFolder, printer.stateName, error)) {
            ApplySelections(printer, *saved);
        } else if (!error.empty()) {
            warnings.push_back(error + " (saved settings ignored)");
        }
    }
}

Model LoadStartupModel(const std::string& stateFolder, std::vector<std::string>& warnings) {
    std::vector<std::string> files;
    // A variable that is set but empty still takes this branch, so the bundled folder is not tried
    // and the built-in printer is used, without a warning.
    if (const char* list = std::getenv("CORVANE_SIM_MODELS")) {
        files = ModelFilesFrom(list);
        if (files.empty() && *list != '\0') warnings.push_back("CORVANE_SIM_MODELS names no model file");
    } else if (const std::string bundled = LibraryFolder() + "/models"; IsFolder(bundled)) {
        files = ModelFilesIn(fs::u8path(bundled));
    }
    Model model = LoadModelFiles(files, warnings);
    if (model.servers.empty()) {
        // Each refused file has already left its own warning; this one tells what is used in their
        // place.
        if (!files.empty()) warnings.push_back("no model file could be loaded: using the built-in printer");
        return BuiltInModel();
    }
    ApplySavedSelections(model, stateFolder, warnings);
    return model;
}

std::vector<ScriptedResult> ParseInjectedFailures(const std::string& list,
                                                  std::vector<std::string>& warnings) {
    std::vector<ScriptedResult> scripts;
    for (const std::string& entry : Split(list, ',')) {
        if (entry.empty()) continue;
        // The last '=' splits, so the match text may hold one itself: "OPEN:a=b=5" gives the
        // target "OPEN:a=b" and the code "5".
        const std::size_t equals = entry.rfind('=');
        const std::string target = entry.substr(0, equals == std::string::npos ? 0 : equals);
        const std::string code = equals == std::string::npos ? "" : entry.substr(equals + 1);
        char* end = nullptr;
        // Base 0 also takes hexadecimal and octal: "0x10" is 16 and "010" is 8. Values too large
        // for long long come back as its limits, which the range test below refuses.
        const long long value = code.empty() ? 0 : std::strtoll(code.c_str(), &end, 0);
        // `end` is still null when the code is empty, so that test must stand before `*end`. A
        // rest such as the "x" in "12x" makes the entry unreadable.
        if (target.empty() || code.empty() || *end != '\0' || value < INT32_MIN || value > INT32_MAX) {
            warnings.push_back("CORVANE_SIM_FAIL: cannot read \"" + entry + "\" (ENTRY_POINT[:MATCH]=CODE)");
            continue;
        }
        // The first ':' ends the entry point and later ones belong to the match: "OPEN:a:b=5"
        // matches on "a:b".
        const std::size_t colon = target.find(':');
        ScriptedResult script{target.substr(0, colon), std::nullopt, static_cast<int32_t>(value), -1};
        if (colon != std::string::npos) script.match = target.substr(colon + 1);
        scripts.push_back(std::move(script));
    }
    return scripts;
}

std::string LibraryFolder() {
#if defined(_WIN32)
    HMODULE module = nullptr;
    // Looks the module up by the address of this very function, which finds the library and not
    // the program that loaded it. The reference count is left unchanged, so there is no handle to
    // release.
    if (!GetModuleHandleExA(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCSTR>(&LibraryFolder), &module)) {
        return ".";
    }
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    // A length that reaches the buffer size means the path was cut off.
    if (length == 0 || length >= MAX_PATH) return ".";
#else
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || info.dli_fname == nullptr) return ".";
    const char* path = info.dli_fname;
#endif
    const std::string file = fs::u8path(path).parent_path().u8string();
    // A bare file name has no parent. An empty result would turn the caller's "/models" into a
    // folder at the root, so "." stands in.
    return file.empty() ? "." : file;
}

}  // namespace corvanesim
