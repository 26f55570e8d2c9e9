// Stand-in while the library's color-defaults exports are not built.
#include <stdexcept>

#include "printer_session.h"
#include "printer_status.h"

namespace vezavodi::query {
namespace {
[[noreturn]] void Pending() { throw std::runtime_error("this build of VEZAVODI has no color-defaults exports yet"); }
}  // namespace
ColorSession::ColorSession(Connection& connection) : connection_(connection) { Pending(); }
ColorSession::~ColorSession() = default;
std::vector<ColorKey> ReadColorKeys(VEZAVODI_HANDLE*) { Pending(); }
void SelectColorOption(VEZAVODI_HANDLE*, const std::string&, const std::string&) { Pending(); }
}  // namespace vezavodi::query
