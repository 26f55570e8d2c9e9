// libcups as the oracle of the codec: what Encode writes, libcups reads to the
// same attributes; what libcups writes, Decode reads to the same message.
// Linux only, built when libcups' headers are there.
#include <cups/ipp.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ipp/ipp_codec.h"
#include "ipp_values.h"

namespace ippbridge::ipp {
namespace {

using namespace ippbridge::ipp::testing;

// ------------------------------------------------------------ our model -> ipp_t

void AddCupsAttribute(ipp_t* ipp, ipp_tag_t group, const Attribute& attribute);

// Collections nest to whatever depth the model has, because AddCupsAttribute calls back into this
// function for a member that is itself a collection. Members are added under IPP_TAG_ZERO, since a
// collection member belongs to no attribute group. The caller owns the result and must release it
// with ippDelete.
ipp_t* CupsCollection(const std::vector<Attribute>& members) {
    ipp_t* collection = ippNew();
    for (const Attribute& member : members) AddCupsAttribute(collection, IPP_TAG_ZERO, member);
    return collection;
}

// Lays the date out in the 11 octets that IPP takes from SNMP's DateAndTime: the year in two
// bytes, high byte first, then one byte for each other field. The year 2026 is 0x07EA, so it
// becomes 0x07 and 0xEA. The array parameter is really a pointer, so the caller has to provide all
// 11 bytes.
void DateBytes(const DateTime& d, ipp_uchar_t bytes[11]) {
    bytes[0] = static_cast<ipp_uchar_t>(d.year >> 8);
    bytes[1] = static_cast<ipp_uchar_t>(d.year & 0xFF);
    bytes[2] = d.month;
    bytes[3] = d.day;
    bytes[4] = d.hour;
    bytes[5] = d.minutes;
    bytes[6] = d.seconds;
    bytes[7] = d.deciSeconds;
    // The direction from UTC travels as the character '+' or '-' itself, not as a signed offset.
    bytes[8] = static_cast<ipp_uchar_t>(d.utcDirection);
    bytes[9] = d.utcHours;
    bytes[10] = d.utcMinutes;
}

// Creates the attribute together with its value 0, because libcups has a separate typed call for
// each value syntax. The returned attribute belongs to ipp and must not be freed on its own; a
// null result is caught in AddCupsAttribute.
ipp_attribute_t* AddFirst(ipp_t* ipp, ipp_tag_t group, const char* name, const Value& v) {
    // The cast works because both enums use the tag numbers of the wire, for example 0x21 for an
    // integer.
    const ipp_tag_t tag = static_cast<ipp_tag_t>(v.tag);
    switch (v.tag) {
        case ValueTag::Integer:
        case ValueTag::Enum:
            // Integer and enum share one libcups call and differ just in the tag passed to it.
            return ippAddInteger(ipp, group, tag, name, v.integer);
        case ValueTag::Boolean:
            return ippAddBoolean(ipp, group, name, v.boolean ? 1 : 0);
        case ValueTag::DateTime: {
            ipp_uchar_t bytes[11];
            DateBytes(v.dateTime, bytes);
            return ippAddDate(ipp, group, name, bytes);
        }
        case ValueTag::Resolution:
            // The units use the same numbers on both sides, 3 for dots per inch and 4 for dots per
            // centimetre. Cross-feed goes before feed here and in the wire format.
            return ippAddResolution(ipp, group, name, static_cast<ipp_res_t>(v.resolution.units),
                                    v.resolution.crossFeed, v.resolution.feed);
        case ValueTag::RangeOfInteger:
            return ippAddRange(ipp, group, name, v.range.lower, v.range.upper);
        case ValueTag::TextWithLanguage:
        case ValueTag::NameWithLanguage:
            return ippAddString(ipp, group, tag, name, v.language.c_str(), v.text.c_str());
        case ValueTag::BeginCollection: {
            ipp_t* collection = CupsCollection(v.members);
            ipp_attribute_t* attribute = ippAddCollection(ipp, group, name, collection);
            ippDelete(collection);  // the attribute holds its own reference
            return attribute;
        }
        case ValueTag::OctetString:
            // The length is passed explicitly because an octet string may contain zero bytes: as a
            // C string, the firmware version in PrinterReply would end after its first character.
            return ippAddOctetString(ipp, group, name, v.text.data(), static_cast<int>(v.text.size()));
        case ValueTag::NoValue:
        case ValueTag::Unknown:
        case ValueTag::Unsupported:
            // Out-of-band values consist of their tag alone, so there is no content to hand over.
            return ippAddOutOfBand(ipp, group, tag, name);
        default:
            // The remaining tags are plain character strings without a language. They go over as C
            // strings, so their text must not contain a zero byte.
            return ippAddString(ipp, group, tag, name, nullptr, v.text.c_str());
    }
}

// Adds value number element to an attribute that AddFirst made. The attribute is passed by address
// because libcups may have to move it when it grows and then updates the pointer. Elements must be
// added in order without gaps, since libcups accepts an index no higher than the current count.
void SetMore(ipp_t* ipp, ipp_attribute_t** attribute, int element, const Value& v) {
    switch (v.tag) {
        case ValueTag::Integer:
        case ValueTag::Enum:
            // No tag is passed from here on: the value tag was fixed by the first value, so the
            // values of one attribute have to share a tag for this conversion to keep them.
            ippSetInteger(ipp, attribute, element, v.integer);
            return;
        case ValueTag::Boolean:
            ippSetBoolean(ipp, attribute, element, v.boolean ? 1 : 0);
            return;
        case ValueTag::DateTime: {
            ipp_uchar_t bytes[11];
            DateBytes(v.dateTime, bytes);
            ippSetDate(ipp, attribute, element, bytes);
            return;
        }
        case ValueTag::Resolution:
            ippSetResolution(ipp, attribute, element, static_cast<ipp_res_t>(v.resolution.units),
                             v.resolution.crossFeed, v.resolution.feed);
            return;
        case ValueTag::RangeOfInteger:
            ippSetRange(ipp, attribute, element, v.range.lower, v.range.upper);
            return;
        case ValueTag::BeginCollection: {
            ipp_t* collection = CupsCollection(v.members);
            ippSetCollection(ipp, attribute, element, collection);
            // As in AddFirst, this gives up just the local reference; the attribute keeps the
            // collection alive.
            ippDelete(collection);
            return;
        }
        case ValueTag::OctetString:
            ippSetOctetString(ipp, attribute, element, v.text.data(), static_cast<int>(v.text.size()));
            return;
        default:  // strings; a set of xxxWithLanguage shares the first value's language in libcups
            ippSetString(ipp, attribute, element, v.text.c_str());
            return;
    }
}

void AddCupsAttribute(ipp_t* ipp, ipp_tag_t group, const Attribute& attribute) {
    // An attribute without values makes at(0) throw, so messages converted to libcups need at
    // least one value in every attribute.
    ipp_attribute_t* added = AddFirst(ipp, group, attribute.name.c_str(), attribute.values.at(0));
    // A failed assertion returns from this function alone; the caller carries on with its next
    // attribute. It also keeps SetMore from working on a null attribute.
    ASSERT_NE(added, nullptr) << attribute.name;
    // Starts at 1 because AddFirst has already stored value 0.
    for (std::size_t i = 1; i < attribute.values.size(); ++i) {
        SetMore(ipp, &added, static_cast<int>(i), attribute.values[i]);
    }
}

// Builds the libcups form of a whole message; the caller owns it and must call ippDelete. The data
// after the attributes is not carried over, as an ipp_t holds attributes only.
ipp_t* ToCups(const Message& message) {
    ipp_t* ipp = ippNew();
    ippSetVersion(ipp, message.versionMajor, message.versionMinor);
    // The operation of a request and the status of a response occupy the same 16 bits of the
    // header, so the status setter serves requests as well.
    ippSetStatusCode(ipp, static_cast<ipp_status_t>(message.code));
    ippSetRequestId(ipp, message.requestId);
    for (std::size_t g = 0; g < message.groups.size(); ++g) {
        // libcups keeps one flat list of attributes and writes a group tag when the group changes.
        // The separator forces that change between neighbours with the same tag; without it the
        // two printer groups of PrinterReply would be written as one.
        if (g > 0) ippAddSeparator(ipp);
        for (const Attribute& attribute : message.groups[g].attributes) {
            AddCupsAttribute(ipp, static_cast<ipp_tag_t>(message.groups[g].tag), attribute);
        }
    }
    return ipp;
}

// ------------------------------------------------------------ ipp_t -> our model

std::vector<Attribute> FromCupsAttributes(ipp_t* ipp, std::vector<ipp_tag_t>* groupOf);

// The reverse of AddFirst and SetMore for value i, which must be below ippGetCount. libcups stores
// the tag per attribute, so each value of a set comes back with the same one.
Value FromCupsValue(ipp_attribute_t* attribute, int i) {
    Value v;
    v.tag = static_cast<ValueTag>(ippGetValueTag(attribute));
    switch (v.tag) {
        case ValueTag::Integer:
        case ValueTag::Enum:
            v.integer = ippGetInteger(attribute, i);
            break;
        case ValueTag::Boolean:
            v.boolean = ippGetBoolean(attribute, i) != 0;
            break;
        case ValueTag::DateTime: {
            const ipp_uchar_t* b = ippGetDate(attribute, i);
            // Puts the year together again from its two bytes: 0x07 and 0xEA give 0x07EA, which is
            // 2026. The other fields are copied in the order DateBytes wrote them.
            v.dateTime = DateTime{static_cast<uint16_t>((b[0] << 8) | b[1]),
                                  b[2],
                                  b[3],
                                  b[4],
                                  b[5],
                                  b[6],
                                  b[7],
                                  static_cast<char>(b[8]),
                                  b[9],
                                  b[10]};
            break;
        }
        case ValueTag::Resolution: {
            int feed = 0;
            ipp_res_t units = IPP_RES_PER_INCH;
            // Cross-feed is the return value, while feed and units come back through the pointers.
            v.resolution.crossFeed = ippGetResolution(attribute, i, &feed, &units);
            v.resolution.feed = feed;
            v.resolution.units = static_cast<int8_t>(units);
            break;
        }
        case ValueTag::RangeOfInteger: {
            int upper = 0;
            v.range.lower = ippGetRange(attribute, i, &upper);
            v.range.upper = upper;
            break;
        }
        case ValueTag::BeginCollection:
            // Recurses through FromCupsAttributes. Members have no group of their own, so no group
            // list is asked for.
            v.members = FromCupsAttributes(ippGetCollection(attribute, i), nullptr);
            break;
        case ValueTag::OctetString: {
            int length = 0;
            const void* data = ippGetOctetString(attribute, i, &length);
            // Copies by length, so zero bytes inside the value survive.
            v.text.assign(static_cast<const char*>(data), static_cast<std::size_t>(length));
            break;
        }
        case ValueTag::NoValue:
        case ValueTag::Unknown:
        case ValueTag::Unsupported:
            break;
        default: {
            const char* language = nullptr;
            const char* text = ippGetString(attribute, i, &language);
            // A null pointer becomes an empty string, since a std::string cannot be assigned from
            // null.
            v.text = text ? text : "";
            // Only the two with-language tags take over a language; for other strings the field
            // keeps its default.
            if (v.tag == ValueTag::TextWithLanguage || v.tag == ValueTag::NameWithLanguage) {
                v.language = language ? language : "";
            }
            break;
        }
    }
    return v;
}

// The attributes of `ipp` in order; with `groupOf`, also each one's group
// tag (IPP_TAG_ZERO for a separator, which gets an empty attribute).
std::vector<Attribute> FromCupsAttributes(ipp_t* ipp, std::vector<ipp_tag_t>* groupOf) {
    std::vector<Attribute> attributes;
    // The position of this walk is kept inside the ipp_t. Reading a collection in the middle of it
    // does no harm, because a collection is an ipp_t with a position of its own.
    for (ipp_attribute_t* a = ippFirstAttribute(ipp); a != nullptr; a = ippNextAttribute(ipp)) {
        Attribute attribute;
        const char* name = ippGetName(a);
        // A separator is recognised by its missing name. One tag is pushed for each attribute, so
        // both vectors can be read with the same index.
        if (groupOf) groupOf->push_back(name ? ippGetGroupTag(a) : IPP_TAG_ZERO);
        if (name == nullptr) {
            // The empty placeholder keeps the attributes in step with groupOf.
            attributes.push_back(attribute);
            continue;
        }
        attribute.name = name;
        for (int i = 0; i < ippGetCount(a); ++i) attribute.values.push_back(FromCupsValue(a, i));
        attributes.push_back(attribute);
    }
    return attributes;
}

// Rebuilds the groups from the flat list of libcups. A group comes into being with its first
// attribute, so a group without attributes does not appear in the result.
Message FromCups(ipp_t* ipp) {
    Message message;
    int minor = 0;
    message.versionMajor = static_cast<uint8_t>(ippGetVersion(ipp, &minor));
    message.versionMinor = static_cast<uint8_t>(minor);
    message.code = static_cast<uint16_t>(ippGetStatusCode(ipp));
    message.requestId = ippGetRequestId(ipp);
    std::vector<ipp_tag_t> groups;
    std::vector<Attribute> attributes = FromCupsAttributes(ipp, &groups);
    bool newGroup = true;
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        if (groups[i] == IPP_TAG_ZERO) {
            newGroup = true;
            continue;
        }
        // A group starts after a separator or when the tag changes. newGroup is true at the
        // beginning, which keeps back() from being called while there are no groups. Printer,
        // separator, Printer therefore gives two groups, and two printer attributes in a row share
        // one.
        if (newGroup || static_cast<ipp_tag_t>(message.groups.back().tag) != groups[i]) {
            message.groups.push_back(AttributeGroup{static_cast<GroupTag>(groups[i]), {}});
            newGroup = false;
        }
        message.groups.back().attributes.push_back(std::move(attributes[i]));
    }
    return message;
}

// ------------------------------------------------------------ bytes through libcups

struct ReadBuffer {
    // A view only: the string behind it must outlive the reading.
    std::string_view bytes;
    std::size_t at = 0;
};

// Read callback for ippReadIO. With 100 bytes left and 8192 asked for, it copies 100; at the end
// it returns 0, which libcups takes as the end of the input. The position cannot pass the size, so
// the subtraction does not wrap around.
ssize_t ReadFromBuffer(void* context, ipp_uchar_t* buffer, size_t length) {
    auto* in = static_cast<ReadBuffer*>(context);
    const std::size_t take = std::min(length, in->bytes.size() - in->at);
    std::memcpy(buffer, in->bytes.data() + in->at, take);
    in->at += take;
    return static_cast<ssize_t>(take);
}

// Write callback for ippWriteIO. It takes the whole block each time, so libcups has no partial
// write to deal with.
ssize_t WriteToString(void* context, ipp_uchar_t* buffer, size_t length) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(buffer), length);
    return static_cast<ssize_t>(length);
}

