// Failures as vezavodi-query reports them: the result's name, a hint for the
// user, and the exit code of the failure's stage.
#pragma once

#include "common/query_failure.h"
#include "common/result_text.h"

namespace vezavodi::query {

using namespace vezavodi::tools;

// Exit codes of vezavodi-query.
enum ExitCode : int {
    kExitOk = 0,
    kExitQueryFailed = 1,  // the printer or the library refused a query
    kExitUsage = 2,        // bad command line
    kExitNoLibrary = 3,    // the communication library could not be loaded
    kExitNoServer = 4,     // no connection to the print server
    kExitNoDevice = 5,     // the server has no such device (or printer at the address)
    kExitPartial = 6,      // some queries failed (shown in their parts); the rest was read
};

inline ExitCode ExitCodeFor(FailureStage stage) {
    switch (stage) {
        case FailureStage::kNoLibrary:
            return kExitNoLibrary;
        case FailureStage::kNoServer:
            return kExitNoServer;
        case FailureStage::kNoDevice:
            return kExitNoDevice;
        case FailureStage::kQuery:
            break;
    }
    return kExitQueryFailed;
}

}  // namespace vezavodi::query
