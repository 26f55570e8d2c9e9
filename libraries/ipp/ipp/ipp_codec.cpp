#include "ipp/ipp_codec.h"

#include <cstddef>
#include <string>
#include <utility>

namespace ippbridge::ipp {

namespace {

constexpr int kMaxCollectionDepth = 16;
constexpr std::size_t kMaxShortLength = 0xFFFF;  // a 2-byte length field

// ---------------------------------------------------------------- encoding

void PutByte(std::string& out, uint8_t byte) {
    out.push_back(static_cast<char>(byte));
}

void PutShort(std::string& out, uint16_t value) {
    PutByte(out, static_cast<uint8_t>(value >> 8));
    PutByte(out, static_cast<uint8_t>(value & 0xFF));
}

void PutInt(std::string& out, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    PutByte(out, static_cast<uint8_t>(bits >> 24));
    PutByte(out, static_cast<uint8_t>((bits >> 16) & 0xFF));
    PutByte(out, static_cast<uint8_t>((bits >> 8) & 0xFF));
    PutByte(out, static_cast<uint8_t>(bits & 0xFF));
}

// A length-prefixed string; longer than a 2-byte length can say: cut.
void PutCounted(std::string& out, std::string_view text) {
    if (text.size() > kMaxShortLength) text = text.substr(0, kMaxShortLength);
    PutShort(out, static_cast<uint16_t>(text.size()));
    out.append(text.data(), text.size());
}

void PutAttribute(std::string& out, const Attribute& attribute, bool member);

// The value bytes of one value (without tag and name), and for a collection
// also the members and the endCollection that follow it.
void PutValue(std::string& out, const Value& value) {
    switch (value.tag) {
        case ValueTag::Integer:
        case ValueTag::Enum:
            PutShort(out, 4);
            PutInt(out, value.integer);
            return;
        case ValueTag::Boolean:
            PutShort(out, 1);
            PutByte(out, value.boolean ? 1 : 0);
            return;
        case ValueTag::DateTime: {
            const DateTime& d = value.dateTime;
            PutShort(out, 11);
            PutShort(out, d.year);
            PutByte(out, d.month);
            PutByte(out, d.day);
            PutByte(out, d.hour);
            PutByte(out, d.minutes);
            PutByte(out, d.seconds);
            PutByte(out, d.deciSeconds);
            PutByte(out, static_cast<uint8_t>(d.utcDirection));
            PutByte(out, d.utcHours);
            PutByte(out, d.utcMinutes);
            return;
        }
        case ValueTag::Resolution:
            PutShort(out, 9);
            PutInt(out, value.resolution.crossFeed);
            PutInt(out, value.resolution.feed);
            PutByte(out, static_cast<uint8_t>(value.resolution.units));
            return;
        case ValueTag::RangeOfInteger:
            PutShort(out, 8);
            PutInt(out, value.range.lower);
            PutInt(out, value.range.upper);
            return;
        case ValueTag::TextWithLanguage:
        case ValueTag::NameWithLanguage: {
            // Both parts must fit the value's own 2-byte length.
            std::string_view language = value.language;
            std::string_view text = value.text;
            if (language.size() > kMaxShortLength - 4) language = language.substr(0, kMaxShortLength - 4);
            if (text.size() > kMaxShortLength - 4 - language.size()) {
                text = text.substr(0, kMaxShortLength - 4 - language.size());
            }
            PutShort(out, static_cast<uint16_t>(4 + language.size() + text.size()));
            PutCounted(out, language);
            PutCounted(out, text);
            return;
        }
        case ValueTag::BeginCollection:
            PutShort(out, 0);
            for (const Attribute& member : value.members) PutAttribute(out, member, true);
            PutByte(out, static_cast<uint8_t>(ValueTag::EndCollection));
            PutShort(out, 0);
            PutShort(out, 0);
            return;
        default:  // strings, out-of-band and unknown tags: their bytes as they are
            PutCounted(out, value.text);
            return;
    }
}

// One attribute: its first value under its name, further values under an
// empty name. A collection member is introduced by a memberAttrName value
// and all its values go under an empty name. An attribute without values is
// written with one noValue value (the wire has no other way to say it).
void PutAttribute(std::string& out, const Attribute& attribute, bool member) {
    if (member) {
        PutByte(out, static_cast<uint8_t>(ValueTag::MemberAttrName));
        PutShort(out, 0);
        PutCounted(out, attribute.name);
    }
    static const Value kNoValue;
    const std::size_t count = attribute.values.empty() ? 1 : attribute.values.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Value& value = attribute.values.empty() ? kNoValue : attribute.values[i];
        PutByte(out, static_cast<uint8_t>(value.tag));
        PutCounted(out, (i == 0 && !member) ? std::string_view(attribute.name) : std::string_view());
        PutValue(out, value);
    }
}

// ---------------------------------------------------------------- decoding

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::size_t Offset() const { return offset_; }
    std::size_t Left() const { return bytes_.size() - offset_; }
    bool AtEnd() const { return offset_ >= bytes_.size(); }

