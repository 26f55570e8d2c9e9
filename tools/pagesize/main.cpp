// vezavodi-pagesize: writes the page-size files of the bridges' sample
// printers from the tables of media names, or checks that they are current.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "pagesize/bundled_page_size_files.h"

namespace {

using vezavodi::pagesize::PageSizeEntry;
using vezavodi::pagesize::PageSizeFile;

constexpr int kExitOk = 0;
constexpr int kExitStale = 1;   // --check: a file differs from what would be written
constexpr int kExitFailed = 2;  // a name without a size, a file that cannot be written, usage

// The text of `file`, or nothing after reporting the names that describe no
// size (a table holds a name that is not a size name).
std::optional<std::string> GeneratedText(const PageSizeFile& file) {
    const std::vector<PageSizeEntry> entries = Entries(file);
    bool complete = true;
    for (const PageSizeEntry& entry : entries) {
        if (!entry.pageSize.empty()) continue;
        std::cerr << file.fileName << ": " << entry.name << " describes no page size\n";
        complete = false;
    }
    if (!complete) return std::nullopt;
    return FileText(file, entries);
}

std::optional<std::string> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteWhole(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

int Run(const std::string& folder, bool check) {
    int exitCode = kExitOk;
    for (const PageSizeFile& file : vezavodi::pagesize::BundledPageSizeFiles()) {
        const std::string path = folder + "/" + std::string(file.fileName);
        const std::optional<std::string> text = GeneratedText(file);
        if (!text) return kExitFailed;
        if (check) {
            if (ReadWhole(path) == text) continue;
            std::cerr << path << " is not what vezavodi-pagesize writes: run "
                      << "`cmake --build BUILD --target page_size_files` and commit the file\n";
            exitCode = kExitStale;
        } else if (!WriteWhole(path, *text)) {
            std::cerr << "writing " << path << " failed\n";
            return kExitFailed;
        }
    }
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Writes the page-size files of the IPP and SNMP bridges' sample printers (ipp-bridge.pge, "
        "snmp-bridge.pge) into FOLDER: every standard self-describing media size name and the legacy "
        "media keywords, each with the page size its name describes.",
        "vezavodi-pagesize"};
    std::string folder;
    bool check = false;
    app.add_option("FOLDER", folder, "folder of the files (tools/query/samples)")->required();
    app.add_flag("--check", check, "write nothing; exit 1 when a file differs from what would be written");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? kExitOk : kExitFailed;
    }
    return Run(folder, check);
}
