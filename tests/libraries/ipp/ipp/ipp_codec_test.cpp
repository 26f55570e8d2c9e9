// The IPP wire codec: round trips of every value type, exact bytes of a
// request, and malformed or truncated input (never a crash, always !ok with
// the offset).
#include "ipp/ipp_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ipp_values.h"

namespace ippbridge::ipp {
namespace {

using namespace ippbridge::ipp::testing;

// Takes ints so that zero bytes and values above 0x7F can be written as plain numbers. A string
// literal converted to std::string would stop at its first zero byte.
std::string Bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list) out.push_back(static_cast<char>(b));
    return out;
}

// A response header (version 2.0, status 0, request id 1).
const std::string kHeader = Bytes({2, 0, 0, 0, 0, 0, 0, 1});

// One attribute as it stands on the wire: tag, two-byte name length, name, two-byte value length,
// value, with the high byte of each length first. Named(0x21, "a", Bytes({0, 0, 0, 1})) gives 21
// 00 01 61 00 04 00 00 00 01. An empty name marks a further value of the attribute before it, or a
// part of a collection. The lengths match their contents here, so inputs with wrong lengths are
// spelled out with Bytes instead.
std::string Named(int tag, const std::string& name, const std::string& value) {
    std::string out = Bytes({tag, static_cast<int>(name.size() >> 8), static_cast<int>(name.size() & 0xFF)});
    out += name;
    out += Bytes({static_cast<int>(value.size() >> 8), static_cast<int>(value.size() & 0xFF)});
    out += value;
    return out;
}

// Leaves the header at the defaults of Message, which Encode writes as version 2.0, code 0 and
// request id 1.
Message OneAttribute(GroupTag group, Attribute attribute) {
    Message m;
    m.groups.push_back(AttributeGroup{group, {std::move(attribute)}});
    return m;
}

// Wraps an integer in depth collections, from the inside out: Nest(0) is the bare integer, and
// Nest(2) is a collection whose level member is a collection holding the integer 2.
Value Nest(int depth) {
    Value inner = Value::Integer(depth);
    for (int i = 0; i < depth; ++i) inner = Value::Collection({Attr("level", {inner})});
    return inner;
}

struct RoundTripCase {
    const char* name;
    Message message;
};

