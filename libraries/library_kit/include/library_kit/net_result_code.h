// The communication library's result code for what the network layer
// reports (net/result.h): one table for every library built on it.
#pragma once

#include <cstdint>

#include "corvane/result_codes.h"
#include "net/result.h"

namespace corvane::kit {

constexpr int32_t NetResultCode(net::Result result) {
    switch (result) {
        case net::Result::Ok:
            return kOk;
        case net::Result::HostNotFound:
            return kHostNotFound;
        case net::Result::HostUnreachable:
            return kHostUnreachable;
        case net::Result::ConnectionFailed:
            return kConnectionFailed;
        case net::Result::Timeout:
            return kTimeout;
        case net::Result::ProtocolError:
            return kProtocolError;
        case net::Result::CertificateChanged:
            return kCertificateChanged;
        case net::Result::CertificateUntrusted:
            return kCertificateUntrusted;
        case net::Result::SystemError:
            return kSystemError;
    }
    return kSystemError;
}

}  // namespace corvane::kit
