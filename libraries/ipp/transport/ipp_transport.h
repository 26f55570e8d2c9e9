// One IPP conversation with a printer or server: requests POSTed over HTTP/1.1
// on one kept-alive connection, replies decoded. Failures are reported as the
// communication library's result codes, so entry points can return them as
// they are.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "corvane/result_codes.h"
#include "ipp/ipp_message.h"
#include "ippbridge/printer_address.h"
#include "ippbridge/timeouts.h"

namespace ippbridge::net {

// Result codes of the communication library that transport failures map to.
//
// | Failure                                                          | Code |
// |------------------------------------------------------------------|------|
// | success: HTTP 200 and a reply that decodes (any IPP status)      |    0 |
// | host name does not resolve (getaddrinfo fails)                   |   -7 |
// | no route: ENETUNREACH/EHOSTUNREACH/ENETDOWN/EHOSTDOWN (WSAE...)  |   -8 |
// | connection refused, reset, or closed before the reply was whole  |   -9 |
// |   (a kept connection the server had closed is tried once more on |      |
// |   a new one first; only a failure of that counts)                |      |
// | HTTP 401 (no credentials, wrong ones, or only Basic offered over |   -2 |
// |   plain HTTP) or 403                                             |      |
// | any other HTTP status than 200 (404, 500, ...)                   |  -10 |
// | reply that is not HTTP/1.x, malformed headers or chunks, unknown |  -10 |
// |   transfer coding, body over 16 MiB, IPP body that does not      |      |
// |   decode, request path with spaces or control characters,        |      |
// |   Fetch of anything else than http(s)/ipp(s) or a path           |      |
// | no name, or no connection, within the connect time-out (or      | -102 |
// |   ETIMEDOUT); the reply not whole within the reply time-out      |      |
// |   counted from the request's send; the caller's deadline passed  |      |
// | reply over 32 MiB on the wire (framing included)                 |  -10 |
// | TLS: a certificate other than the one pinned for the server, not | -104 |
// |   trusted by the system (a pin that cannot be written: -3)       |      |
// | TLS: no pin, and a certificate the system refuses for more than  | -105 |
// |   being self-signed (trust_decision.h)                           |      |
//
// IPP client-error-not-authorized/forbidden in a decoded reply are left to the
// caller (Exchange returns kOk); entry points map them to kAccessDenied.
using corvane::kAccessDenied;
using corvane::kConnectionFailed;
using corvane::kHostNotFound;
using corvane::kHostUnreachable;
using corvane::kOk;
using corvane::kProtocolError;
using corvane::kTimeout;

// A transport is used by one thread at a time (the bridge serialises the
// exchanges of a connection); requests carry no
// Expect header, and replies may come with Content-Length, chunked, or (HTTP/1.0
// style) up to the close; interim 1xx replies are skipped.
class IppTransport {
public:
    virtual ~IppTransport() = default;
    // POSTs `request` (application/ipp) to `resourcePath` and decodes the
    // reply into `response`, by `deadline` at the latest. kOk only when the
    // HTTP status was 200 and the reply decoded; the IPP status is the
    // caller's to judge.
    virtual int32_t Exchange(std::string_view resourcePath, const ipp::Message& request,
                             ipp::Message& response, Clock::time_point deadline) = 0;
    // GETs `uri` (used for printer-strings-uri), by `deadline` at the latest:
    // an absolute http://, https://, ipp:// or ipps:// URI (ipp is fetched as
    // http on the same port, ipps as https), or a path on this transport's
    // server. Another scheme: kProtocolError. Only the origin's own URIs are
    // fetched with credentials; a 401 elsewhere is kAccessDenied.
    virtual int32_t Fetch(std::string_view uri, std::string& body, Clock::time_point deadline) = 0;
};

// Opens a transport to `address` with the connect and reply limits of
// `timeouts`; the connection is made at the first exchange and made again
// when the server has closed it. An ipps address is spoken to over TLS, a
// plain one moves to TLS when the server answers 426; a 401 is answered with
// the host's stored credentials when the server is the origin the address
// names (origin.h), and stands for any other server a reply points at.
std::unique_ptr<IppTransport> OpenTransport(const PrinterAddress& address, const Timeouts& timeouts);

}  // namespace ippbridge::net