std::vector<RoundTripCase> RoundTripCases() {
    std::vector<RoundTripCase> cases;
    // Puts the attribute alone into a printer group. Messages that need other groups, header
    // fields or data are pushed by hand further down.
    auto add = [&](const char* name, Attribute attribute) {
        cases.push_back({name, OneAttribute(GroupTag::Printer, std::move(attribute))});
    };
    add("integer", Attr("queued-job-count", {Value::Integer(7)}));
    // The smallest 32-bit integer. It is written as a subtraction because 2147483648 does not fit
    // an int before the minus sign is applied.
    add("negative integer", Attr("x", {Value::Integer(-2147483647 - 1)}));
    add("enum", Attr("printer-state", {Value::Enum(5)}));
    add("boolean true", Attr("color-supported", {Value::Boolean(true)}));
    add("boolean false", Attr("color-supported", {Value::Boolean(false)}));
    // Second 60 is a leap second, which the date format permits, and the offset of 13:45 uses both
    // the hour and the minute field.
    add("dateTime", Attr("printer-current-time", {DateValue(2026, 2, 28, 23, 59, 60, 9, '+', 13, 45)}));
    add("resolution dpi", Attr("printer-resolution-default", {ResolutionValue(600, 1200, 3)}));
    // A negative number and the largest one check that both directions are kept as full signed
    // 32-bit values.
    add("resolution dpcm", Attr("printer-resolution-default", {ResolutionValue(-1, 2147483647, 4)}));
    add("rangeOfInteger", Attr("copies-supported", {RangeValue(-3, 999)}));
    add("textWithLanguage",
        Attr("printer-info", {WithLanguage(ValueTag::TextWithLanguage, "de", "Drucker im Flur")}));
    add("nameWithLanguage",
        Attr("printer-name", {WithLanguage(ValueTag::NameWithLanguage, "en-US", "Office")}));
    // The shortest value of this type, four bytes: two lengths of zero with nothing after them.
    add("with-language, empty parts",
        Attr("printer-info", {WithLanguage(ValueTag::TextWithLanguage, "", "")}));
    add("textWithoutLanguage", Attr("printer-info", {Value::String(ValueTag::TextWithoutLanguage, "Hall")}));
    add("nameWithoutLanguage", Attr("printer-name", {Value::String(ValueTag::NameWithoutLanguage, "P1")}));
    add("keyword", Attr("sides-default", {Value::String(ValueTag::Keyword, "one-sided")}));
    add("uri", Attr("printer-uri", {Value::String(ValueTag::Uri, "ipp://[::1]:631/ipp/print")}));
    add("uriScheme", Attr("uri-scheme", {Value::String(ValueTag::UriScheme, "ipp")}));
    add("charset", Attr("charset-configured", {Value::String(ValueTag::Charset, "utf-8")}));
    add("naturalLanguage",
        Attr("natural-language-configured", {Value::String(ValueTag::NaturalLanguage, "fr")}));
    add("mimeMediaType",
        Attr("document-format-default", {Value::String(ValueTag::MimeMediaType, "application/pdf")}));
    // The length 3 is needed because the string starts with a zero byte and would otherwise come
    // out empty.
    add("octetString with zero bytes",
        Attr("printer-firmware-string-version",
             {Value::String(ValueTag::OctetString, std::string("\x00\xFF\x00", 3))}));
    add("empty string", Attr("printer-location", {Value::String(ValueTag::TextWithoutLanguage, "")}));
    add("noValue", Attr("printer-geo-location", {OutOfBand(ValueTag::NoValue)}));
    add("unknown", Attr("printer-alert", {OutOfBand(ValueTag::Unknown)}));
    add("unsupported", Attr("job-hold-until", {OutOfBand(ValueTag::Unsupported)}));
    // The codec has no type for this tag, so the value is held as raw bytes in text and must be
    // written back unchanged under the same tag.
    add("unknown tag kept as bytes",
        Attr("vendor-x", {Value::String(static_cast<ValueTag>(0x4F), "raw\x01")}));
    // Tags from 0x10 to 0x1F are out of band and normally have no content. Bytes that come with
    // one are still kept.
    add("out-of-band tag with bytes", Attr("vendor-y", {Value::String(static_cast<ValueTag>(0x1A), "zz")}));
    // Under tag 0x7F the first four bytes of the value hold the real tag, here 0x00001234. The
    // codec does not take it apart but keeps all five bytes as they are.
    add("extension tag 0x7F",
        Attr("vendor-z", {Value::String(static_cast<ValueTag>(0x7F), Bytes({0, 0, 0x12, 0x34, 9}))}));
    add("1setOf keywords",
        Attr("sides-supported", {Value::String(ValueTag::Keyword, "one-sided"),
                                 Value::String(ValueTag::Keyword, "two-sided-long-edge"),
                                 Value::String(ValueTag::Keyword, "two-sided-short-edge")}));
    // Each value on the wire has its own tag, so one set may mix keywords, names and out-of-band
    // values.
    add("1setOf mixed tags", Attr("media-supported", {Value::String(ValueTag::Keyword, "iso_a4_210x297mm"),
                                                      Value::String(ValueTag::NameWithoutLanguage, "custom"),
                                                      OutOfBand(ValueTag::NoValue)}));
    add("1setOf ranges", Attr("page-ranges", {RangeValue(1, 2), RangeValue(5, 9)}));
    // The languages differ on purpose: each value must keep its own and not take over that of the
    // first.
    add("1setOf with-language", Attr("printer-info", {WithLanguage(ValueTag::TextWithLanguage, "de", "Eins"),
                                                      WithLanguage(ValueTag::TextWithLanguage, "fr", "Un")}));
    add("collection",
        Attr("media-size", {Value::Collection({Attr("x-dimension", {Value::Integer(21000)}),
                                               Attr("y-dimension", {Value::Integer(29700)})})}));
    // The end tag follows the begin tag directly, and the result must be a collection without
    // members rather than no value.
    add("empty collection", Attr("media-col", {Value::Collection({})}));
    // The member name is written once and both values follow it.
    add("collection with 1setOf member",
        Attr("media-col",
             {Value::Collection({Attr("media-type", {Value::String(ValueTag::Keyword, "a"),
                                                     Value::String(ValueTag::Keyword, "b")})})}));
    add("1setOf collections",
        Attr("media-col-database", {Value::Collection({Attr("a", {Value::Integer(1)})}),
                                    Value::Collection({Attr("b", {Value::Boolean(true)})})}));
    add("nested collections",
        Attr("media-col",
             {Value::Collection(
                 {Attr("media-size", {Value::Collection({Attr("x-dimension", {Value::Integer(1)})})})})}));
    add("collection of every type",
        Attr("c",
             {Value::Collection({Attr("d", {DateValue(2000, 1, 1, 0, 0, 0, 0, 'Z', 0, 0)}),
                                 Attr("r", {ResolutionValue(300, 300, 3)}), Attr("g", {RangeValue(0, 1)}),
                                 Attr("t", {WithLanguage(ValueTag::NameWithLanguage, "it", "nome")}),
                                 Attr("o", {Value::String(ValueTag::OctetString, "\x01\x02")}),
                                 Attr("n", {OutOfBand(ValueTag::NoValue)})})}));
    // Sixteen levels is the deepest nesting shown to decode; BadInputs has the refused counterpart
    // with 17.
    add("collections 16 deep", Attr("deep", {Nest(16)}));

    cases.push_back({"request from MakeRequest", MakeRequest(Operation::GetPrinterAttributes, 9,
                                                             "ipp://printer.local:631/ipp/print", "de")});
    Message rich = RichResponse();
    cases.push_back({"rich printer reply", rich});
    Message twoPrinters;
    twoPrinters.code = 0x0001;
    twoPrinters.versionMajor = 1;
    twoPrinters.versionMinor = 1;
    // On the wire this is FF FF FF FF, so it checks that the request id is read back as a signed
    // number.
    twoPrinters.requestId = -1;
    // The two printer groups must not be merged, and the empty groups at the start, in the middle
    // and at the end must keep their places.
    twoPrinters.groups = {
        AttributeGroup{GroupTag::Operation, {}},
        AttributeGroup{GroupTag::Printer,
                       {Attr("printer-name", {Value::String(ValueTag::NameWithoutLanguage, "a")})}},
        AttributeGroup{GroupTag::Printer,
                       {Attr("printer-name", {Value::String(ValueTag::NameWithoutLanguage, "b")})}},
        AttributeGroup{GroupTag::Unsupported, {}},
        AttributeGroup{GroupTag::Subscription, {Attr("notify-subscription-id", {Value::Integer(3)})}},
        AttributeGroup{GroupTag::EventNotification, {}},
        AttributeGroup{GroupTag::Job, {}}};
    // Eight characters plus the bytes 0 and 1 make 10. The explicit length keeps the zero byte, as
    // whatever follows the end tag has to come through unchanged.
    twoPrinters.data = std::string("%PDF-1.7\x00\x01", 10);
    cases.push_back({"groups of one tag twice, empty groups, data after the attributes", twoPrinters});
    // Encodes to just the 8-byte header and the end tag.
    Message empty;
    cases.push_back({"no groups at all", empty});
    return cases;
}

