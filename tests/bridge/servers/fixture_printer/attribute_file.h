// The fixture printer's attributes, read from a text file of lines
//
//   GROUP printer-attributes-tag        (the group the next ATTR lines go to)
//   ATTR tag name value[,value...]
//   ATTR collection name { MEMBER tag name value[,value...] ... }[,{...}]
//
// as ipptool's test files write them: values separated by commas, quoted
// with "..." when they hold white space or commas (\" and \\ inside), "#"
// starts a comment. Tags: integer, enum (a number), boolean, keyword, text,
// name, uri, uriScheme, charset, naturalLanguage, mimeMediaType,
// octetString, memberAttrName, resolution (600dpi, 300x600dpi, 118dpcm),
// rangeOfInteger (1-99), dateTime (20270103T043000Z), collection, and the
// out-of-band noValue, unknown, unsupported (no value). Groups: operation,
// job, printer, unsupported, subscription, event-notification (with or
// without "-attributes-tag"); without a GROUP line, printer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ipp_message.h"

namespace fixture_printer {

struct AttributeFile {
    std::vector<ippbridge::ipp::AttributeGroup> groups;
    std::string error;  // "line N: why", when the text could not be read
    bool ok() const { return error.empty(); }
};

AttributeFile ParseAttributes(std::string_view text);
AttributeFile ReadAttributeFile(const std::string& path);

// Adds `more`'s attributes to the first group of the same kind in `into`;
// one of a name `into` already holds replaces it.
void MergeAttributes(std::vector<ippbridge::ipp::AttributeGroup>& into,
                     std::vector<ippbridge::ipp::AttributeGroup> more);

// Replaces `placeholder` with `text` in every string value (collection
// members included): "@PORT@" in a URI once the port is known.
void ReplaceInValues(std::vector<ippbridge::ipp::AttributeGroup>& groups, std::string_view placeholder,
                     std::string_view text);

}  // namespace fixture_printer
