// The IPP/2.0 wire encoding (RFC 8010) of a Message, both ways.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ipp/ipp_message.h"

namespace ippbridge::ipp {

// The bytes of `message`: header, groups, end-of-attributes tag, data.
// Collections are written with memberAttrName values; additional values of a
// 1setOf carry an empty name. (Added notes:) a name or value longer than its
// 2-byte length field can say is cut to fit; an attribute without values is
// written with one noValue value.
std::string Encode(const Message& message);

// How much a decoded message may hold: a hostile reply must not turn a body of
// a few megabytes into hundreds of megabytes of values. `items` counts
// attributes, collection members and values; `bytes` is the decoded size
// (every attribute and value object with its texts).
struct DecodeLimits {
    std::size_t items = 262144;
    std::size_t bytes = 32u << 20;
};

struct DecodeResult {
    bool ok = false;
    std::string error;  // where and why decoding stopped, when !ok
};

// Decodes `bytes` into `message`. Never reads past `bytes`; a truncated or
// malformed message gives !ok with the byte offset in `error`. Nesting of
// collections is limited (depth 16) so a hostile reply cannot exhaust the stack.
// (Added note:) when decoding fails, `message` is left empty (a default Message).
// A message beyond `limits` fails as well ("decoded reply over ...").
DecodeResult Decode(std::string_view bytes, Message& message, const DecodeLimits& limits = {});

// Added with the codec: whether `a` and `b` say the same (header, groups,
// attributes and the fields of each value that its tag makes meaningful, and
// the data). When they differ and `difference` is given, it names where.
bool SameMessage(const Message& a, const Message& b, std::string* difference = nullptr);

}  // namespace ippbridge::ipp
