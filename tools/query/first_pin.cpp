/*
 * Tells the user about a certificate pin that came into being while a command ran. The constructor
 * must run before the command connects: it remembers the server only if the pin store has no pin
 * for it. Report, called afterwards, looks again and prints the fingerprint if there is one now.
 */
#include "query/first_pin.h"

#include <ostream>

#include "ippbridge/printer_address.h"
#include "net/tls/pin_store.h"

namespace vezavodi::query {
namespace {

namespace tls = corvane::net::tls;
using corvane::security::FileResult;

}  // namespace

FirstPinWatch::FirstPinWatch(const tools::ConnectionOptions& options) {
    if (!options.ipp) return;
    const auto address = ippbridge::net::ParsePrinterAddress(options.server);
    if (!address) return;
    std::string pinned;
    const std::string server = address->HostHeader();
    // Only NotFound starts the watch; a store that cannot be read would otherwise make an old pin
    // look new.
    if (tls::PinStore(tls::PinStore::DefaultFolder()).Lookup(server, pinned) == FileResult::NotFound) {
        server_ = server;
    }
}

void FirstPinWatch::Report(std::ostream& err) const {
    if (!server_) return;
    std::string fingerprint;
    // Still no pin, or an unreadable store: nothing is said.
    if (tls::PinStore(tls::PinStore::DefaultFolder()).Lookup(*server_, fingerprint) != FileResult::Ok) return;
    err << "vezavodi-query: the certificate of " << *server_ << " was pinned on first use: SHA-256 "
        << fingerprint << " (`vezavodi-query certificate show " << *server_ << "` shows it again)\n";
}

}  // namespace vezavodi::query
