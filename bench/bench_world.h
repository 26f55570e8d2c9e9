// What every benchmark works on, set up once before the first one runs: the
// simulated controller copied as VZBENCH.RPC, VEZAVODI contexts bound to it
// through VezAvodi_Initialize, and the same copy loaded directly with its own
// connection and sessions for the baselines.
#pragma once

#include <memory>
#include <string>

#include "bench_files.h"
#include "direct_library.h"
#include "vezavodi.h"

namespace vezavodi::bench {

constexpr const char* kQueryBase = "VZBENCH";     // the query contexts
constexpr const char* kLifecycleBase = "VZINIT";  // loaded and unloaded by the lifecycle pair
constexpr const char* kPageSizeBase = "VZPAGES";  // its page-size file changes size

struct BenchWorld {
    BenchFiles files;
    std::string queryPpdPath;
    std::string lifecyclePpdPath;
    std::string pageSizePpdPath;
    VEZAVODI_HANDLE attribute = nullptr;  // connected, attribute session open
    VEZAVODI_HANDLE color = nullptr;      // connected, color session open
    VEZAVODI_HANDLE pageSizes = nullptr;  // connected, attribute session open
    std::unique_ptr<DirectLibrary> direct;
    DirectSessions sessions;
    JobTemplate* directTemplates = nullptr;
    int32_t directTemplateCount = 0;
};

// Sets the world up; false (with a message on stderr) when anything fails.
bool SetUpWorld();
void TearDownWorld();
BenchWorld& World();

}  // namespace vezavodi::bench
