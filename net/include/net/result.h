// What a network operation comes to: the network layer's own results, which
// each communication library maps to its result codes
// (library_kit/net_result_code.h).
#pragma once

namespace corvane::net {

enum class [[nodiscard]] Result{
    Ok,
    HostNotFound,          // the name does not resolve
    HostUnreachable,       // no route: network or host unreachable or down
    ConnectionFailed,      // refused, reset, closed early, or a socket that could not be made
    Timeout,               // nothing (or not all) before the deadline
    ProtocolError,         // the peer's bytes are not what the protocol allows
    CertificateChanged,    // TLS: not the pinned certificate, and not one the system trusts
    CertificateUntrusted,  // TLS: no pin, and the system refuses it for more than being self-signed
    SystemError,           // the pins could not be read or written
};

}  // namespace corvane::net
