#include "transport/ipp_transport.h"

#include <utility>

#include "base/ascii_case.h"
#include "ipp/ipp_codec.h"
#include "library_kit/net_result_code.h"
#include "net/http_client.h"
#include "net/origin.h"
#include "net/tls/tls_connector.h"

namespace ippbridge::net {

namespace {

namespace http = corvane::net;
namespace tls = corvane::net::tls;
using corvane::base::EqualsIgnoringCase;
using corvane::base::StartsWithIgnoringCase;
using corvane::kit::NetResultCode;

int32_t FromHttpStatus(int status) {
    if (status == 200) return kOk;
    if (status == 401 || status == 403) return kAccessDenied;
    return kProtocolError;
}

// Whether the authority after "scheme://" names a port.
bool NamesPort(std::string_view afterScheme) {
    const std::string_view authority = afterScheme.substr(0, afterScheme.find('/'));
    if (!authority.empty() && authority.front() == '[') return authority.find("]:") != std::string_view::npos;
    return authority.find(':') != std::string_view::npos;
}

// The server an absolute URI names, with the web ports for http and https
// when it names none; nothing for a URI of another scheme.
std::optional<PrinterAddress> FetchTarget(std::string_view uri) {
    if (uri.find("://") == std::string_view::npos) return std::nullopt;
    std::optional<PrinterAddress> target = ParsePrinterAddress(uri);
    if (!target) return std::nullopt;
    const std::string_view afterScheme = uri.substr(uri.find("://") + 3);
    if (StartsWithIgnoringCase(uri, "http://") && !NamesPort(afterScheme)) target->port = 80;
    if (StartsWithIgnoringCase(uri, "https://") && !NamesPort(afterScheme)) target->port = 443;
    return target;
}

// A client for `address`: over TLS from the start for ipps and https, else
// plain with TLS for a 426; for a 401 the stored credentials when `origin`
// covers the address, else none.
http::HttpClient MakeClient(const PrinterAddress& address, const http::Origin& origin,
                            const Timeouts& timeouts) {
    http::ClientSecurity security;
    security.encrypted = address.tls;
    security.credentials = origin.CredentialsFor(address.Server());
    if (!address.tls) security.upgrade = tls::TlsConnector(address.host, address.port);
    http::Connector connector = address.tls ? tls::TlsConnector(address.host, address.port)
                                            : http::TcpConnector(address.host, address.port);
    return http::HttpClient(std::move(connector), address.HostHeader(), timeouts, std::move(security));
}

class HttpIppTransport final : public IppTransport {
public:
    HttpIppTransport(const PrinterAddress& address, const Timeouts& timeouts)
        : address_(address),
          origin_(address.Server()),
          timeouts_(timeouts),
          client_(MakeClient(address, origin_, timeouts)) {}

    int32_t Exchange(std::string_view resourcePath, const ipp::Message& request, ipp::Message& response,
                     Clock::time_point deadline) override {
        const std::string path = resourcePath.empty() ? address_.path : std::string(resourcePath);
        http::HttpReply reply;
        const int32_t code = NetResultCode(
            client_.Request("POST", path, "application/ipp", ipp::Encode(request), reply, deadline));
        if (code != kOk) return code;
        if (const int32_t status = FromHttpStatus(reply.status); status != kOk) return status;
        if (!ipp::Decode(reply.body, response).ok) return kProtocolError;
        return kOk;
    }

    int32_t Fetch(std::string_view uri, std::string& body, Clock::time_point deadline) override {
        body.clear();
        http::HttpReply reply;
        http::Result code = http::Result::Ok;
        if (!uri.empty() && uri.front() == '/') {
            code = client_.Request("GET", uri, {}, {}, reply, deadline);
        } else {
            const std::optional<PrinterAddress> target = FetchTarget(uri);
            if (!target) return kProtocolError;
            const std::string path = target->pathGiven ? target->path : "/";
            // The kept connection serves the same server, unless the URI asks
            // for TLS that the connection does not speak. Any other server
            // gets a client of its own, with credentials only when it is the
            // origin (origin.h).
            if (EqualsIgnoringCase(target->host, address_.host) && target->port == address_.port &&
                (client_.Encrypted() || !target->tls)) {
                code = client_.Request("GET", path, {}, {}, reply, deadline);
            } else {
                http::HttpClient other = MakeClient(*target, origin_, timeouts_);
                code = other.Request("GET", path, {}, {}, reply, deadline);
            }
        }
        if (code != http::Result::Ok) return NetResultCode(code);
        if (const int32_t status = FromHttpStatus(reply.status); status != kOk) return status;
        body = std::move(reply.body);
        return kOk;
    }

private:
    PrinterAddress address_;
    http::Origin origin_;
    Timeouts timeouts_;
    http::HttpClient client_;
};

}  // namespace

std::unique_ptr<IppTransport> OpenTransport(const PrinterAddress& address, const Timeouts& timeouts) {
    return std::make_unique<HttpIppTransport>(address, timeouts);
}

}  // namespace ippbridge::net