// ippWriteIO works through the message in steps and returns its state after each, so it is called
// until it reports IPP_STATE_DATA, when all attributes are out. An error marks the test as failed
// and returns the bytes written so far.
std::string CupsWrite(ipp_t* ipp) {
    std::string bytes;
    ipp_state_t state;
    // The 1 asks for blocking operation, and the null parent says that this is a whole message
    // rather than a collection inside one.
    while ((state = ippWriteIO(&bytes, WriteToString, 1, nullptr, ipp)) != IPP_STATE_DATA) {
        if (state == IPP_STATE_ERROR) {
            ADD_FAILURE() << "ippWriteIO failed";
            break;
        }
    }
    return bytes;
}

// Returns false when libcups refuses the bytes, and then leaves message as it was. The ipp_t is
// released on both paths.
bool CupsRead(const std::string& bytes, Message& message) {
    ReadBuffer in{bytes};
    ipp_t* ipp = ippNew();
    ipp_state_t state;
    while ((state = ippReadIO(&in, ReadFromBuffer, 1, nullptr, ipp)) != IPP_STATE_DATA) {
        if (state == IPP_STATE_ERROR) {
            ippDelete(ipp);
            return false;
        }
    }
    // FromCups copies the names and values into the model, so nothing in message points into the
    // ipp_t deleted next.
    message = FromCups(ipp);
    ippDelete(ipp);
    return true;
}

