// The IPP decoder of the bridge (libraries/ipp/ipp/ipp_codec.h) on any bytes, as a
// printer's reply could be: it never reads past them, and whatever it accepts
// encodes to bytes that decode to the same message again (and encode to the
// same bytes).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "ipp/ipp_codec.h"

using vezavodi::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ippbridge::ipp::Message first;
    const ippbridge::ipp::DecodeResult result = ippbridge::ipp::Decode(bytes, first);
    if (!result.ok) {
        Require(result.error.rfind("offset ", 0) == 0, "a decoding error does not name the offset");
        return 0;
    }
    const std::string encoded = ippbridge::ipp::Encode(first);
    ippbridge::ipp::Message second;
    const ippbridge::ipp::DecodeResult again = ippbridge::ipp::Decode(encoded, second);
    if (!again.ok) std::fprintf(stderr, "%s\n", again.error.c_str());
    Require(again.ok, "the encoding of a decoded message does not decode");
    std::string difference;
    const bool same = ippbridge::ipp::SameMessage(first, second, &difference);
    if (!same) std::fprintf(stderr, "%s\n", difference.c_str());
    Require(same, "decode -> encode -> decode gives another message");
    Require(ippbridge::ipp::Encode(second) == encoded, "encoding is not stable");
    return 0;
}
