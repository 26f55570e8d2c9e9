// The fixed locations docs/using-the-dll.md documents, as tests must find them.
#pragma once

#include <string>

namespace vezavodi::test {

// "c:\Corvane.ini" on Windows; $VEZAVODI_ROOT/etc/Corvane.ini elsewhere.
std::string DocumentedProfilePath();
// "D:\ZEDEVUV\CORVANE.DLL" on Windows; $VEZAVODI_ROOT/opt/ZEDEVUV/CORVANE.so elsewhere.
std::string DocumentedFallbackLibraryPath();

}  // namespace vezavodi::test
