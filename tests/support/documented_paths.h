// The fixed locations docs/using-the-dll.md documents, as tests must find them.
#pragma once

#include <string>

namespace vezavodi::test {

// "c:\Corvane.ini" on Windows; $VEZAVODI_ROOT/etc/Corvane.ini elsewhere.
std::string DocumentedProfilePath();
// "D:\ZEDEVUV\CORVANE.DLL" on Windows; $VEZAVODI_ROOT/opt/ZEDEVUV/CORVANE.so elsewhere.
std::string DocumentedFallbackLibraryPath();

// The profile file at its documented place holding `text`, for the life of
// the object.
class ProfileFile {
public:
    explicit ProfileFile(const std::string& text);
    ~ProfileFile();
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;
};

}  // namespace vezavodi::test
