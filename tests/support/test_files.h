// Files and folders for tests: scratch folders, copies of built libraries.
#pragma once

#include <string>

namespace vezavodi::test {

// The folder holding the running test executable (and every built library).
std::string ExecutableFolder();

// File names of the built simulator libraries in ExecutableFolder().
std::string SimulatorLibraryName();           // all 37 entry points
std::string IncompleteSimulatorLibraryName();  // lacks ATTR_getEvents

// Path separator of the platform.
char Separator();

// A fresh folder removed with everything in it when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + Separator() + name; }

private:
    std::string path_;
};

void CopyFileOrFail(const std::string& from, const std::string& to);
void WriteTextFile(const std::string& path, const std::string& text);
bool RemoveFile(const std::string& path);
void MakeFolders(const std::string& path);

}  // namespace vezavodi::test
