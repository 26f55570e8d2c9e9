/*
 * Keeps a color session open for an object's lifetime; the connection must outlive it.
 */
#include "printer_session.h"
#include "query_error.h"

namespace vezavodi::query {

ColorSession::ColorSession(Connection& connection) : connection_(connection) {
    const auto& options = connection_.options();
    // If this throws, the destructor does not run, so no close follows.
    Check(Color_OpenSession(connection_.handle(), nullptr, nullptr, nullptr, 0, OrNull(options.locale),
                            OrNull(options.encoding)),
          "opening the color-defaults session");
}

ColorSession::~ColorSession() { Color_CloseSession(connection_.handle()); }

}  // namespace vezavodi::query
