/*
 * Turns a small text language into IPP attribute groups, and merges or edits such groups
 * afterwards. Tokens cuts the text into words, quoted strings and punctuation; Parser pulls them
 * one at a time and descends from groups to attributes to values, and back to attributes for the
 * members of a collection. A mistake anywhere is thrown as a ParseError with its line number and
 * caught in ParseAttributes, which returns the message and no groups. MergeAttributes and
 * ReplaceInValues work in place on groups that are already parsed.
 */
#include "attribute_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace fixture_printer {
namespace {

using ippbridge::ipp::Attribute;
using ippbridge::ipp::AttributeGroup;
using ippbridge::ipp::GroupTag;
using ippbridge::ipp::Value;
using ippbridge::ipp::ValueTag;

// Nested collections deeper than this are refused (the codec decodes 16).
constexpr int kMostCollectionDepth = 16;

struct TagName {
    std::string_view name;
    ValueTag tag;
};

// The tag words of the text format, matched exactly and with regard to case. Two spellings lead to
// NoValue; a tag that is not listed here is an error in Parser::Tag.
constexpr TagName kValueTags[] = {
    {"integer", ValueTag::Integer},
    {"enum", ValueTag::Enum},
    {"boolean", ValueTag::Boolean},
    {"keyword", ValueTag::Keyword},
    {"text", ValueTag::TextWithoutLanguage},
    {"name", ValueTag::NameWithoutLanguage},
    {"uri", ValueTag::Uri},
    {"uriScheme", ValueTag::UriScheme},
    {"charset", ValueTag::Charset},
    {"naturalLanguage", ValueTag::NaturalLanguage},
    {"mimeMediaType", ValueTag::MimeMediaType},
    {"octetString", ValueTag::OctetString},
    {"memberAttrName", ValueTag::MemberAttrName},
    {"resolution", ValueTag::Resolution},
    {"rangeOfInteger", ValueTag::RangeOfInteger},
    {"dateTime", ValueTag::DateTime},
    {"collection", ValueTag::BeginCollection},
    {"noValue", ValueTag::NoValue},
    {"no-value", ValueTag::NoValue},
    {"unknown", ValueTag::Unknown},
    {"unsupported", ValueTag::Unsupported},
};

struct GroupName {
    std::string_view name;
    GroupTag tag;
};

// The short group names; Parser::Group cuts the suffix "-attributes-tag" before it looks here.
constexpr GroupName kGroupTags[] = {
    {"operation", GroupTag::Operation},       {"job", GroupTag::Job},
    {"printer", GroupTag::Printer},           {"unsupported", GroupTag::Unsupported},
    {"subscription", GroupTag::Subscription}, {"event-notification", GroupTag::EventNotification},
};

// Carries a message from Tokens::Fail up through the recursive parser to ParseAttributes, so the
// levels between need no error returns.
class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Token {
    std::string text;
    bool quoted = false;
    // Quoted text never counts as punctuation or as a keyword: "{" in quotes is a value, a bare {
    // opens a collection.
    bool Is(std::string_view punctuation) const { return !quoted && text == punctuation; }
};

// Splits the text into words, quoted strings and the punctuation { } , ;
// remembers the line of each token for the error messages.
class Tokens {
public:
    // Keeps a view and no copy, so the text must outlive this object.
    explicit Tokens(std::string_view text) : text_(text) {}

    // Gives nothing at the end of the text. A word ends at a blank or at punctuation, so a,b is
    // three tokens, while a # or a quote inside a word belongs to it: a#b is one word.
    std::optional<Token> Next() {
        SkipBlanks();
        if (at_ >= text_.size()) return std::nullopt;
        // lineAt_ follows the reading position and line_ stays where the token began, so an error
        // in a quoted value of several lines names its first line.
        line_ = lineAt_;
        const char c = text_[at_];
        if (c == '{' || c == '}' || c == ',') {
            ++at_;
            return Token{std::string(1, c), false};
        }
        if (c == '"') return Quoted();
        Token word;
        while (at_ < text_.size() && !IsBlank(text_[at_]) && text_[at_] != '{' && text_[at_] != '}' &&
               text_[at_] != ',') {
            word.text += text_[at_++];
        }
        return word;
    }

    // Reads a token and then puts back all three position fields. line_ is among them so that a
    // later error still names the last token really taken.
    std::optional<Token> Peek() {
        const std::size_t at = at_, lineAt = lineAt_, line = line_;
        std::optional<Token> token = Next();
        at_ = at;
        lineAt_ = lineAt;
        line_ = line;
        return token;
    }