TEST(IppCodec, RoundTripsEveryValueType) {
    for (const RoundTripCase& c : RoundTripCases()) {
        SCOPED_TRACE(c.name);
        const std::string bytes = Encode(c.message);
        Message decoded;
        const DecodeResult result = Decode(bytes, decoded);
        // Ends the test at the first message that does not decode; differences found below let the
        // other cases run.
        ASSERT_TRUE(result.ok) << result.error;
        std::string difference;
        EXPECT_TRUE(SameMessage(c.message, decoded, &difference)) << difference;
        // Covers what SameMessage might not compare: equal bytes mean that decoding kept
        // everything Encode writes.
        EXPECT_EQ(Encode(decoded), bytes) << "re-encoding gives other bytes";
    }
}

TEST(IppCodec, EncodesARequestToTheExactWireBytes) {
    // The four bytes of the request id all differ, so a wrong byte order cannot go unnoticed. No
    // language is passed, and the expected bytes show that it defaults to en.
    const Message request = MakeRequest(Operation::GetPrinterAttributes, 0x01020304, "ipp://h/p");
    // Version 2.0, operation 0x000B, the request id, then 0x01 to open the operation group.
    // Charset and natural language have to be the first two attributes of a request, in this
    // order, with the target printer after them. 0x03 ends the attributes.
    const std::string expected = Bytes({2, 0, 0x00, 0x0B, 1, 2, 3, 4, 0x01}) +
                                 Named(0x47, "attributes-charset", "utf-8") +
                                 Named(0x48, "attributes-natural-language", "en") +
                                 Named(0x45, "printer-uri", "ipp://h/p") + Bytes({0x03});
    EXPECT_EQ(Encode(request), expected);
}

