#include "common/printer_session.h"

#include "common/query_failure.h"

namespace vezavodi::tools {

Connection::Connection(const ConnectionOptions& options) : options_(options) {
    Check(VezAvodi_Initialize(&handle_, options_.ppdPath.c_str()),
          "loading the communication library for " + options_.ppdPath, FailureStage::kNoLibrary);
    connectTried_ = true;
    const int32_t result = VezAvodi_Connect(&handle_, options_.server.c_str(), OrNull(options_.device));
    if (result != QUERY_RESULT_OK) {
        // A failed device lookup leaves the server connection open.
        VezAvodi_Disconnect(&handle_);
        VezAvodi_Terminate(&handle_);
        handle_ = nullptr;
        throw QueryFailure("connecting to " + options_.server, result, FailureStage::kNoServer);
    }
}

Connection::~Connection() {
    if (handle_ == nullptr) return;
    if (connectTried_) VezAvodi_Disconnect(&handle_);
    VezAvodi_Terminate(&handle_);
}

}  // namespace vezavodi::tools