    // At the end of the text Next leaves line_ alone, so the error names the line of the last
    // token.
    Token Expect(std::string_view what) {
        std::optional<Token> token = Next();
        if (!token) Fail("expected " + std::string(what) + ", found the end of the file");
        return *token;
    }

    [[noreturn]] void Fail(const std::string& why) const {
        throw ParseError("line " + std::to_string(line_) + ": " + why);
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    void SkipBlanks() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '\n') ++lineAt_;
            if (IsBlank(c)) {
                ++at_;
            } else if (c == '#') {
                while (at_ < text_.size() && text_[at_] != '\n') ++at_;
            } else {
                return;
            }
        }
    }

    // A backslash takes the next character as it is, so a\"b in quotes becomes a"b, and \n is just
    // the letter n. Line breaks are allowed and counted. Two quotes with nothing between give an
    // empty value, which is still a token.
    Token Quoted() {
        Token token{{}, true};
        ++at_;
        while (at_ < text_.size() && text_[at_] != '"') {
            if (text_[at_] == '\\' && at_ + 1 < text_.size()) ++at_;
            if (text_[at_] == '\n') ++lineAt_;
            token.text += text_[at_++];
        }
        if (at_ >= text_.size()) Fail("a quoted value is not closed");
        ++at_;
        return token;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t lineAt_ = 1;
    std::size_t line_ = 1;
};