TEST(IppCodec, EncodesSetsCollectionsAndLanguagesAsRfc8010Says) {
    Message m = OneAttribute(
        GroupTag::Printer, Attr("m", {Value::Collection({Attr("k", {Value::Integer(1), Value::Integer(2)})}),
                                      WithLanguage(ValueTag::TextWithLanguage, "en", "hi")}));
    // The collection opens with 0x34 and an empty value. Its member name k is the value of a 0x4A
    // entry, and the member's two integers follow without names until 0x37 closes it. The next
    // entry has an empty name too, so it is the second value of m; its 8 bytes are the length 2,
    // en, the length 2 and hi.
    const std::string expected = kHeader.substr(0, 4) + Bytes({0, 0, 0, 1, 0x04}) + Named(0x34, "m", "") +
                                 Named(0x4A, "", "k") + Named(0x21, "", Bytes({0, 0, 0, 1})) +
                                 Named(0x21, "", Bytes({0, 0, 0, 2})) + Named(0x37, "", "") +
                                 Named(0x35, "", Bytes({0, 2, 'e', 'n', 0, 2, 'h', 'i'})) + Bytes({0x03});
    EXPECT_EQ(Encode(m), expected);
}

TEST(IppCodec, DecodesA1setOfFromAdditionalValuesWithEmptyNames) {
    // The second 0x44 entry has no name and so joins sides-supported, while the named one after it
    // starts a new attribute. Whatever comes after the end tag 0x03 is data and is not parsed.
    const std::string bytes = kHeader + Bytes({0x04}) + Named(0x44, "sides-supported", "one-sided") +
                              Named(0x44, "", "two-sided-long-edge") +
                              Named(0x21, "copies-default", Bytes({0, 0, 0, 2})) + Bytes({0x03}) + "DATA";
    Message m;
    const DecodeResult result = Decode(bytes, m);
    ASSERT_TRUE(result.ok) << result.error;
    const Attribute* sides = m.Find(GroupTag::Printer, "sides-supported");
    ASSERT_NE(sides, nullptr);
    // Must be an assertion, because the next line reads the second value.
    ASSERT_EQ(sides->values.size(), 2u);
    EXPECT_EQ(sides->values[1].text, "two-sided-long-edge");
    const Attribute* copies = m.Find(GroupTag::Printer, "copies-default");
    ASSERT_NE(copies, nullptr);
    EXPECT_EQ(copies->values.at(0).integer, 2);
    EXPECT_EQ(m.data, "DATA");
}