// ------------------------------------------------------------ the messages

Message PrinterReply() {
    // Holds only what libcups can represent, so that it survives both directions: no empty groups,
    // no attribute without values, one tag per set, and one language for the values of a
    // with-language set.
    Message m;
    // Code and request id differ from the defaults of Message, so a header field lost on the way
    // shows up as a difference.
    m.code = 0x0001;
    m.requestId = 314;
    // Used inside mediaCol below, which makes media-size a collection within a collection.
    Value mediaSize = Value::Collection(
        {Attr("x-dimension", {Value::Integer(21000)}), Attr("y-dimension", {Value::Integer(29700)})});
    Value mediaCol = Value::Collection(
        {Attr("media-size", {mediaSize}), Attr("media-source", {Value::String(ValueTag::Keyword, "tray-1")}),
         Attr("media-type",
              {Value::String(ValueTag::Keyword, "stationery"), Value::String(ValueTag::Keyword, "labels")}),
         Attr("media-info", {WithLanguage(ValueTag::TextWithLanguage, "de", "Normal")}),
         Attr("media-when", {DateValue(2025, 7, 1, 12, 0, 0, 0, '+', 2, 0)}),
         Attr("media-range", {RangeValue(60, 120)}), Attr("media-res", {ResolutionValue(300, 300, 3)}),
         Attr("media-none", {OutOfBand(ValueTag::NoValue)})});
    // Attributes with several values matter here: their first value goes through AddFirst and the
    // rest through SetMore. The two printer groups in a row check that neighbours with the same
    // tag stay apart.
    m.groups = {
        AttributeGroup{GroupTag::Operation,
                       {Attr("attributes-charset", {Value::String(ValueTag::Charset, "utf-8")}),
                        Attr("attributes-natural-language", {Value::String(ValueTag::NaturalLanguage, "en")}),
                        Attr("status-message", {Value::String(ValueTag::TextWithoutLanguage, "ok")})}},
        AttributeGroup{
            GroupTag::Printer,
            {Attr("printer-name", {Value::String(ValueTag::NameWithoutLanguage, "Office")}),
             Attr("printer-info", {WithLanguage(ValueTag::TextWithLanguage, "de", "B\xC3\xBCro")}),
             Attr("printer-make-and-model", {WithLanguage(ValueTag::TextWithLanguage, "en", "Maker One"),
                                             WithLanguage(ValueTag::TextWithLanguage, "en", "Maker Two")}),
             Attr("printer-organization",
                  {WithLanguage(ValueTag::NameWithLanguage, "fr", "Soci\xC3\xA9t\xC3\xA9")}),
             Attr("printer-state", {Value::Enum(3)}),
             Attr("operations-supported", {Value::Enum(0x0B), Value::Enum(0x13), Value::Enum(0x4002)}),
             Attr("queued-job-count", {Value::Integer(-5)}),
             Attr("printer-is-accepting-jobs", {Value::Boolean(true)}),
             Attr("booleans", {Value::Boolean(false), Value::Boolean(true)}),
             Attr("printer-current-time", {DateValue(2026, 12, 16, 5, 7, 59, 3, '-', 5, 30)}),
             Attr("printer-config-changes", {DateValue(1999, 1, 2, 3, 4, 5, 6, '+', 0, 0),
                                             DateValue(2038, 1, 19, 3, 14, 8, 0, '+', 14, 0)}),
             Attr("printer-resolution-supported",
                  {ResolutionValue(600, 600, 3), ResolutionValue(1200, 600, 4)}),
             Attr("copies-supported", {RangeValue(1, 999)}),
             Attr("page-ranges", {RangeValue(1, 2), RangeValue(-7, 2147483647)}),
             Attr("printer-uri-supported",
                  {Value::String(ValueTag::Uri, "ipp://printer.local:631/ipp/print")}),
             Attr("uri-authentication-supported", {Value::String(ValueTag::Keyword, "none")}),
             Attr("document-format-supported", {Value::String(ValueTag::MimeMediaType, "application/pdf"),
                                                Value::String(ValueTag::MimeMediaType, "image/pwg-raster")}),
             Attr("printer-firmware-string-version",
                  {Value::String(ValueTag::OctetString, std::string("v\x00\x01\xFF", 4))}),
             Attr("octets",
                  {Value::String(ValueTag::OctetString, "a"), Value::String(ValueTag::OctetString, "")}),
             Attr("media-col-default", {mediaCol}),
             Attr("media-col-ready",
                  {mediaCol,
                   Value::Collection({Attr("media-source", {Value::String(ValueTag::Keyword, "manual")})})}),
             Attr("deep", {Value::Collection({Attr(
                              "a", {Value::Collection({Attr(
                                       "b", {Value::Collection({Attr("c", {Value::Integer(1)})})})})})})}),
             Attr("printer-alert", {OutOfBand(ValueTag::Unknown)}),
             Attr("printer-geo-location", {OutOfBand(ValueTag::NoValue)}),
             Attr("job-hold-until", {OutOfBand(ValueTag::Unsupported)})}},
        AttributeGroup{GroupTag::Printer,
                       {Attr("printer-name", {Value::String(ValueTag::NameWithoutLanguage, "Second")})}},
        AttributeGroup{GroupTag::Unsupported, {Attr("requested-x", {Value::String(ValueTag::Keyword, "x")})}},
    };
    return m;
}

