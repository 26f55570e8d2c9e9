// Values of every type, for the codec tests and the libcups oracle.
#pragma once

#include <string>
#include <vector>

#include "ipp/ipp_codec.h"
#include "ipp/ipp_message.h"

namespace ippbridge::ipp::testing {

inline Value DateValue(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minutes,
                       uint8_t seconds, uint8_t deci, char direction, uint8_t utcHours, uint8_t utcMinutes) {
    Value value;
    value.tag = ValueTag::DateTime;
    value.dateTime =
        DateTime{year, month, day, hour, minutes, seconds, deci, direction, utcHours, utcMinutes};
    return value;
}

inline Value ResolutionValue(int32_t crossFeed, int32_t feed, int8_t units) {
    Value value;
    value.tag = ValueTag::Resolution;
    value.resolution = Resolution{crossFeed, feed, units};
    return value;
}

inline Value RangeValue(int32_t lower, int32_t upper) {
    Value value;
    value.tag = ValueTag::RangeOfInteger;
    value.range = Range{lower, upper};
    return value;
}

inline Value WithLanguage(ValueTag tag, std::string language, std::string text) {
    Value value;
    value.tag = tag;
    value.language = std::move(language);
    value.text = std::move(text);
    return value;
}

inline Value OutOfBand(ValueTag tag) {
    Value value;
    value.tag = tag;
    return value;
}

inline Attribute Attr(std::string name, std::vector<Value> values) {
    return Attribute{std::move(name), std::move(values)};
}

// A printer's reply with a bit of everything the bridge reads.
inline Message RichResponse() {
    Message m;
    m.code = 0x0000;
    m.requestId = 42;
    AttributeGroup op{
        GroupTag::Operation,
        {Attr("attributes-charset", {Value::String(ValueTag::Charset, "utf-8")}),
         Attr("attributes-natural-language", {Value::String(ValueTag::NaturalLanguage, "en")})}};
    Value mediaSize = Value::Collection(
        {Attr("x-dimension", {Value::Integer(21000)}), Attr("y-dimension", {Value::Integer(29700)})});
    Value mediaCol = Value::Collection(
        {Attr("media-size", {mediaSize}), Attr("media-source", {Value::String(ValueTag::Keyword, "tray-1")}),
         Attr("media-type",
              {Value::String(ValueTag::Keyword, "stationery"), Value::String(ValueTag::Keyword, "labels")})});
    AttributeGroup printer{
        GroupTag::Printer,
        {Attr("printer-name", {Value::String(ValueTag::NameWithoutLanguage, "Office")}),
         Attr("printer-info", {WithLanguage(ValueTag::TextWithLanguage, "de-DE", "B\xC3\xBCro-Drucker")}),
         Attr("printer-organization",
              {WithLanguage(ValueTag::NameWithLanguage, "fr", "Soci\xC3\xA9t\xC3\xA9")}),
         Attr("printer-state", {Value::Enum(3)}), Attr("printer-is-accepting-jobs", {Value::Boolean(true)}),
         Attr("color-supported", {Value::Boolean(false)}), Attr("queued-job-count", {Value::Integer(-5)}),
         Attr("printer-current-time", {DateValue(2026, 12, 16, 5, 7, 59, 3, '-', 5, 30)}),
         Attr("printer-resolution-supported", {ResolutionValue(600, 600, 3), ResolutionValue(1200, 600, 4)}),
         Attr("copies-supported", {RangeValue(1, 999)}),
         Attr("printer-uri-supported", {Value::String(ValueTag::Uri, "ipp://printer.local:631/ipp/print")}),
         Attr("document-format-supported", {Value::String(ValueTag::MimeMediaType, "application/pdf"),
                                            Value::String(ValueTag::MimeMediaType, "image/pwg-raster")}),
         Attr("printer-firmware-string-version",
              {Value::String(ValueTag::OctetString, std::string("\x00\x01\xFF", 3))}),
         Attr("media-col-default", {mediaCol}),
         Attr("media-col-ready",
              {mediaCol,
               Value::Collection({Attr("media-source", {Value::String(ValueTag::Keyword, "manual")})})}),
         Attr("printer-alert", {OutOfBand(ValueTag::Unknown)}),
         Attr("printer-geo-location", {OutOfBand(ValueTag::NoValue)})}};
    m.groups = {op, printer};
    return m;
}

}  // namespace ippbridge::ipp::testing
