// Stand-in while the library's attribute exports are not built.
#include <stdexcept>

#include "printer_session.h"
#include "printer_status.h"

namespace vezavodi::query {
namespace {
[[noreturn]] void Pending() { throw std::runtime_error("this build of VEZAVODI has no attribute exports yet"); }
}  // namespace
AttributeSession::AttributeSession(Connection& connection) : connection_(connection) { Pending(); }
AttributeSession::~AttributeSession() = default;
std::vector<Tray> ReadTrays(VEZAVODI_HANDLE*) { Pending(); }
std::vector<Colorant> ReadColorants(VEZAVODI_HANDLE*) { Pending(); }
Features ReadFeatures(VEZAVODI_HANDLE*) { Pending(); }
}  // namespace vezavodi::query