    bool Byte(uint8_t& value) {
        if (Left() < 1) return false;
        value = static_cast<uint8_t>(bytes_[offset_++]);
        return true;
    }
    bool Short(uint16_t& value) {
        if (Left() < 2) return false;
        value = static_cast<uint16_t>((static_cast<uint8_t>(bytes_[offset_]) << 8) |
                                      static_cast<uint8_t>(bytes_[offset_ + 1]));
        offset_ += 2;
        return true;
    }
    bool Bytes(std::size_t count, std::string_view& value) {
        if (Left() < count) return false;
        value = bytes_.substr(offset_, count);
        offset_ += count;
        return true;
    }
    std::string_view Rest() {
        std::string_view rest = bytes_.substr(offset_);
        offset_ = bytes_.size();
        return rest;
    }

private:
    std::string_view bytes_;
    std::size_t offset_ = 0;
};

uint16_t ShortAt(std::string_view b, std::size_t at) {
    return static_cast<uint16_t>((static_cast<uint8_t>(b[at]) << 8) | static_cast<uint8_t>(b[at + 1]));
}

int32_t IntAt(std::string_view b, std::size_t at) {
    const uint32_t bits = (static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24) |
                          (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16) |
                          (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8) |
                          static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3]));
    return static_cast<int32_t>(bits);
}

// One value as it stands on the wire: tag, name, value bytes, and where it began.
struct RawValue {
    std::size_t offset = 0;
    uint8_t tag = 0;
    std::string_view name;
    std::string_view bytes;
};

class Decoder {
public:
    Decoder(std::string_view bytes, const DecodeLimits& limits) : reader_(bytes), limits_(limits) {}

    DecodeResult Run(Message& message) {
        if (reader_.Left() < 8) return Fail(0, "shorter than the 8-byte message header");
        uint8_t major = 0, minor = 0;
        uint16_t code = 0, idHigh = 0, idLow = 0;
        reader_.Byte(major);
        reader_.Byte(minor);
        reader_.Short(code);
        reader_.Short(idHigh);
        reader_.Short(idLow);
        message.versionMajor = major;
        message.versionMinor = minor;
        message.code = code;
        message.requestId = static_cast<int32_t>((static_cast<uint32_t>(idHigh) << 16) | idLow);

        AttributeGroup* group = nullptr;
        for (;;) {
            const std::size_t at = reader_.Offset();
            uint8_t tag = 0;
            if (!reader_.Byte(tag)) return Fail(at, "message ends without the end-of-attributes tag");
            if (tag == static_cast<uint8_t>(GroupTag::EndOfAttributes)) break;
            if (tag == 0x00) return Fail(at, "reserved delimiter tag 0x00");
            if (tag < 0x10) {  // a delimiter: a new group (also of a tag seen before)
                if (!Charge(at, sizeof(AttributeGroup))) return failure_;
                if (group != nullptr) Trim(*group);
                message.groups.push_back(AttributeGroup{static_cast<GroupTag>(tag), {}});
                group = &message.groups.back();
                continue;
            }
            RawValue raw;
            if (!ReadRest(at, tag, raw)) return failure_;
            if (group == nullptr) return Fail(at, "attribute before any group tag");
            if (tag == static_cast<uint8_t>(ValueTag::EndCollection) ||
                tag == static_cast<uint8_t>(ValueTag::MemberAttrName)) {
                return Fail(at, "collection tag outside a collection");
            }
            Value value;
            if (!MakeValue(raw, 0, value)) return failure_;
            if (raw.name.empty()) {
                if (group->attributes.empty()) return Fail(at, "additional value without an attribute");
                group->attributes.back().values.push_back(std::move(value));
            } else {
                if (!Charge(at, sizeof(Attribute) + raw.name.size())) return failure_;
                if (!group->attributes.empty()) group->attributes.back().values.shrink_to_fit();
                Attribute attribute;
                attribute.name = std::string(raw.name);
                attribute.values.push_back(std::move(value));
                group->attributes.push_back(std::move(attribute));
            }
        }
        if (group != nullptr) Trim(*group);
        const std::string_view data = reader_.Rest();
        if (!Charge(reader_.Offset() - data.size(), data.size(), 0)) return failure_;
        message.data = std::string(data);
        message.groups.shrink_to_fit();
        return DecodeResult{true, {}};
    }

private:
    DecodeResult Fail(std::size_t offset, const std::string& why) {
        failure_ = DecodeResult{false, "offset " + std::to_string(offset) + ": " + why};
        return failure_;
    }
    bool Failed(std::size_t offset, const std::string& why) {
        Fail(offset, why);
        return false;
    }

