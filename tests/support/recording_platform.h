// A platform double for unit tests: records debugger lines, error boxes, log
// windows and profile reads, and serves the configuration profile from memory.
// Library loading and everything else stay native.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace vezavodi::test {

class RecordingPlatform {
public:
    RecordingPlatform();
    ~RecordingPlatform();
    RecordingPlatform(const RecordingPlatform&) = delete;
    RecordingPlatform& operator=(const RecordingPlatform&) = delete;

    // Values of the configuration profile's "Corvane" section, by key.
    std::map<std::string, std::string> profile;
    // When false, the log window cannot be created.
    bool windowsCanBeCreated = true;
    // When false, the module's own file name cannot be told.
    bool moduleFileNameKnown = true;
    // The path reported as VEZAVODI's own module file (empty: native).
    std::string moduleFileName;

    // When true, the context memory cannot be obtained.
    bool allocationFails = false;
    // The fixed fallback library never loads here: end-to-end tests running
    // at the same time may install one there.

    std::vector<std::string> libraryLoads;  // paths, in order
    int librariesFreed = 0;
    std::vector<std::string> debugLines;
    std::vector<std::pair<std::string, std::string>> errorBoxes;  // text, caption
    std::vector<std::string> profileReads;                        // "file|section|key"
    // Log windows created, the place asked for, and the lines appended (these
    // three may be written by several threads at once).
    int windowsCreated = 0;
    platform::LogWindowLayout windowLayout{};
    std::vector<std::string> logLines;

private:
    platform::ScopedServices scope_;
};

}  // namespace vezavodi::test