TEST(IppCodec, IgnoresBytesInABegCollectionValue) {
    // The begin tag of a collection should have an empty value. The decoder has to skip the three
    // bytes xyz by their length and go on with the member behind them. The member is an enum,
    // whose number is held in the same field as an integer's.
    const std::string bytes = kHeader + Bytes({0x04}) + Named(0x34, "c", "xyz") + Named(0x4A, "", "k") +
                              Named(0x23, "", Bytes({0, 0, 0, 4})) + Named(0x37, "", "") + Bytes({0x03});
    Message m;
    ASSERT_TRUE(Decode(bytes, m).ok);
    EXPECT_EQ(m.groups.at(0).attributes.at(0).values.at(0).members.at(0).values.at(0).integer, 4);
}

// An attribute needs at least one value on the wire, so Encode supplies a no-value. The decoded
// message therefore differs from the original, which is why this case is not among the round
// trips.
TEST(IppCodec, WritesAnAttributeWithoutValuesAsNoValue) {
    Message m = OneAttribute(GroupTag::Printer, Attr("empty", {}));
    Message decoded;
    ASSERT_TRUE(Decode(Encode(m), decoded).ok);
    ASSERT_EQ(decoded.groups.at(0).attributes.at(0).values.size(), 1u);
    EXPECT_EQ(decoded.groups.at(0).attributes.at(0).values[0].tag, ValueTag::NoValue);
}

struct BadInput {
    const char* name;
    std::string bytes;
};

