// The IPP/2.0 wire encoding (RFC 8010) of a Message, both ways.
#pragma once

#include <string>
#include <string_view>

#include "ipp_message.h"

namespace ippbridge::ipp {

// The bytes of `message`: header, groups, end-of-attributes tag, data.
// Collections are written with memberAttrName values; additional values of a
// 1setOf carry an empty name.
std::string Encode(const Message& message);

struct DecodeResult {
    bool ok = false;
    std::string error;  // where and why decoding stopped, when !ok
};

// Decodes `bytes` into `message`. Never reads past `bytes`; a truncated or
// malformed message gives !ok with the byte offset in `error`. Nesting of
// collections is limited (depth 16) so a hostile reply cannot exhaust the stack.
DecodeResult Decode(std::string_view bytes, Message& message);

}  // namespace ippbridge::ipp