// The whole text has to be one decimal number that fits 32 bits. A minus sign is accepted; a plus
// sign, a blank, an empty text, trailing characters as in 12x and an overflow all give nothing.
std::optional<int32_t> Number(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

class Parser {
public:
    explicit Parser(std::string_view text) : tokens_(text) {}

    std::vector<AttributeGroup> Groups() {
        std::vector<AttributeGroup> groups;
        // Attributes before the first GROUP belong to the printer.
        GroupTag current = GroupTag::Printer;
        while (std::optional<Token> word = tokens_.Next()) {
            if (word->Is("GROUP")) {
                current = Group(tokens_.Expect("a group name").text);
            } else if (word->Is("ATTR")) {
                // A group is created by its first attribute, so a GROUP without attributes leaves
                // no trace, and naming the current group again goes on filling it. Printer, job,
                // printer, with attributes in each, makes three groups in that order.
                if (groups.empty() || groups.back().tag != current) groups.push_back({current, {}});
                groups.back().attributes.push_back(AttributeAfterKeyword(0));
            } else {
                tokens_.Fail("expected GROUP or ATTR, found \"" + word->text + "\"");
            }
        }
        return groups;
    }

private:
    GroupTag Group(std::string_view name) {
        constexpr std::string_view kSuffix = "-attributes-tag";
        // The suffix is cut only if a name remains in front of it, so printer-attributes-tag and
        // printer mean the same.
        if (name.size() > kSuffix.size() && name.substr(name.size() - kSuffix.size()) == kSuffix)
            name.remove_suffix(kSuffix.size());
        for (const GroupName& group : kGroupTags) {
            if (group.name == name) return group.tag;
        }
        tokens_.Fail("unknown group \"" + std::string(name) + "\"");
    }

    ValueTag Tag(std::string_view name) {
        for (const TagName& tag : kValueTags) {
            if (tag.name == name) return tag.tag;
        }
        tokens_.Fail("unknown value tag \"" + std::string(name) + "\"");
    }

    static bool OutOfBand(ValueTag tag) {
        return tag == ValueTag::NoValue || tag == ValueTag::Unknown || tag == ValueTag::Unsupported;
    }

    // "tag name values" after ATTR or MEMBER.
    Attribute AttributeAfterKeyword(int depth) {
        const ValueTag tag = Tag(tokens_.Expect("a value tag").text);
        Attribute attribute{tokens_.Expect("an attribute name").text, {}};
        // These tags stand in place of a value, so nothing is read after the name; the next token
        // is left to the caller as a keyword.
        if (OutOfBand(tag)) {
            Value outOfBand;
            outOfBand.tag = tag;
            attribute.values.push_back(outOfBand);
            return attribute;
        }
        // At least one value is required, and the values after commas all share the one tag.
        do {
            attribute.values.push_back(OneValue(tag, depth));
        } while (SkipComma());
        return attribute;
    }

    // Looks before it takes: any other token, such as the next ATTR or a closing brace, must stay
    // for the caller.
    bool SkipComma() {
        const std::optional<Token> next = tokens_.Peek();
        if (!next || !next->Is(",")) return false;
        tokens_.Next();
        return true;
    }

    // The depth is the number of collections around this value, 0 directly under ATTR, and goes up
    // by one on entering a collection.
    Value OneValue(ValueTag tag, int depth) {
        if (tag == ValueTag::BeginCollection) return Collection(depth + 1);
        const Token token = tokens_.Expect("a value");
        if (!token.quoted && (token.Is("{") || token.Is("}") || token.Is(",")))
            tokens_.Fail("expected a value, found \"" + token.text + "\"");
        switch (tag) {
            case ValueTag::Integer:
            case ValueTag::Enum: {
                const std::optional<int32_t> number = Number(token.text);
                if (!number) tokens_.Fail("\"" + token.text + "\" is not a 32-bit number");
                return tag == ValueTag::Enum ? Value::Enum(*number) : Value::Integer(*number);
            }
            case ValueTag::Boolean:
                if (token.text != "true" && token.text != "false")
                    tokens_.Fail("a boolean is true or false, not \"" + token.text + "\"");
                return Value::Boolean(token.text == "true");
            case ValueTag::Resolution:
                return ResolutionValue(token.text);
            case ValueTag::RangeOfInteger:
                return RangeValue(token.text);
            case ValueTag::DateTime:
                return DateTimeValue(token.text);
            // The remaining tags hold plain text, which is passed on as written, quoted or not.
            default:
                return Value::String(tag, token.text);
        }
    }

    // Calls itself through AttributeAfterKeyword and OneValue for nested collections. The
    // outermost has depth 1, so the 17th level is refused before it is read, which also bounds the
    // recursion. Empty braces give a collection without members.
    Value Collection(int depth) {
        if (depth > kMostCollectionDepth) tokens_.Fail("collections nested too deeply");
        if (!tokens_.Expect("{").Is("{")) tokens_.Fail("a collection value starts with {");
        std::vector<Attribute> members;
        for (;;) {
            const Token word = tokens_.Expect("MEMBER or }");
            if (word.Is("}")) break;
            if (!word.Is("MEMBER")) tokens_.Fail("expected MEMBER or }, found \"" + word.text + "\"");
            members.push_back(AttributeAfterKeyword(depth));
        }
        return Value::Collection(std::move(members));
    }

    // Reads 600x1200dpi as 600 across the feed and 1200 along it; a single number, as in 600dpi,
    // counts for both directions. The units 3 and 4 are IPP's codes for dots per inch and per
    // centimetre.
    Value ResolutionValue(std::string_view text) {
        Value value;
        value.tag = ValueTag::Resolution;
        std::string_view numbers = text;
        if (numbers.size() > 3 && numbers.substr(numbers.size() - 3) == "dpi") {
            value.resolution.units = 3;
        } else if (numbers.size() > 4 && numbers.substr(numbers.size() - 4) == "dpcm") {
            value.resolution.units = 4;
        } else {
            tokens_.Fail("a resolution ends in dpi or dpcm: \"" + std::string(text) + "\"");
        }
        // This is the length of the suffix, which merely happens to equal the unit code: three
        // letters in dpi, four in dpcm.
        numbers.remove_suffix(value.resolution.units == 3 ? 3 : 4);
        const std::size_t x = numbers.find('x');
        // Without an x the position is npos, and substr then takes the whole text.
        const std::optional<int32_t> crossFeed = Number(numbers.substr(0, x));
        const std::optional<int32_t> feed =
            x == std::string_view::npos ? crossFeed : Number(numbers.substr(x + 1));
        if (!crossFeed || !feed) tokens_.Fail("\"" + std::string(text) + "\" is not a resolution");
        value.resolution.crossFeed = *crossFeed;
        value.resolution.feed = *feed;
        return value;
    }

    Value RangeValue(std::string_view text) {
        // The search starts at the second character, so a leading minus is the sign of the lower
        // bound: -5-10 splits at index 2 into -5 and 10, and 1--1 at index 1 into 1 and -1.
        const std::size_t dash = text.find('-', 1);
        const std::optional<int32_t> lower = Number(text.substr(0, dash));
        const std::optional<int32_t> upper =
            dash == std::string_view::npos ? std::nullopt : Number(text.substr(dash + 1));
        if (!lower || !upper) tokens_.Fail("\"" + std::string(text) + "\" is not a range (LOWER-UPPER)");
        Value value;
        value.tag = ValueTag::RangeOfInteger;
        value.range = {*lower, *upper};
        return value;
    }

    // YYYYMMDDTHHMMSSZ, in UTC.
    Value DateTimeValue(std::string_view text) {
        auto field = [&](std::size_t at, std::size_t size) {
            const std::optional<int32_t> number = Number(text.substr(at, size));
            if (!number) tokens_.Fail("\"" + std::string(text) + "\" is not a date (YYYYMMDDTHHMMSSZ)");
            return *number;
        };
        // Checked before a field is cut out, since the fixed positions exist only in a text of 16
        // characters; the length test comes first so that the indexing after it stays in range. In
        // 20240131T120000Z the year is 2024, the month 1, the day 31 and the hour 12.
        if (text.size() != 16 || text[8] != 'T' || text[15] != 'Z')
            tokens_.Fail("\"" + std::string(text) + "\" is not a date (YYYYMMDDTHHMMSSZ)");
        Value value;
        value.tag = ValueTag::DateTime;
        value.dateTime.year = static_cast<uint16_t>(field(0, 4));
        value.dateTime.month = static_cast<uint8_t>(field(4, 2));
        value.dateTime.day = static_cast<uint8_t>(field(6, 2));
        value.dateTime.hour = static_cast<uint8_t>(field(9, 2));
        value.dateTime.minutes = static_cast<uint8_t>(field(11, 2));
        value.dateTime.seconds = static_cast<uint8_t>(field(13, 2));
        return value;
    }

    Tokens tokens_;
};

// The search goes on behind the inserted text, so a text that contains the placeholder is not
// replaced again: PORT by PORT1 gives PORT1 and ends. The placeholder must not be empty, as that
// would match at every position. Members of collections are treated the same way; names stay
// unchanged.
void ReplaceInAttribute(Attribute& attribute, std::string_view placeholder, std::string_view text) {
    for (Value& value : attribute.values) {
        for (std::size_t at = value.text.find(placeholder); at != std::string::npos;
             at = value.text.find(placeholder, at + text.size())) {
            value.text.replace(at, placeholder.size(), text);
        }
        for (Attribute& member : value.members) ReplaceInAttribute(member, placeholder, text);
    }
}

}  // namespace

