/*
 * Keeps a color-defaults session open from construction to destruction; it holds only a reference
 * to the connection, which must therefore outlive the session.
 */
#include "common/printer_session.h"
#include "common/query_failure.h"

namespace vezavodi::tools {

ColorSession::ColorSession(Connection& connection) : connection_(connection) {
    const auto& options = connection_.options();
    Check(Color_OpenSession(connection_.handle(), nullptr, nullptr, nullptr, 0, OrNull(options.locale),
                            OrNull(options.encoding)),
          "opening the color-defaults session");
}

ColorSession::~ColorSession() {
    Color_CloseSession(connection_.handle());
}

}  // namespace vezavodi::tools
