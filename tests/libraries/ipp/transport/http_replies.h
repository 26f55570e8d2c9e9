// Replies the loopback servers and scripted streams of the transport tests serve.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "ipp/ipp_codec.h"
#include "loopback_server.h"

namespace ippbridge::net::testing {

// `body` chunked in pieces of `piece` bytes (an extension on the first, a trailer after the last).
inline std::string ChunkedReply(const std::string& body, std::size_t piece) {
    std::string out =
        "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (std::size_t at = 0; at < body.size(); at += piece) {
        const std::string part = body.substr(at, piece);
        char size[16];
        std::snprintf(size, sizeof size, "%zx", part.size());
        out += std::string(size) + (at == 0 ? ";ext=1" : "") + "\r\n" + part + "\r\n";
    }
    return out + "0\r\nX-Trailer: yes\r\n\r\n";
}

// The IPP answer to `request`: status successful-ok, the request's id, and
// `printer` as the printer group.
inline std::string IppAnswer(const SeenRequest& request, std::vector<ipp::Attribute> printer) {
    ipp::Message in;
    ipp::Message out;
    if (ipp::Decode(request.body, in).ok) out.requestId = in.requestId;
    out.groups.push_back(
        {ipp::GroupTag::Operation,
         {{"attributes-charset", {ipp::Value::String(ipp::ValueTag::Charset, "utf-8")}},
          {"attributes-natural-language", {ipp::Value::String(ipp::ValueTag::NaturalLanguage, "en")}}}});
    out.groups.push_back({ipp::GroupTag::Printer, std::move(printer)});
    return ipp::Encode(out);
}

}  // namespace ippbridge::net::testing