    // Counts what one more decoded object (`items` of them) takes; false past the limits.
    bool Charge(std::size_t at, std::size_t bytes, std::size_t items = 1) {
        items_ += items;
        bytes_ += bytes;
        if (items_ > limits_.items) {
            return Failed(at,
                          "decoded reply over " + std::to_string(limits_.items) + " attributes and values");
        }
        if (bytes_ > limits_.bytes) {
            return Failed(at, "decoded reply over " + std::to_string(limits_.bytes) + " bytes");
        }
        return true;
    }

    // A finished group keeps no spare capacity (vectors grow by doubling).
    static void Trim(AttributeGroup& group) {
        if (!group.attributes.empty()) group.attributes.back().values.shrink_to_fit();
        group.attributes.shrink_to_fit();
    }

    // Name and value of a value whose tag byte (at `at`) was read.
    bool ReadRest(std::size_t at, uint8_t tag, RawValue& raw) {
        raw.offset = at;
        raw.tag = tag;
        uint16_t length = 0;
        if (!reader_.Short(length)) return Failed(reader_.Offset(), "truncated name length");
        if (!reader_.Bytes(length, raw.name)) {
            return Failed(reader_.Offset(), "name of " + std::to_string(length) + " bytes runs past the end");
        }
        if (!reader_.Short(length)) return Failed(reader_.Offset(), "truncated value length");
        if (!reader_.Bytes(length, raw.bytes)) {
            return Failed(reader_.Offset(),
                          "value of " + std::to_string(length) + " bytes runs past the end");
        }
        return true;
    }

    bool WrongLength(const RawValue& raw, const char* type) {
        return Failed(raw.offset,
                      std::string(type) + " value of " + std::to_string(raw.bytes.size()) + " bytes");
    }

    // A value from its wire form; a begCollection reads its members too.
    bool MakeValue(const RawValue& raw, int depth, Value& value) {
        if (!Charge(raw.offset, sizeof(Value) + raw.bytes.size())) return false;
        value.tag = static_cast<ValueTag>(raw.tag);
        const std::string_view b = raw.bytes;
        switch (static_cast<ValueTag>(raw.tag)) {
            case ValueTag::Integer:
            case ValueTag::Enum:
                if (b.size() != 4) return WrongLength(raw, "integer/enum");
                value.integer = IntAt(b, 0);
                return true;
            case ValueTag::Boolean:
                if (b.size() != 1) return WrongLength(raw, "boolean");
                value.boolean = b[0] != 0;
                return true;
            case ValueTag::DateTime: {
                if (b.size() != 11) return WrongLength(raw, "dateTime");
                DateTime& d = value.dateTime;
                d.year = ShortAt(b, 0);
                d.month = static_cast<uint8_t>(b[2]);
                d.day = static_cast<uint8_t>(b[3]);
                d.hour = static_cast<uint8_t>(b[4]);
                d.minutes = static_cast<uint8_t>(b[5]);
                d.seconds = static_cast<uint8_t>(b[6]);
                d.deciSeconds = static_cast<uint8_t>(b[7]);
                d.utcDirection = b[8];
                d.utcHours = static_cast<uint8_t>(b[9]);
                d.utcMinutes = static_cast<uint8_t>(b[10]);
                return true;
            }
            case ValueTag::Resolution:
                if (b.size() != 9) return WrongLength(raw, "resolution");
                value.resolution.crossFeed = IntAt(b, 0);
                value.resolution.feed = IntAt(b, 4);
                value.resolution.units = static_cast<int8_t>(static_cast<uint8_t>(b[8]));
                return true;
            case ValueTag::RangeOfInteger:
                if (b.size() != 8) return WrongLength(raw, "rangeOfInteger");
                value.range.lower = IntAt(b, 0);
                value.range.upper = IntAt(b, 4);
                return true;
            case ValueTag::TextWithLanguage:
            case ValueTag::NameWithLanguage: {
                if (b.size() < 4) return WrongLength(raw, "xxxWithLanguage");
                const std::size_t languageLength = ShortAt(b, 0);
                if (2 + languageLength + 2 > b.size()) {
                    return Failed(raw.offset, "language of " + std::to_string(languageLength) +
                                                  " bytes runs past its value");
                }
                const std::size_t textLength = ShortAt(b, 2 + languageLength);
                if (4 + languageLength + textLength != b.size()) {
                    return Failed(raw.offset, "text of " + std::to_string(textLength) +
                                                  " bytes does not fill its value of " +
                                                  std::to_string(b.size()));
                }
                value.language = std::string(b.substr(2, languageLength));
                value.text = std::string(b.substr(4 + languageLength, textLength));
                return true;
            }
            case ValueTag::BeginCollection:
                // The begCollection's own value is meant to be empty; bytes there are ignored.
                return ReadMembers(raw.offset, depth + 1, value.members);
            case ValueTag::EndCollection:
            case ValueTag::MemberAttrName:
                return Failed(raw.offset, "collection tag where a value belongs");
            default:
                value.text = std::string(b);
                return true;
        }
    }

