// Failures of the library's exports while a tool reads or changes the
// printer: what was being done, the result, and at which stage it failed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vezavodi::tools {

// Where a failure happened; each tool reports the stages its own way.
enum class FailureStage {
    kQuery,      // the printer or the library refused a query
    kNoLibrary,  // the communication library could not be loaded
    kNoServer,   // no connection to the print server
    kNoDevice,   // the server has no such device, or no printer at the address
};

// An export that returned `result` while the tool was `doing` something.
class QueryFailure : public std::runtime_error {
public:
    QueryFailure(std::string doing, int32_t result, FailureStage stage = FailureStage::kQuery);
    int32_t result() const { return result_; }
    FailureStage stage() const { return stage_; }

private:
    int32_t result_;
    FailureStage stage_;
};

// Throws QueryFailure when `result` is not 0.
void Check(int32_t result, const std::string& doing, FailureStage stage = FailureStage::kQuery);

}  // namespace vezavodi::tools