struct OracleCase {
    const char* name;
    Message message;
};

// Both directions run over this list, so a message added here has to keep to the limits described
// in PrinterReply.
std::vector<OracleCase> OracleCases() {
    return {
        {"Get-Printer-Attributes request",
         MakeRequest(Operation::GetPrinterAttributes, 9, "ipp://printer.local:631/ipp/print", "de")},
        {"CUPS-Get-Printers request", MakeRequest(Operation::CupsGetPrinters, 10, "")},
        {"printer reply", PrinterReply()},
    };
}

TEST(IppCupsOracle, LibcupsReadsWhatEncodeWrites) {
    for (const OracleCase& c : OracleCases()) {
        SCOPED_TRACE(c.name);
        Message read;
        // The assertion ends the whole test at the first refused message, as there would be
        // nothing to compare; a mere difference lets the remaining cases run.
        ASSERT_TRUE(CupsRead(Encode(c.message), read)) << "ippReadIO refused our bytes";
        std::string difference;
        EXPECT_TRUE(SameMessage(c.message, read, &difference)) << difference;
    }
}

TEST(IppCupsOracle, DecodeReadsWhatLibcupsWrites) {
    for (const OracleCase& c : OracleCases()) {
        SCOPED_TRACE(c.name);
        ipp_t* ipp = ToCups(c.message);
        const std::string bytes = CupsWrite(ipp);
        ippDelete(ipp);
        Message decoded;
        const DecodeResult result = Decode(bytes, decoded);
        ASSERT_TRUE(result.ok) << result.error;
        std::string difference;
        EXPECT_TRUE(SameMessage(c.message, decoded, &difference)) << difference;
        // Stricter than comparing messages: it also catches a different byte layout that happens
        // to decode to the same values.
        EXPECT_EQ(Encode(decoded), bytes) << "our bytes differ from libcups' bytes";
    }
}

