#include "common/printer_session.h"

#include "common/query_failure.h"
#include "ippbridge/printer_address.h"

namespace vezavodi::tools {

std::string ConnectionOptions::ShownServer() const {
    const auto scheme = server.find("://");
    const auto at = server.rfind('@');
    if (scheme == std::string::npos || at == std::string::npos || at < scheme) return server;
    return server.substr(0, scheme + 3) + server.substr(at + 1);
}

std::optional<std::string> ConnectionOptions::QueueAddress() const {
    if (!ipp || !device) return std::nullopt;
    return ippbridge::net::QueueUri(server, *device);
}

Connection::Connection(const ConnectionOptions& options) : options_(options) {
    Check(VezAvodi_Initialize(&handle_, options_.ppdPath.c_str()),
          "loading the communication library for " + options_.ppdPath, FailureStage::kNoLibrary);
    const auto queue = options_.QueueAddress();
    const std::string address = queue.value_or(options_.server);
    const int32_t result = VezAvodi_Connect(&handle_, address.c_str(), OrNull(options_.device));
    if (result != QUERY_RESULT_OK) {
        // Only a context that connected is disconnected: the library refuses
        // to disconnect one that did not (a second error box for one
        // failure). A connection left open by a failed device lookup goes
        // with the library, which terminating unloads.
        Release();
        const bool notFound = result == QUERY_RESULT_CORVANE_RESULT_LP_NOT_FOUND;
        throw QueryFailure(queue ? "connecting to the queue " + *options_.device + " at " + *queue
                                 : "connecting to " + options_.ShownServer(),
                           result, notFound ? FailureStage::kNoDevice : FailureStage::kNoServer);
    }
    connected_ = true;
    // The queue's own address answered: it is the device.
    if (options_.device && !queue) ConfirmDevice();
}

Connection::~Connection() {
    Release();
}

// VezAvodi_Connect keeps a named device without asking the library; a color
// session is where the library sees it, and it refuses one it does not have.
// Any other outcome leaves the device to the library (ours read the device a
// color session last named).
void Connection::ConfirmDevice() {
    const int32_t result = Color_OpenSession(&handle_, nullptr, nullptr, nullptr, 0, OrNull(options_.locale),
                                             OrNull(options_.encoding));
    if (result == QUERY_RESULT_OK) Color_CloseSession(&handle_);
    if (result != QUERY_RESULT_COLOR_DEFAULT_UNKNOWN_DEVICE) return;
    Release();
    throw QueryFailure("finding the device " + *options_.device + " on " + options_.ShownServer(), result,
                       FailureStage::kNoDevice);
}

void Connection::Release() {
    if (handle_ == nullptr) return;
    if (connected_) VezAvodi_Disconnect(&handle_);
    VezAvodi_Terminate(&handle_);
    handle_ = nullptr;
}

}  // namespace vezavodi::tools
