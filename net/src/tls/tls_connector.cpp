#include "net/tls/tls_connector.h"

#include <utility>

#include "net/endpoint.h"
#include "net/tls/pin_store.h"

namespace corvane::net::tls {

Result ConnectTls(const std::string& host, uint16_t port, Clock::time_point deadline,
                  std::unique_ptr<Stream>& secured, PeerCertificate& peer) {
    std::unique_ptr<Stream> plain;
    if (const Result code = Connect(host, port, deadline, plain); code != Result::Ok) return code;
    return StartTls(std::move(plain), host, deadline, secured, peer);
}

Result ConnectTls(const std::string& host, uint16_t port, Clock::time_point deadline,
                  std::unique_ptr<SecureStream>& secured) {
    std::unique_ptr<Stream> plain;
    if (const Result code = Connect(host, port, deadline, plain); code != Result::Ok) return code;
    return StartTls(std::move(plain), host, deadline, secured);
}

Connector TlsConnector(std::string host, uint16_t port) {
    return [host = std::move(host), port](Clock::time_point deadline, std::unique_ptr<Stream>& stream) {
        std::unique_ptr<SecureStream> secured;
        if (const Result code = ConnectTls(host, port, deadline, secured); code != Result::Ok) return code;
        // The folder is looked up at each connection, so that it follows the environment.
        PinStore pins(PinStore::DefaultFolder());
        const Trust trust = pins.Judge(HostPort(host, port), secured->Fingerprint(),
                                       [&secured] { return secured->Peer().check; });
        if (const Result code = TrustResult(trust); code != Result::Ok) return code;
        stream = std::move(secured);
        return Result::Ok;
    };
}

}  // namespace corvane::net::tls
