/*
 * Keeps an attribute session open for the object's lifetime; a failed open throws from the
 * constructor, so the destructor does not run and closes nothing.
 */
#include "common/printer_session.h"
#include "common/query_failure.h"

namespace vezavodi::tools {

AttributeSession::AttributeSession(Connection& connection) : connection_(connection) {
    const auto& options = connection_.options();
    Check(Attribute_OpenSession(connection_.handle(), OrNull(options.locale), OrNull(options.encoding)),
          "opening the attribute session");
}

AttributeSession::~AttributeSession() {
    Attribute_CloseSession(connection_.handle());
}

}  // namespace vezavodi::tools
