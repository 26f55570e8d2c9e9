#include "documented_paths.h"

#include <cstdlib>

#include "test_files.h"

namespace vezavodi::test {
#if !defined(_WIN32)
namespace {

std::string Root() {
    const char* root = std::getenv("VEZAVODI_ROOT");
    return root ? root : "";
}

}  // namespace
#endif

std::string DocumentedProfilePath() {
#if defined(_WIN32)
    return "c:\\Corvane.ini";
#else
    return Root() + "/etc/Corvane.ini";
#endif
}

std::string DocumentedFallbackLibraryPath() {
#if defined(_WIN32)
    return "D:\\ZEDEVUV\\CORVANE.DLL";
#else
    return Root() + "/opt/ZEDEVUV/CORVANE.so";
#endif
}

ProfileFile::ProfileFile(const std::string& text) {
    const std::string path = DocumentedProfilePath();
    MakeFolders(path.substr(0, path.find_last_of("\\/")));
    WriteTextFile(path, text);
}

ProfileFile::~ProfileFile() {
    RemoveFile(DocumentedProfilePath());
}

}  // namespace vezavodi::test
