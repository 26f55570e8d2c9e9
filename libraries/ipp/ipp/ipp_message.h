// An IPP/2.0 message (request or response) as the bridge handles it: the
// header, attribute groups in wire order, and the document data after the
// end-of-attributes tag. Encoding and decoding are in ipp_codec.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ippbridge::ipp {

// Delimiter tags that open an attribute group.
enum class GroupTag : uint8_t {
    Operation = 0x01,
    Job = 0x02,
    EndOfAttributes = 0x03,
    Printer = 0x04,
    Unsupported = 0x05,
    Subscription = 0x06,
    EventNotification = 0x07,
};

// Value tags the bridge reads or writes. Other tags decode as they are, with
// their bytes kept in `Value::text`.
enum class ValueTag : uint8_t {
    Unsupported = 0x10,
    Unknown = 0x12,
    NoValue = 0x13,
    Integer = 0x21,
    Boolean = 0x22,
    Enum = 0x23,
    OctetString = 0x30,
    DateTime = 0x31,
    Resolution = 0x32,
    RangeOfInteger = 0x33,
    BeginCollection = 0x34,
    TextWithLanguage = 0x35,
    NameWithLanguage = 0x36,
    EndCollection = 0x37,
    TextWithoutLanguage = 0x41,
    NameWithoutLanguage = 0x42,
    Keyword = 0x44,
    Uri = 0x45,
    UriScheme = 0x46,
    Charset = 0x47,
    NaturalLanguage = 0x48,
    MimeMediaType = 0x49,
    MemberAttrName = 0x4A,
};

// Operation codes the bridge sends.
enum class Operation : uint16_t {
    GetPrinterAttributes = 0x000B,
    SetPrinterAttributes = 0x0013,
    CreatePrinterSubscriptions = 0x0016,
    GetSubscriptions = 0x0019,
    CupsGetPrinters = 0x4002,
    CupsAddModifyPrinter = 0x4003,
};

// Status codes 0x0000-0x00FF are successful.
constexpr bool IsSuccessful(uint16_t status) {
    return status <= 0x00FF;
}

struct DateTime {  // RFC 2579 DateAndTime, 11 octets
    uint16_t year = 0;
    uint8_t month = 0, day = 0, hour = 0, minutes = 0, seconds = 0, deciSeconds = 0;
    char utcDirection = '+';
    uint8_t utcHours = 0, utcMinutes = 0;
};

struct Resolution {
    int32_t crossFeed = 0;
    int32_t feed = 0;
    int8_t units = 3;  // 3: dots per inch, 4: dots per centimetre
};

struct Range {
    int32_t lower = 0;
    int32_t upper = 0;
};

struct Attribute;

// One value of an attribute. Which fields are meaningful follows `tag`:
// integer/enum -> integer; boolean -> boolean; string-like tags (text, name,
// keyword, uri, charset, language, mime type, octetString, and unknown tags) ->
// text; xxxWithLanguage -> text and language; dateTime -> dateTime;
// resolution -> resolution; rangeOfInteger -> range; begCollection ->
// members; out-of-band tags (noValue, unknown, unsupported) -> nothing.
// (Fields ordered so that the small ones share padding: a reply holds many values.)
struct Value {
    ValueTag tag = ValueTag::NoValue;
    bool boolean = false;
    int32_t integer = 0;
    DateTime dateTime;
    Resolution resolution;
    Range range;
    std::string text;
    std::string language;
    std::vector<Attribute> members;

    static Value Integer(int32_t v);
    static Value Enum(int32_t v);
    static Value Boolean(bool v);
    static Value String(ValueTag tag, std::string_view v);
    static Value Collection(std::vector<Attribute> members);
};

struct Attribute {
    std::string name;
    std::vector<Value> values;  // more than one: a 1setOf

    // The first value's text, or empty when there is none.
    std::string_view FirstText() const;
};

struct AttributeGroup {
    GroupTag tag = GroupTag::Operation;
    std::vector<Attribute> attributes;

    const Attribute* Find(std::string_view name) const;
};

struct Message {
    uint8_t versionMajor = 2;
    uint8_t versionMinor = 0;
    uint16_t code = 0;  // operation id in a request, status code in a response
    int32_t requestId = 1;
    std::vector<AttributeGroup> groups;
    std::string data;  // bytes after the end-of-attributes tag

    // The first attribute `name` in any group of `tag`, or null.
    const Attribute* Find(GroupTag tag, std::string_view name) const;
    // Every group of `tag`, in order (CUPS-Get-Printers answers one printer group per queue).
    std::vector<const AttributeGroup*> Groups(GroupTag tag) const;
};

// A request with the operation attributes every request starts with:
// attributes-charset "utf-8", attributes-natural-language `language`, and
// printer-uri `printerUri` (left out when empty).
Message MakeRequest(Operation operation, int32_t requestId, std::string_view printerUri,
                    std::string_view language = "en");

}  // namespace ippbridge::ipp