std::vector<BadInput> BadInputs() {
    const std::string p = kHeader + Bytes({0x04});  // header and a printer group
    // A complete member, name and value, so that the cases using it fail for what surrounds it.
    const std::string member = Named(0x4A, "", "k") + Named(0x21, "", Bytes({0, 0, 0, 1}));
    std::string tooDeep = p + Named(0x34, "c", "");
    // The collection c is level 1 and each pass opens one more inside it, giving 17 levels, one
    // more than the deepest nesting in RoundTripCases.
    for (int i = 0; i < 16; ++i) tooDeep += Named(0x4A, "", "k") + Named(0x34, "", "");
    // Broken framing comes first, then values whose length does not fit their type, then
    // collections put together wrongly. The fixed lengths are 4 bytes for integer and enum, 1 for
    // boolean, 11 for dateTime, 9 for resolution and 8 for a range. In a with-language value the
    // two inner lengths must use it up exactly: 0, 2, e, n, 0, 5, x claims five bytes of text
    // where one is left, and the case after it leaves one byte over.
    return {
        {"empty", ""},
        {"short header", Bytes({2, 0, 0, 0, 0, 0, 0})},
        {"header only", kHeader},
        {"no end tag", p + Named(0x21, "a", Bytes({0, 0, 0, 1}))},
        {"reserved tag 0", kHeader + Bytes({0x00, 0x03})},
        {"attribute before a group", kHeader + Named(0x21, "a", Bytes({0, 0, 0, 1})) + Bytes({0x03})},
        {"additional value first", p + Named(0x21, "", Bytes({0, 0, 0, 1})) + Bytes({0x03})},
        {"truncated name length", p + Bytes({0x21, 0x00})},
        {"name past the end", p + Bytes({0x21, 0x00, 0x09, 'a'})},
        {"truncated value length", p + Bytes({0x21, 0x00, 0x01, 'a', 0x00})},
        {"value past the end", p + Bytes({0x21, 0x00, 0x01, 'a', 0x00, 0x04, 0, 0})},
        {"huge value length", p + Bytes({0x41, 0x00, 0x01, 'a', 0xFF, 0xFF, 'x', 0x03})},
        {"integer of 3 bytes", p + Named(0x21, "a", Bytes({0, 0, 1})) + Bytes({0x03})},
        {"enum of 5 bytes", p + Named(0x23, "a", Bytes({0, 0, 0, 0, 1})) + Bytes({0x03})},
        {"boolean of 2 bytes", p + Named(0x22, "a", Bytes({0, 1})) + Bytes({0x03})},
        {"boolean of 0 bytes", p + Named(0x22, "a", "") + Bytes({0x03})},
        {"dateTime of 10 bytes", p + Named(0x31, "a", std::string(10, '\x01')) + Bytes({0x03})},
        {"resolution of 8 bytes", p + Named(0x32, "a", std::string(8, '\x01')) + Bytes({0x03})},
        {"range of 9 bytes", p + Named(0x33, "a", std::string(9, '\x01')) + Bytes({0x03})},
        {"with-language of 3 bytes", p + Named(0x35, "a", Bytes({0, 0, 0})) + Bytes({0x03})},
        {"language past its value", p + Named(0x35, "a", Bytes({0, 9, 'e', 'n', 0, 0})) + Bytes({0x03})},
        {"text past its value", p + Named(0x36, "a", Bytes({0, 2, 'e', 'n', 0, 5, 'x'})) + Bytes({0x03})},
        {"text short of its value",
         p + Named(0x35, "a", Bytes({0, 2, 'e', 'n', 0, 1, 'x', 'y'})) + Bytes({0x03})},
        {"endCollection at top level", p + Named(0x37, "", "") + Bytes({0x03})},
        {"memberAttrName at top level", p + Named(0x4A, "", "k") + Bytes({0x03})},
        {"collection not closed", p + Named(0x34, "c", "") + member},
        {"collection cut by a group tag", p + Named(0x34, "c", "") + member + Bytes({0x03})},
        {"named attribute in a collection", p + Named(0x34, "c", "") + Named(0x21, "n", Bytes({0, 0, 0, 1})) +
                                                Named(0x37, "", "") + Bytes({0x03})},
        {"value before a member name", p + Named(0x34, "c", "") + Named(0x21, "", Bytes({0, 0, 0, 1})) +
                                           Named(0x37, "", "") + Bytes({0x03})},
        {"member without a value",
         p + Named(0x34, "c", "") + Named(0x4A, "", "k") + Named(0x37, "", "") + Bytes({0x03})},
        {"member without a value before the next",
         p + Named(0x34, "c", "") + Named(0x4A, "", "k") + member + Named(0x37, "", "") + Bytes({0x03})},
        {"empty member name", p + Named(0x34, "c", "") + Named(0x4A, "", "") +
                                  Named(0x21, "", Bytes({0, 0, 0, 1})) + Named(0x37, "", "") + Bytes({0x03})},
        {"bad integer in a collection", p + Named(0x34, "c", "") + Named(0x4A, "", "k") +
                                            Named(0x21, "", "x") + Named(0x37, "", "") + Bytes({0x03})},
        {"collections 17 deep", tooDeep},
        {"collections nested without end", p +
                                               [] {
                                                   std::string s;
                                                   // Only the outermost collection has a name; the
                                                   // others are values of a member, and those have
                                                   // empty names. A decoder that recursed without a
                                                   // limit would go 5000 calls deep here.
                                                   for (int i = 0; i < 5000; ++i)
                                                       s += Named(0x34, i == 0 ? "c" : "", "") +
                                                            Named(0x4A, "", "k");
                                                   return s;
                                               }()},
    };
}

TEST(IppCodec, RefusesMalformedInputNamingTheOffset) {
    for (const BadInput& bad : BadInputs()) {
        SCOPED_TRACE(bad.name);
        Message m;
        const DecodeResult result = Decode(bad.bytes, m);
        EXPECT_FALSE(result.ok);
        // rfind with position 0 looks at the start of the string only, so this checks that the
        // error begins with the word offset.
        EXPECT_EQ(result.error.rfind("offset ", 0), 0u) << result.error;
    }
}