    // Members up to and including the endCollection.
    bool ReadMembers(std::size_t begin, int depth, std::vector<Attribute>& members) {
        if (depth > kMaxCollectionDepth) {
            return Failed(begin, "collections nested deeper than " + std::to_string(kMaxCollectionDepth));
        }
        for (;;) {
            const std::size_t at = reader_.Offset();
            uint8_t tag = 0;
            if (!reader_.Byte(tag))
                return Failed(at, "collection opened at offset " + std::to_string(begin) + " not closed");
            if (tag < 0x10) return Failed(at, "delimiter tag inside a collection");
            RawValue raw;
            if (!ReadRest(at, tag, raw)) return false;
            if (!raw.name.empty()) return Failed(at, "named attribute inside a collection");
            if (tag == static_cast<uint8_t>(ValueTag::EndCollection)) {
                if (!members.empty() && members.back().values.empty()) {
                    return Failed(at, "member attribute without a value");
                }
                if (!members.empty()) members.back().values.shrink_to_fit();
                members.shrink_to_fit();
                return true;
            }
            if (tag == static_cast<uint8_t>(ValueTag::MemberAttrName)) {
                if (!members.empty() && members.back().values.empty()) {
                    return Failed(at, "member attribute without a value");
                }
                if (raw.bytes.empty()) return Failed(at, "empty member name");
                if (!Charge(at, sizeof(Attribute) + raw.bytes.size())) return false;
                if (!members.empty()) members.back().values.shrink_to_fit();
                Attribute member;
                member.name = std::string(raw.bytes);
                members.push_back(std::move(member));
                continue;
            }
            if (members.empty()) return Failed(at, "collection value before any memberAttrName");
            Value value;
            if (!MakeValue(raw, depth, value)) return false;
            members.back().values.push_back(std::move(value));
        }
    }

    Reader reader_;
    DecodeLimits limits_;
    std::size_t items_ = 0;
    std::size_t bytes_ = 0;
    DecodeResult failure_;
};

// ---------------------------------------------------------------- comparing

bool Differs(std::string* difference, const std::string& where, const std::string& what) {
    if (difference) *difference = where + ": " + what;
    return false;
}

bool SameAttributes(const std::vector<Attribute>& a, const std::vector<Attribute>& b,
                    const std::string& where, std::string* difference);

