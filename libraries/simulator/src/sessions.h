// Attribute and localization sessions, opened and ended alike (ATTR_* and
// LOCL_*); read under the printers lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "src/library_state.h"

namespace corvanesim {

// Opens a session on the server behind `server` and writes its handle into
// `handle`; a localization session keeps its locale and encoding.
template <typename Handle>
[[nodiscard]] int32_t OpenSession(CorvaneServerHandle* server, Handle* handle, const std::string& locale = "",
                                  const std::string& encoding = "") {
    if (handle == nullptr) return code::kBadParam;
    auto session = std::make_shared<Session>();
    session->locale = locale;
    session->encoding = encoding;
    auto& handles = GetState().handles;
    return handles.ReadConnection(server, [&](const Connection* connection) {
        if (connection == nullptr) return code::kInvalidHandle;
        session->server = connection->server;
        handles.AddSession(*handle, server, std::move(session));
        return code::kOk;
    });
}

template <typename Handle>
[[nodiscard]] int32_t CloseSession(Handle* handle) {
    if (handle == nullptr) return code::kBadParam;
    return GetState().handles.RemoveSession(handle->SecureHandle) ? code::kOk : code::kInvalidHandle;
}

// The printer a session was opened on.
inline const Printer& PrinterOf(const Session& session) {
    return GetState().model.servers[session.server].printer;
}

}  // namespace corvanesim