// An attribute that is already there is replaced whole, with all its values, and keeps its place;
// a new one goes to the end. Merging b and c into a and b gives a, the new b, and c.
void MergeAttributes(std::vector<AttributeGroup>& into, std::vector<AttributeGroup> more) {
    for (AttributeGroup& group : more) {
        auto same = std::find_if(into.begin(), into.end(),
                                 [&](const AttributeGroup& each) { return each.tag == group.tag; });
        // Subscription groups are never joined, because a message can hold several of them, one
        // for each subscription. Other groups go into the first one with their tag.
        if (same == into.end() || group.tag == GroupTag::Subscription) {
            // The push may move the vector's storage and leave `same` invalid, so the loop goes
            // straight on to the next group.
            into.push_back(std::move(group));
            continue;
        }
        for (Attribute& attribute : group.attributes) {
            auto kept = std::find_if(same->attributes.begin(), same->attributes.end(),
                                     [&](const Attribute& each) { return each.name == attribute.name; });
            if (kept != same->attributes.end()) {
                *kept = std::move(attribute);
            } else {
                same->attributes.push_back(std::move(attribute));
            }
        }
    }
}

void ReplaceInValues(std::vector<AttributeGroup>& groups, std::string_view placeholder,
                     std::string_view text) {
    for (AttributeGroup& group : groups) {
        for (Attribute& attribute : group.attributes) ReplaceInAttribute(attribute, placeholder, text);
    }
}

// All or nothing: one mistake discards the groups read before it. An empty text, or one of
// comments alone, is no mistake and gives no groups.
AttributeFile ParseAttributes(std::string_view text) {
    AttributeFile file;
    try {
        file.groups = Parser(text).Groups();
    } catch (const ParseError& error) {
        file.groups.clear();
        file.error = error.what();
    }
    return file;
}

AttributeFile ReadAttributeFile(const std::string& path) {
    // Binary mode hands over the bytes unchanged; the tokenizer treats a carriage return as a
    // blank, so both kinds of line end work.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{}, "cannot read " + path};
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string lives until the call returns, which is long enough: the parser views
    // it, and the tokens it makes own their text.
    AttributeFile file = ParseAttributes(text.str());
    // The message then reads as path, line and reason.
    if (!file.ok()) file.error = path + ": " + file.error;
    return file;
}

}  // namespace fixture_printer
