// The SNMP decoder (libraries/snmp/ber/snmp_codec.h) on any bytes, as a datagram from
// the network could be: it never reads past them, and whatever it accepts
// encodes to bytes that decode to the same message again (and encode to the
// same bytes).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "ber/snmp_codec.h"
#include "fuzz_check.h"

using vezavodi::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    namespace snmp = snmpbridge::snmp;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    snmp::Message first;
    const snmp::DecodeResult result = snmp::Decode(bytes, first);
    if (!result.ok) {
        Require(result.error.rfind("offset ", 0) == 0, "a decoding error does not name the offset");
        return 0;
    }
    const std::string encoded = snmp::Encode(first);
    snmp::Message second;
    const snmp::DecodeResult again = snmp::Decode(encoded, second);
    if (!again.ok) std::fprintf(stderr, "%s\n", again.error.c_str());
    Require(again.ok, "the encoding of a decoded message does not decode");
    Require(snmp::SameMessage(first, second), "decode -> encode -> decode gives another message");
    Require(snmp::Encode(second) == encoded, "encoding is not stable");
    return 0;
}
