#include "tls_connector.h"

#include <utility>

#include "corvane/result_codes.h"
#include "pin_store.h"

namespace ippbridge::net::tls {

int32_t ConnectTls(const PrinterAddress& address, detail::Clock::time_point deadline,
                   std::unique_ptr<detail::Stream>& secured, PeerCertificate& peer) {
    std::unique_ptr<detail::Stream> plain;
    if (const int32_t code = detail::Connect(address.host, address.port, deadline, plain);
        code != corvane::kOk)
        return code;
    return StartTls(std::move(plain), address.host, deadline, secured, peer);
}

detail::Connector TlsConnector(const PrinterAddress& address) {
    return [address](detail::Clock::time_point deadline, std::unique_ptr<detail::Stream>& stream) {
        std::unique_ptr<detail::Stream> secured;
        PeerCertificate peer;
        if (const int32_t code = ConnectTls(address, deadline, secured, peer); code != corvane::kOk)
            return code;
        // The folder is looked up at each connection, so that it follows the environment.
        PinStore pins(PinStore::DefaultFolder());
        if (const int32_t code = TrustResult(pins.Judge(address.HostHeader(), peer)); code != corvane::kOk)
            return code;
        stream = std::move(secured);
        return corvane::kOk;
    };
}

}  // namespace ippbridge::net::tls