bool SameValue(const Value& a, const Value& b, const std::string& where, std::string* difference) {
    if (a.tag != b.tag) {
        return Differs(difference, where,
                       "tag " + std::to_string(static_cast<int>(a.tag)) + " vs " +
                           std::to_string(static_cast<int>(b.tag)));
    }
    switch (a.tag) {
        case ValueTag::Integer:
        case ValueTag::Enum:
            if (a.integer != b.integer) {
                return Differs(difference, where,
                               std::to_string(a.integer) + " vs " + std::to_string(b.integer));
            }
            return true;
        case ValueTag::Boolean:
            if (a.boolean != b.boolean) return Differs(difference, where, "boolean differs");
            return true;
        case ValueTag::DateTime: {
            const DateTime& x = a.dateTime;
            const DateTime& y = b.dateTime;
            if (x.year != y.year || x.month != y.month || x.day != y.day || x.hour != y.hour ||
                x.minutes != y.minutes || x.seconds != y.seconds || x.deciSeconds != y.deciSeconds ||
                x.utcDirection != y.utcDirection || x.utcHours != y.utcHours ||
                x.utcMinutes != y.utcMinutes) {
                return Differs(difference, where, "dateTime differs");
            }
            return true;
        }
        case ValueTag::Resolution:
            if (a.resolution.crossFeed != b.resolution.crossFeed || a.resolution.feed != b.resolution.feed ||
                a.resolution.units != b.resolution.units) {
                return Differs(difference, where, "resolution differs");
            }
            return true;
        case ValueTag::RangeOfInteger:
            if (a.range.lower != b.range.lower || a.range.upper != b.range.upper) {
                return Differs(difference, where, "range differs");
            }
            return true;
        case ValueTag::TextWithLanguage:
        case ValueTag::NameWithLanguage:
            if (a.language != b.language)
                return Differs(difference, where, "language '" + a.language + "' vs '" + b.language + "'");
            if (a.text != b.text)
                return Differs(difference, where, "text '" + a.text + "' vs '" + b.text + "'");
            return true;
        case ValueTag::BeginCollection:
            return SameAttributes(a.members, b.members, where, difference);
        default:
            if (a.text != b.text)
                return Differs(difference, where, "text '" + a.text + "' vs '" + b.text + "'");
            return true;
    }
}

bool SameAttributes(const std::vector<Attribute>& a, const std::vector<Attribute>& b,
                    const std::string& where, std::string* difference) {
    if (a.size() != b.size()) {
        return Differs(difference, where,
                       std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " attributes");
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string here = where + "/" + a[i].name;
        if (a[i].name != b[i].name) return Differs(difference, here, "name vs '" + b[i].name + "'");
        if (a[i].values.size() != b[i].values.size()) {
            return Differs(
                difference, here,
                std::to_string(a[i].values.size()) + " vs " + std::to_string(b[i].values.size()) + " values");
        }
        for (std::size_t v = 0; v < a[i].values.size(); ++v) {
            if (!SameValue(a[i].values[v], b[i].values[v], here + "[" + std::to_string(v) + "]",
                           difference)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

std::string Encode(const Message& message) {
    std::string out;
    out.reserve(256 + message.data.size());
    PutByte(out, message.versionMajor);
    PutByte(out, message.versionMinor);
    PutShort(out, message.code);
    PutInt(out, message.requestId);
    for (const AttributeGroup& group : message.groups) {
        PutByte(out, static_cast<uint8_t>(group.tag));
        for (const Attribute& attribute : group.attributes) PutAttribute(out, attribute, false);
    }
    PutByte(out, static_cast<uint8_t>(GroupTag::EndOfAttributes));
    out += message.data;
    return out;
}

DecodeResult Decode(std::string_view bytes, Message& message, const DecodeLimits& limits) {
    Decoder decoder(bytes, limits);
    Message decoded;
    const DecodeResult result = decoder.Run(decoded);
    message = result.ok ? std::move(decoded) : Message();
    return result;
}

bool SameMessage(const Message& a, const Message& b, std::string* difference) {
    if (a.versionMajor != b.versionMajor || a.versionMinor != b.versionMinor) {
        return Differs(difference, "header", "version differs");
    }
    if (a.code != b.code) return Differs(difference, "header", "code differs");
    if (a.requestId != b.requestId) return Differs(difference, "header", "request id differs");
    if (a.groups.size() != b.groups.size()) {
        return Differs(
            difference, "message",
            std::to_string(a.groups.size()) + " vs " + std::to_string(b.groups.size()) + " groups");
    }
    for (std::size_t g = 0; g < a.groups.size(); ++g) {
        const std::string where = "group " + std::to_string(g);
        if (a.groups[g].tag != b.groups[g].tag) return Differs(difference, where, "group tag differs");
        if (!SameAttributes(a.groups[g].attributes, b.groups[g].attributes, where, difference)) return false;
    }
    if (a.data != b.data) return Differs(difference, "data", "document data differs");
    return true;
}

}  // namespace ippbridge::ipp
