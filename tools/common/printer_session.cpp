/*
 * Ties the library context and its server connection to one object, released in reverse order:
 * disconnect, then terminate.
 */
#include "common/printer_session.h"

#include "common/query_failure.h"

namespace vezavodi::tools {

std::string ConnectionOptions::ShownServer() const {
    const auto scheme = server.find("://");
    const auto at = server.rfind('@');
    if (scheme == std::string::npos || at == std::string::npos || at < scheme) return server;
    return server.substr(0, scheme + 3) + server.substr(at + 1);
}

Connection::Connection(const ConnectionOptions& options) : options_(options) {
    Check(VezAvodi_Initialize(&handle_, options_.ppdPath.c_str()),
          "loading the communication library for " + options_.ppdPath, FailureStage::kNoLibrary);
    connectTried_ = true;
    const int32_t result = VezAvodi_Connect(&handle_, options_.server.c_str(), OrNull(options_.device));
    if (result != QUERY_RESULT_OK) {
        // A failed device lookup leaves the server connection open.
        VezAvodi_Disconnect(&handle_);
        // The throw below leaves the constructor, so the destructor will not run and the context
        // has to be released here.
        VezAvodi_Terminate(&handle_);
        handle_ = nullptr;
        throw QueryFailure("connecting to " + options_.ShownServer(), result, FailureStage::kNoServer);
    }
}

Connection::~Connection() {
    if (handle_ == nullptr) return;
    if (connectTried_) VezAvodi_Disconnect(&handle_);
    VezAvodi_Terminate(&handle_);
}

}  // namespace vezavodi::tools
