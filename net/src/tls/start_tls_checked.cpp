// StartTls with the server's certificate checked at once, for whoever reports
// on a certificate rather than judging it by its pin.
#include <utility>

#include "net/tls/tls_stream.h"

namespace corvane::net::tls {

Result StartTls(std::unique_ptr<Stream> transport, const std::string& host, Clock::time_point deadline,
                std::unique_ptr<Stream>& secured, PeerCertificate& peer) {
    std::unique_ptr<SecureStream> stream;
    if (const Result code = StartTls(std::move(transport), host, deadline, stream); code != Result::Ok)
        return code;
    peer = stream->Peer();
    secured = std::move(stream);
    return Result::Ok;
}

}  // namespace corvane::net::tls
