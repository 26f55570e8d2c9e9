// The baseline: the communication library loaded and bound without VEZAVODI,
// the way a caller making the calls directly would.
#pragma once

#include <string>

#include "corvane/entry_point_table.h"

namespace vezavodi::bench {

// Loads `path` and resolves the 37 entry points; unloads on destruction.
class DirectLibrary {
public:
    explicit DirectLibrary(const std::string& path);
    ~DirectLibrary();
    DirectLibrary(const DirectLibrary&) = delete;
    DirectLibrary& operator=(const DirectLibrary&) = delete;

    // False when the file did not load or an entry point is missing.
    bool bound() const { return bound_; }
    const corvane::EntryPointTable& entryPoints() const { return table_; }
    void* module() const { return module_; }

private:
    void* module_ = nullptr;
    corvane::EntryPointTable table_{};
    bool bound_ = false;
};

// Resolves every entry point of `module` into `table`; true when all exist.
bool ResolveAll(void* module, corvane::EntryPointTable& table);

// The handles a direct caller keeps: a connection to "localhost" with its
// first device, an attribute session, a color session and its localization.
struct DirectSessions {
    CorvaneServerHandle server{};
    AttributeHandle attribute{};
    ColorHandle color{};
    LocalHandle local{};
    char deviceName[128] = {};
};

// Connects and opens the sessions; false (and a message on stderr) on failure.
bool OpenDirectSessions(const corvane::EntryPointTable& library, DirectSessions& sessions);
void CloseDirectSessions(const corvane::EntryPointTable& library, DirectSessions& sessions);

}  // namespace vezavodi::bench