TEST(IppCupsOracle, LibcupsAndDecodeBothRefuseATruncatedReply) {
    const std::string bytes = Encode(PrinterReply());
    // Four bytes end inside the 8-byte header. Twenty end inside the first attribute name: header,
    // group tag, value tag and name length take 12 bytes, leaving 8 of the 18 characters of
    // attributes-charset. The last length drops only the closing end tag.
    for (std::size_t length : {std::size_t{4}, std::size_t{20}, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(length);
        Message ours;
        EXPECT_FALSE(Decode(bytes.substr(0, length), ours).ok);
        Message theirs;
        EXPECT_FALSE(CupsRead(bytes.substr(0, length), theirs));
    }
}

}  // namespace
}  // namespace ippbridge::ipp

namespace {

// The operation codes the bridge sends, against libcups' own numbering.
TEST(IppCupsOracle, OperationCodesMatchLibcups) {
    using ippbridge::ipp::Operation;
    const struct {
        Operation ours;
        ipp_op_t libcups;
    } operations[] = {
        {Operation::GetPrinterAttributes, IPP_OP_GET_PRINTER_ATTRIBUTES},
        {Operation::SetPrinterAttributes, IPP_OP_SET_PRINTER_ATTRIBUTES},
        {Operation::CreatePrinterSubscriptions, IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS},
        {Operation::GetSubscriptions, IPP_OP_GET_SUBSCRIPTIONS},
        {Operation::CupsGetPrinters, IPP_OP_CUPS_GET_PRINTERS},
        {Operation::CupsAddModifyPrinter, IPP_OP_CUPS_ADD_MODIFY_PRINTER},
    };
    for (const auto& operation : operations) {
        // The two enums are different types, so both are compared as numbers; the libcups name of
        // the operation is printed on a mismatch.
        EXPECT_EQ(static_cast<int>(operation.ours), static_cast<int>(operation.libcups))
            << ippOpString(operation.libcups);
    }
}

}  // namespace
