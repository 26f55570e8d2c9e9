// The BER codec: messages byte for byte, every value type, and malformed input
// refused with the offset of the fault.
#include "ber/snmp_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace snmp = snmpbridge::snmp;
using snmp::Oid;
using snmp::Value;
using snmp::ValueType;

namespace {

// Pairs hex digits into bytes and skips spaces, so expected messages can be laid out in groups.
// The result is a std::string because messages contain zero bytes, which a C string would end at.
// An odd last digit stays in `high` and is dropped, and a character other than a space or hex
// digit is not detected, so the literals must be well formed.
std::string Bytes(std::string_view hex) {
    std::string out;
    int high = -1;
    for (const char c : hex) {
        if (c == ' ') continue;
        // Digits sort below letters in ASCII, so one comparison picks the branch. Setting bit 0x20
        // folds upper case to lower: 'F' and 'f' both give 15.
        const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        if (high < 0) {
            high = digit;
        } else {
            // For "c8" this is 12 * 16 + 8 = 200. Clearing `high` afterwards makes the next digit
            // start a new byte.
            out += static_cast<char>(high * 16 + digit);
            high = -1;
        }
    }
    return out;
}

// Builds the base message the tests adjust: community "public", request id 1 and a single binding
// whose default Value encodes as null (05 00). The error fields are left at their defaults, which
// the byte-exact GetRequest test expects to be written as zero.
snmp::Message Request(snmp::Version version, snmp::PduType type, Oid name) {
    snmp::Message message;
    message.version = version;
    message.community = "public";
    message.pdu.type = type;
    message.pdu.requestId = 1;
    message.pdu.varBinds.push_back({std::move(name), Value{}});
    return message;
}

// Checks both directions against the same literal bytes. Decode is given `bytes` and not Encode's
// output, so matching mistakes in encoder and decoder cannot cancel each other out.
void ExpectRoundTrip(const snmp::Message& message, const std::string& bytes) {
    EXPECT_EQ(snmp::Encode(message), bytes);
    snmp::Message decoded;
    const auto result = snmp::Decode(bytes, decoded);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(snmp::SameMessage(decoded, message));
}

// The lengths add up from the inside. The name takes 8 content bytes because 1.3 folds into one,
// 40 * 1 + 3 = 0x2b. The binding is 10 + 2 = 0x0c, the list 0x0e, the PDU three integers of 3
// bytes plus 16 = 0x19, and the message 3 + 8 + 27 = 0x26. A change to one part changes each
// length around it.
TEST(SnmpCodec, GetRequestV1IsByteExact) {
    const auto message = Request(snmp::Version::V1, snmp::PduType::Get, {1, 3, 6, 1, 2, 1, 1, 1, 0});
    ExpectRoundTrip(message, Bytes("30 26 02 01 00 04 06 70 75 62 6c 69 63"
                                   " a0 19 02 01 01 02 01 00 02 01 00"
                                   " 30 0e 30 0c 06 08 2b 06 01 02 01 01 01 00 05 00"));
}

TEST(SnmpCodec, GetBulkV2cCarriesRepetitionsInTheErrorFields) {
    auto message = Request(snmp::Version::V2c, snmp::PduType::GetBulk, {1, 3, 6, 1, 2, 1, 43, 8, 2, 1});
    // Four distinct bytes, so a swapped or lost byte in the request id would show.
    message.pdu.requestId = 0x12345678;
    message.pdu.errorStatus = 0;   // non-repeaters
    message.pdu.errorIndex = 200;  // max-repetitions: 200 needs a leading zero byte
    ExpectRoundTrip(message, Bytes("30 2b 02 01 01 04 06 70 75 62 6c 69 63"
                                   " a5 1e 02 04 12 34 56 78 02 01 00 02 02 00 c8"
                                   " 30 0f 30 0d 06 09 2b 06 01 02 01 2b 08 02 01 05 00"));
}

// One value and its expected tag, length and content. The surrounding message is left out because
// the test compares just the tail of the encoding.
struct ValueCase {
    const char* label;
    Value value;
    const char* tlv;  // hex
};

// Places each value in the sole binding of a Response. The value is then the last thing in the
// message, so its bytes can be compared with the tail without working out the outer lengths.
TEST(SnmpCodec, EveryValueTypeIsByteExactBothWays) {
    Value counter64;
    counter64.type = ValueType::Counter64;
    // The top bit is set, so the unsigned value needs a zero byte in front to keep it from reading
    // as negative: nine content bytes for a 64-bit number.
    counter64.counter64 = 0x8000000000000000u;
    Value ip;
    ip.type = ValueType::IpAddress;
    ip.bytes = Bytes("7f 00 00 01");
    // Integers use the fewest two's complement bytes: 127 fits in 7f, 128 needs 00 80, and -129
    // needs ff 7f. Arcs are split into groups of seven bits with the high bit set on all but the
    // last: 311 = 2 * 128 + 55 gives 82 37, and 2^32-1 takes five groups. The int32 minimum is
    // written as a subtraction because 2147483648 alone does not fit an int.
    const ValueCase cases[] = {
        {"zero", Value::Int(0), "02 01 00"},
        {"unknown level", Value::Int(-2), "02 01 fe"},
        {"some remaining", Value::Int(-3), "02 01 fd"},
        {"127", Value::Int(127), "02 01 7f"},
        {"128 needs a sign byte", Value::Int(128), "02 02 00 80"},
        {"500", Value::Int(500), "02 02 01 f4"},
        {"-129", Value::Int(-129), "02 02 ff 7f"},
        {"int32 max", Value::Int(2147483647), "02 04 7f ff ff ff"},
        {"int32 min", Value::Int(-2147483647 - 1), "02 04 80 00 00 00"},
        {"text", Value::Text("Tray 1"), "04 06 54 72 61 79 20 31"},
        {"empty text", Value::Text(""), "04 00"},
        {"null", Value{}, "05 00"},
        {"oid", Value::ObjectIdentifier({1, 3, 6, 1, 4, 1, 311}), "06 07 2b 06 01 04 01 82 37"},
        {"oid arc 2^32-1", Value::ObjectIdentifier({1, 3, 4294967295u}), "06 06 2b 8f ff ff ff 7f"},
        {"counter", Value::Unsigned(ValueType::Counter32, 4294967295u), "41 05 00 ff ff ff ff"},
        {"gauge", Value::Unsigned(ValueType::Gauge32, 100), "42 01 64"},
        {"timeticks", Value::Unsigned(ValueType::TimeTicks, 360000), "43 03 05 7e 40"},
        {"counter64", counter64, "46 09 00 80 00 00 00 00 00 00 00"},
        {"ip address", ip, "40 04 7f 00 00 01"},
        {"noSuchObject", Value::Exception(ValueType::NoSuchObject), "80 00"},
        {"noSuchInstance", Value::Exception(ValueType::NoSuchInstance), "81 00"},
        {"endOfMibView", Value::Exception(ValueType::EndOfMibView), "82 00"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.label);
        snmp::Message message = Request(snmp::Version::V2c, snmp::PduType::Response, {1, 3, 6, 1});
        message.pdu.varBinds.front().value = c.value;
        const std::string encoded = snmp::Encode(message);
        const std::string tlv = Bytes(c.tlv);
        // Without this check a too short encoding would make the subtraction below wrap around,
        // and substr would throw instead of giving a readable failure.
        ASSERT_GE(encoded.size(), tlv.size());
        EXPECT_EQ(encoded.substr(encoded.size() - tlv.size()), tlv);
        snmp::Message decoded;
        const auto result = snmp::Decode(encoded, decoded);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_TRUE(decoded.pdu.varBinds.front().value == c.value);
    }
}

// Contents of 128 bytes or more need the long form: 0x80 plus the number of length bytes, then the
// length. The 300 bytes of text give 82 01 2c, as 300 = 0x012c.
TEST(SnmpCodec, LongLengthsAreWrittenAndRead) {
    snmp::Message message = Request(snmp::Version::V2c, snmp::PduType::Response, {1, 3, 6, 1});
    message.pdu.varBinds.front().value = Value::Text(std::string(300, 'x'));
    const std::string encoded = snmp::Encode(message);
    EXPECT_NE(encoded.find(Bytes("04 82 01 2c")), std::string::npos);
    // The outer length is 0x155 = 341: version 3, community 8 and PDU 330. The PDU has a 4-byte
    // header, 9 bytes of integers and a 317-byte list, since each level around the long text needs
    // the long form too.
    EXPECT_EQ(encoded.substr(0, 4), Bytes("30 82 01 55"));
    snmp::Message decoded;
    ASSERT_TRUE(snmp::Decode(encoded, decoded).ok);
    EXPECT_TRUE(snmp::SameMessage(decoded, message));
}

// Each row breaks one rule and pins the whole error text. Offsets count from zero over the entire
// message, not within the enclosing element. Many point at the content after tag and length: in
// "null with content" the tag 05 is at 25, its length at 26, and the error says 27.
TEST(SnmpCodec, MalformedMessagesAreRefusedWithTheirOffset) {
    // A valid v2c Response with one binding, its parts altered below.
    const std::string good = Bytes(
        "30 1c 02 01 01 04 06 70 75 62 6c 69 63 a2 0f 02 01 07 02 01 00 02 01 00"
        " 30 04 30 02 06 00");
    struct Case {
        const char* label;
        std::string bytes;
        const char* error;
    };
    auto with = [](std::string_view hex) { return Bytes(hex); };
    // When a row's bytes change, the enclosing lengths must change with them, or an earlier length
    // check may answer first. In "arc too large" the groups 90 80 80 80 00 spell 16 * 2^28 = 2^32,
    // one above the limit, and the offset is that of the last group. In "five length bytes" the
    // length spelled is just 1, yet the count of length bytes alone is enough for refusal.
    const Case cases[] = {
        {"empty", "", "offset 0: a value is missing"},
        {"not a sequence", with("02 01 00"), "offset 0: a message expected"},
        {"indefinite length", with("30 80 00 00"), "offset 2: indefinite lengths are not allowed"},
        {"length past the end", with("30 05 02 01"), "offset 2: the value runs past the end"},
        {"five length bytes", with("30 85 00 00 00 00 01 00"), "offset 2: length of more than four bytes"},
        {"bytes after the message", with("30 00 00"), "offset 2: bytes after the message"},
        {"version 3", with("30 03 02 01 03"), "offset 2: version 3 is not v1 or v2c"},
        {"no community", with("30 03 02 01 00"), "offset 5: a value is missing"},
        {"unknown PDU", with("30 10 02 01 01 04 00 a9 09 02 01 01 02 01 00 02 01 00"),
         "offset 9: unknown PDU type 169"},
        {"empty oid", good, "offset 30: an empty object identifier"},
        {"arc too large",
         with("30 1e 02 01 01 04 00 a2 17 02 01 07 02 01 00 02 01 00 30 0c 30 0a 06 06 2b 90 80 80 80 00"
              " 05 00"),
         "offset 29: an arc above 4294967295"},
        {"leading zero group",
         with("30 1b 02 01 01 04 00 a2 14 02 01 07 02 01 00 02 01 00 30 09 30 07 06 03 2b 80 01 05 00"),
         "offset 25: an arc with a leading zero group"},
        {"integer of nine bytes",
         with("30 1a 02 01 01 04 00 a2 13 02 09 00 00 00 00 00 00 00 00 01 02 01 00 02 01 00 30 00"),
         "offset 11: an integer of 9 bytes"},
        {"request id above int32",
         with("30 16 02 01 01 04 00 a2 0f 02 05 01 00 00 00 00 02 01 00 02 01 00 30 00"),
         "offset 11: integer out of range"},
        {"null with content",
         with("30 1a 02 01 01 04 00 a2 13 02 01 07 02 01 00 02 01 00 30 08 30 06 06 01 2b 05 01 00"),
         "offset 27: a null value with content"},
        {"unknown value type",
         with("30 19 02 01 01 04 00 a2 12 02 01 07 02 01 00 02 01 00 30 07 30 05 06 01 2b 47 00"),
         "offset 27: unknown value type 71"},
        {"short ip address",
         with("30 1a 02 01 01 04 00 a2 13 02 01 07 02 01 00 02 01 00 30 08 30 06 06 01 2b 40 01 00"),
         "offset 27: an IpAddress is four bytes"},
        {"binding with three parts",
         with("30 1b 02 01 01 04 00 a2 14 02 01 07 02 01 00 02 01 00 30 09 30 07 06 01 2b 05 00 05 00"),
         "offset 27: a variable binding holds more than a name and a value"},
        {"negative counter",
         with("30 1a 02 01 01 04 00 a2 13 02 01 07 02 01 00 02 01 00 30 08 30 06 06 01 2b 41 01 80"),
         "offset 27: not an unsigned number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        snmp::Message message;
        const auto result = snmp::Decode(c.bytes, message);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, c.error);
    }
}

// Encodes messages that go over a limit and expects Decode to refuse them, so Encode has to write
// them out without enforcing the limits itself.
TEST(SnmpCodec, LimitsBoundArcsBindingsAndSize) {
    // 129 arcs: one too many.
    Oid longOid(129, 1);
    longOid[0] = 1;
    // The first two arcs share one encoded byte, so they are set to the ordinary prefix 1.3. The
    // other arcs stay 1.
    longOid[1] = 3;
    snmp::Message message = Request(snmp::Version::V2c, snmp::PduType::Response, longOid);
    snmp::Message decoded;
    auto result = snmp::Decode(snmp::Encode(message), decoded);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("more than 128 arcs"), std::string::npos) << result.error;
    // 128 arcs must still be accepted, which pins the limit from both sides.
    longOid.pop_back();
    message.pdu.varBinds.front().name = longOid;
    EXPECT_TRUE(snmp::Decode(snmp::Encode(message), decoded).ok);

    // The short name keeps a binding at 7 bytes, so 4097 of them take 28679 bytes and the count is
    // refused, not the size.
    message = Request(snmp::Version::V2c, snmp::PduType::Response, {1, 3});
    message.pdu.varBinds.resize(snmp::kMaxVarBinds + 1, message.pdu.varBinds.front());
    result = snmp::Decode(snmp::Encode(message), decoded);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("more than 4096 variable bindings"), std::string::npos) << result.error;

    // Back to one binding, so that the size limit is the one reached. The text alone is
    // kMaxMessageSize bytes long, and the tags and lengths around it push the message over.
    message.pdu.varBinds.resize(1);
    message.pdu.varBinds.front().value = Value::Text(std::string(snmp::kMaxMessageSize, 'x'));
    result = snmp::Decode(snmp::Encode(message), decoded);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("larger than a datagram"), std::string::npos) << result.error;
}

}  // namespace
