// Failures of the library's exports as the tool reports them: the result's
// name, a hint for the user, and the exit code.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vezavodi::query {

// Exit codes of vezavodi-query.
enum ExitCode : int {
    kExitOk = 0,
    kExitQueryFailed = 1,  // the printer or the library refused a query
    kExitUsage = 2,        // bad command line
    kExitNoLibrary = 3,    // the communication library could not be loaded
    kExitNoServer = 4,     // no connection to the print server
};

// An export that returned `result` while the tool was `doing` something.
class QueryFailure : public std::runtime_error {
public:
    QueryFailure(std::string doing, int32_t result, ExitCode exitCode = kExitQueryFailed);
    int32_t result() const { return result_; }
    ExitCode exitCode() const { return exitCode_; }

private:
    int32_t result_;
    ExitCode exitCode_;
};

// "CORVANE_RESULT_HOST_NOT_FOUND (0x90000007)"; library codes returned
// unmapped read "CORVANE_RESULT_INVALID_HANDLE (-12)".
std::string ResultName(int32_t result);

// What the user can do about `result`.
std::string ResultHint(int32_t result);

// Throws QueryFailure when `result` is not 0.
void Check(int32_t result, const std::string& doing, ExitCode exitCode = kExitQueryFailed);

}  // namespace vezavodi::query