TEST(IppCodec, LeavesAnEmptyMessageWhenDecodingFails) {
    // Decoding into a message that is already filled shows that a failure also clears the old
    // contents. The input is a separate string and is not affected when m is.
    Message m = RichResponse();
    const std::string bytes = Encode(m);
    ASSERT_FALSE(Decode(std::string_view(bytes).substr(0, bytes.size() - 1), m).ok);
    EXPECT_TRUE(SameMessage(m, Message()));
}

TEST(IppCodec, ReportsTheOffsetWhereDecodingStopped) {
    // The header takes offsets 0 to 7 and the group tag offset 8, so the attribute starts at 9.
    // The error must name that start, although the integer that is too short lies at 15.
    const std::string bytes = kHeader + Bytes({0x04}) + Named(0x21, "a", Bytes({0, 0, 1})) + Bytes({0x03});
    Message m;
    const DecodeResult result = Decode(bytes, m);
    ASSERT_FALSE(result.ok);
    EXPECT_EQ(result.error.rfind("offset 9:", 0), 0u) << result.error;
}

TEST(IppCodec, RefusesEveryTruncationOfARichReply) {
    const std::string bytes = Encode(RichResponse());
    // Works only while RichResponse has no data after the end tag: a cut inside such data would
    // leave a complete message that decodes.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        Message m;
        const DecodeResult result = Decode(std::string_view(bytes).substr(0, length), m);
        EXPECT_FALSE(result.ok) << "prefix of " << length << " bytes decoded";
    }
}

TEST(IppCodec, SurvivesEverySingleByteChange) {
    // Not a fuzzer, but each byte of a rich reply set to a few values: decode
    // either fails or gives a message that encodes and decodes to itself.
    const std::string original = Encode(RichResponse());
    for (std::size_t at = 0; at < original.size(); ++at) {
        // Among these are the end tag 0x03, the collection tags 0x34, 0x4A and 0x37, the extension
        // tag 0x7F, and 0xFF, which turns a length byte into a very large length. They can change
        // the structure of the message and not just a value.
        for (int value : {0x00, 0x01, 0x03, 0x34, 0x37, 0x4A, 0x7F, 0xFF}) {
            std::string bytes = original;
            bytes[at] = static_cast<char>(value);
            Message m;
            // A refusal is a good outcome. The checks below are for changes that still leave a
            // readable message.
            if (!Decode(bytes, m).ok) continue;
            Message again;
            // The changed bytes are not compared with the new encoding, because an accepted input
            // need not be in the form Encode writes, as with bytes in the value of a
            // begin-collection tag.
            ASSERT_TRUE(Decode(Encode(m), again).ok) << "at " << at << " value " << value;
            ASSERT_TRUE(SameMessage(m, again)) << "at " << at << " value " << value;
        }
    }
}

TEST(IppCodec, SameMessageNamesTheDifference) {
    Message a = RichResponse();
    Message b = a;
    // The indices follow the order of attributes in RichResponse and must lead to the second value
    // of printer-resolution-supported. When attributes are added or moved there, they have to be
    // adjusted here.
    b.groups[1].attributes[8].values[1].resolution.units = 3;
    std::string difference;
    EXPECT_FALSE(SameMessage(a, b, &difference));
    // The number in brackets is the index of the value, counted from 0.
    EXPECT_NE(difference.find("printer-resolution-supported[1]"), std::string::npos) << difference;
}

// Wire bytes of a response whose printer group holds `body` after the header.
std::string PrinterGroup(const std::string& body) {
    // The end tag completes the message, so the limit cases are not refused for lack of an ending.
    return kHeader + Bytes({0x04}) + body + Bytes({0x03});
}

