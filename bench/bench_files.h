// The files a benchmark run needs: a scratch root for the configuration
// profile, copies of the simulated controller named after PPD paths, and
// page-size files beside the VEZAVODI library. Everything is removed when the
// object goes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vezavodi::bench {

class BenchFiles {
public:
    // Creates the scratch folder, writes its etc/Corvane.ini with the log
    // switch off and points VEZAVODI_ROOT at it. Must run before the first
    // VEZAVODI call of the process (the profile path is fixed at first use).
    BenchFiles();
    ~BenchFiles();
    BenchFiles(const BenchFiles&) = delete;
    BenchFiles& operator=(const BenchFiles&) = delete;

    // Copies the simulator as "<base>.RPC" into the scratch folder; returns
    // the PPD path that binds it.
    std::string AddSimulatorCopy(const std::string& base);
    // Copies `library` (a file beside the program) as "<base>.RPC" into the
    // scratch folder; returns the PPD path that binds it.
    std::string AddLibraryCopy(const std::string& library, const std::string& base);

    // The path of the program `name` beside this one.
    std::string ProgramPath(const std::string& name) const;

    // Writes "<base>.pge" beside the VEZAVODI library (replacing it).
    void WritePageSizeFile(const std::string& base, const std::string& text);
    std::string PageSizeFilePath(const std::string& base) const;

private:
    std::filesystem::path scratch_;
    std::filesystem::path programFolder_;
    std::vector<std::filesystem::path> written_;
};

// A page-size file of `entries` entries, "[PageSize]" first; the last entry
// maps `mediaName` to `pageSize`, so a lookup reads through all of them.
std::string PageSizeFileText(int entries, const std::string& mediaName, const std::string& pageSize);

// The whole content of the file at `path` (empty when it cannot be read).
std::string ReadTextFile(const char* path);

}  // namespace vezavodi::bench
