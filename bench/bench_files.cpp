#include "bench_files.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace vezavodi::bench {
namespace {

fs::path ProgramFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

fs::path CreateScratchFolder() {
    std::random_device random;
    for (;;) {
        const fs::path candidate = fs::temp_directory_path() / ("vezavodi-bench-" + std::to_string(random()));
        // False means the folder already exists, so another number is drawn and two runs do not
        // share one; other errors throw and end the loop.
        if (fs::create_directory(candidate)) return candidate;
    }
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << text;
    if (!stream) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

BenchFiles::BenchFiles() : scratch_(CreateScratchFolder()), programFolder_(ProgramFolder()) {
    fs::create_directories(scratch_ / "etc");
    WriteText(scratch_ / "etc" / "Corvane.ini", "[Corvane]\nShowLogWindow=off\nErrorEnabled=off\n");
    setenv("VEZAVODI_ROOT", scratch_.c_str(), 1);
    // The IPP bridge pins the certificates it meets over TLS here, not in the user's state.
    setenv("IPPBRIDGE_STATE", (scratch_ / "ippbridge").c_str(), 1);
}

BenchFiles::~BenchFiles() {
    // With an error_code a failed removal is passed over; an exception leaving the destructor
    // would end the process.
    std::error_code ignored;
    for (const auto& path : written_) fs::remove(path, ignored);
    fs::remove_all(scratch_, ignored);
}

std::string BenchFiles::AddSimulatorCopy(const std::string& base) {
    return AddLibraryCopy("libcorvanesim.so", base);
}

std::string BenchFiles::AddLibraryCopy(const std::string& library, const std::string& base) {
    fs::copy_file(programFolder_ / library, scratch_ / (base + ".RPC"), fs::copy_options::overwrite_existing);
    // For base VZIPP the copy is VZIPP.RPC and the result ends in VZIPP.PPD, which is only a name:
    // no such file is made here.
    return (scratch_ / (base + ".PPD")).string();
}

std::string BenchFiles::ProgramPath(const std::string& name) const {
    return (programFolder_ / name).string();
}

std::string BenchFiles::PageSizeFilePath(const std::string& base) const {
    return (programFolder_ / (base + ".pge")).string();
}

void BenchFiles::WritePageSizeFile(const std::string& base, const std::string& text) {
    const fs::path path = PageSizeFilePath(base);
    WriteText(path, text);
    written_.push_back(path);
}

std::string PageSizeFileText(int entries, const std::string& mediaName, const std::string& pageSize) {
    std::string text = "[PageSize]\r\n";
    // For 3 entries this writes Media 1 and Media 2, and the requested name comes third.
    for (int i = 1; i < entries; ++i) {
        text += "Media " + std::to_string(i) + "=Size " + std::to_string(i) + "\r\n";
    }
    return text + mediaName + "=" + pageSize + "\r\n";
}

std::string ReadTextFile(const char* path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

}  // namespace vezavodi::bench