std::string Repeated(const std::string& piece, std::size_t times) {
    std::string out;
    // Reserving once avoids repeated copying, which matters for the 16 MiB input further down.
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

struct LimitCase {
    const char* name;
    std::string bytes;     // within the limits below
    std::string overflow;  // the same with one object or byte more
    // The first number limits the items, the second the bytes of the decoded message. Each case
    // sets one tightly and leaves the other roomy, so that it is clear which one was hit.
    DecodeLimits limits;
};

TEST(IppCodec, RefusesADecodedReplyBeyondItsLimits) {
    // Without a name this is one more value of the attribute before it, so it has to follow the
    // named entry below.
    const std::string integer = Named(0x21, "", Bytes({0, 0, 0, 1}));
    const std::string first = Named(0x21, "n", Bytes({0, 0, 0, 1}));
    // Items: each group, attribute, collection member and value.
    const std::string member = Named(0x4A, "", "m") + integer;
    const std::string collection = Named(0x34, "c", "") + member + Named(0x37, "", "");
    // In the first case the group, the attribute and its four values make exactly 6 items, and one
    // more value makes 7. The byte limit of the last case is counted in memory and not on the
    // wire: one group, one attribute with a name of 1 byte, one value and 1000 bytes of text. The
    // sizeof terms keep it exact when those types change.
    const std::vector<LimitCase> cases = {
        {"values of a 1setOf", PrinterGroup(first + Repeated(integer, 3)),
         PrinterGroup(first + Repeated(integer, 4)), DecodeLimits{6, 1u << 20}},
        // The group, the attribute, its collection value, the member and the member's value.
        {"collection members", PrinterGroup(collection),
         PrinterGroup(collection + Named(0x34, "", "") + member + Named(0x37, "", "")),
         DecodeLimits{5, 1u << 20}},
        // Empty groups cost memory too: three groups within 3 items.
        {"groups", kHeader + Bytes({0x04, 0x04, 0x04, 0x03}), kHeader + Bytes({0x04, 0x04, 0x04, 0x04, 0x03}),
         DecodeLimits{3, 1u << 20}},
        {"bytes of texts", PrinterGroup(Named(0x41, "t", std::string(1000, 'x'))),
         PrinterGroup(Named(0x41, "t", std::string(1001, 'x'))),
         DecodeLimits{10, sizeof(AttributeGroup) + sizeof(Attribute) + 1 + sizeof(Value) + 1000}},
    };
    for (const LimitCase& c : cases) {
        Message m;
        const DecodeResult within = Decode(c.bytes, m, c.limits);
        EXPECT_TRUE(within.ok) << c.name << ": " << within.error;
        // Decodes into the message that the accepted input has just filled, so the check for empty
        // groups below also shows that a refusal clears it.
        const DecodeResult beyond = Decode(c.overflow, m, c.limits);
        EXPECT_FALSE(beyond.ok) << c.name;
        // Checks the reason as well, so that a refusal for some other error does not count as the
        // limit working.
        EXPECT_NE(beyond.error.find("decoded reply over"), std::string::npos)
            << c.name << ": " << beyond.error;
        EXPECT_TRUE(m.groups.empty()) << c.name;
    }
}

TEST(IppCodec, DefaultLimitsRefuseAReplyOfMillionsOfValues) {
    // 16 MiB of 9-byte integer values, the largest body the transport takes:
    // unchecked, about 30 times that in decoded values.
    const std::string integer = Named(0x21, "", Bytes({0, 0, 0, 1}));
    // Each entry takes 9 bytes: the tag, two lengths of 2 bytes and the 4-byte integer. 16777216
    // divided by 9 gives 1864135 further values, all belonging to the one attribute n.
    const std::string bytes =
        PrinterGroup(Named(0x21, "n", Bytes({0, 0, 0, 1})) + Repeated(integer, (16u << 20) / integer.size()));
    Message m;
    // No limits are passed, so the defaults of Decode apply.
    const DecodeResult result = Decode(bytes, m);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("decoded reply over"), std::string::npos) << result.error;
    // A reply of a real printer's size stays well within them.
    EXPECT_TRUE(Decode(Encode(RichResponse()), m).ok);
}

}  // namespace
}  // namespace ippbridge::ipp
