// The IPP bridge against replies of up to 1 MiB made from a short description:
// blocks of up to 2^18 values of one attribute, each value varied by its
// position (repeating after a chosen period), so that answers that grow faster
// than the reply (time or memory) show as time-outs and out-of-memory findings
// under the run's limits. The reply then goes through the whole bridge as in
// attribute_interpretation_fuzzer (support/bridge_replay.h).
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bridge_replay.h"
#include "ipp/ipp_codec.h"
#include "src/attribute_map.h"
#include "src/color_keys.h"

namespace {

namespace ipp = ippbridge::ipp;
using ipp::Attribute;
using ipp::Value;
using ipp::ValueTag;

// AddBlock charges each value against this budget, so a few input bytes can ask for far more
// values than end up in the reply.
constexpr std::size_t kReplyBudget = 1u << 20;  // bytes of the encoded reply
// The strings file has this cap of its own; its lines do not count against the reply budget.
constexpr std::size_t kMaxStringsLines = 100000;

// The attribute names the bridge reads, by which blocks are mostly named.
const std::vector<std::string>& KnownNames() {
    // Built on the first call and kept for the whole process, so later inputs reuse it and the
    // returned reference stays valid. It is never empty, which the `size() - 1` in ReadBlock
    // relies on.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = ippbridge::SessionAttributes();
        for (const auto& attribute : ippbridge::kColorAttributes) {
            all.push_back(std::string(attribute.name) + "-default");
            all.push_back(std::string(attribute.name) + "-supported");
        }
        for (const char* name :
             {"printer-name", "operations-supported", "printer-strings-languages-supported",
              "printer-config-change-date-time", "printer-uri-supported", "notify-recipient-uri"}) {
            all.emplace_back(name);
        }
        return all;
    }();
    return names;
}

// ConsumeEnum needs values that run from 0 without gaps and a kMaxValue equal to the last one. A
// new kind therefore also has to move kMaxValue if it goes at the end, and needs a case in
// ValueOf.
enum class Kind : uint8_t {
    Integer,
    Enum,
    Keyword,
    Text,
    Uri,
    TrayText,
    MediaCollection,
    PresetCollection,
    Nested,
    Resolution,
    Range,
    DateTime,
    Boolean,
    NoValue,
    kMaxValue = NoValue
};

// Position i of a block gets the value for i % period: count 5 with period 2 gives positions 0, 1,
// 0, 1, 0. The period must stay at least 1, as it is a divisor.
struct Block {
    ipp::GroupTag group = ipp::GroupTag::Printer;
    bool newGroup = false;
    std::string name;
    Kind kind = Kind::Integer;
    uint32_t count = 1;
    uint32_t period = 1;
    int32_t seed = 0;
    std::string text;
};

// (Built by moves: initializer lists would copy every nested member.)
Attribute Member(const std::string& name, Value value) {
    Attribute member{name, {}};
    member.values.push_back(std::move(value));
    return member;
}

// Empties the caller's vector. The non-const reference matters: with a const one, the template
// below would be the better match for its own `list` and would try to append the vector as a
// member.
Value Collection(std::vector<Attribute>& members) {
    return Value::Collection(std::move(members));
}

template <typename... Members>
Value Collection(Members&&... members) {
    std::vector<Attribute> list;
    (list.push_back(std::forward<Members>(members)), ...);
    return Collection(list);
}

Value Text(ValueTag tag, const std::string& text, uint32_t n) {
    return Value::String(tag, text + std::to_string(n));
}

// The value at position `n` (already reduced by the period) of a block.
Value ValueOf(const Block& block, uint32_t n) {
    // Added as unsigned so that the sum wraps instead of overflowing: seed 2147483647 with n = 1
    // gives -2147483648 as the number, and negating that gives the same value again.
    const uint32_t bits = static_cast<uint32_t>(block.seed) + n;
    const auto number = static_cast<int32_t>(bits);
    const auto negated = static_cast<int32_t>(0u - bits);  // -number without overflow
    switch (block.kind) {
        case Kind::Integer:
            return Value::Integer(number);
        case Kind::Enum:
            return Value::Enum(number);
        case Kind::Keyword:
            return Text(ValueTag::Keyword, block.text, n);
        case Kind::Text:
            return Text(ValueTag::TextWithoutLanguage, block.text, n);
        case Kind::Uri:
            return Text(ValueTag::Uri, block.text, n);
        case Kind::TrayText:
            // With text "a", seed 5 and n = 2 this is "name=a2;level=7;maxcapacity=-7;", so level
            // and capacity normally have opposite signs.
            return Value::String(ValueTag::OctetString, "name=" + block.text + std::to_string(n) +
                                                            ";level=" + std::to_string(number) +
                                                            ";maxcapacity=" + std::to_string(negated) + ";");
        case Kind::MediaCollection:
            return Collection(
                Member("media-source", Text(ValueTag::Keyword, block.text, n)),
                Member("media-size", Collection(Member("x-dimension", Value::Integer(number)),
                                                Member("y-dimension", Value::Integer(negated)))),
                Member("media-type", Text(ValueTag::Keyword, "stationery", n % 3)));
        case Kind::PresetCollection:
            return Collection(
                Member("preset-name", Text(ValueTag::NameWithoutLanguage, block.text, n)),
                Member("print-quality", Value::Enum(number)),
                Member("media-col", Collection(Member("media-size-name", Text(ValueTag::Keyword, "a", n)))));
        case Kind::Nested: {
            Value inner = Value::Integer(number);
            // Depends on the seed alone, so all values of a block are equally deep, from 0 (a
            // plain integer) to 19. The cast keeps the remainder from going negative: seed -1
            // gives 15.
            const uint32_t depth = static_cast<uint32_t>(block.seed) % 20;  // past the decoder's 16 too
            for (uint32_t level = 0; level < depth; ++level)
                inner = Collection(Member(block.text.empty() ? "m" : block.text, std::move(inner)));
            return inner;
        }
        case Kind::Resolution: {
            Value value;
            value.tag = ValueTag::Resolution;
            // The unit runs from 0 to 4, so it takes in IPP's 3 (per inch) and 4 (per centimetre)
            // as well as undefined ones.
            value.resolution = {number, negated, static_cast<int8_t>(n % 5)};
            return value;
        }
        case Kind::Range: {
            Value value;
            value.tag = ValueTag::RangeOfInteger;
            // A positive number gives a reversed range, such as 5 to -5; a negative one gives an
            // ordered range.
            value.range = {number, negated};
            return value;
        }
        case Kind::DateTime: {
            Value value;
            value.tag = ValueTag::DateTime;
            // Fields are filled from raw bits without regard to the calendar: seed 2024 at n = 0
            // gives year 2024 with month and day 0. The UTC offset can likewise reach 19 hours and
            // 69 minutes.
            value.dateTime = {static_cast<uint16_t>(bits),
                              static_cast<uint8_t>(bits >> 16),
                              static_cast<uint8_t>(bits >> 24),
                              static_cast<uint8_t>(n),
                              static_cast<uint8_t>(n >> 8),
                              0,
                              0,
                              (bits & 1) ? '-' : '+',
                              static_cast<uint8_t>(n % 20),
                              static_cast<uint8_t>(n % 70)};
            return value;
        }
        case Kind::Boolean:
            return Value::Boolean((n & 1) != 0);
        case Kind::NoValue:
            break;
    }
    return Value{};
}

// The order of reads decides what a saved input means, so moving or adding one changes every
// existing corpus entry. Once the data runs out, the provider returns the lowest value of a range,
// false or an empty string.
Block ReadBlock(FuzzedDataProvider& input) {
    Block block;
    // Printer is listed twice to be picked more often, two times in five.
    block.group =
        input.PickValueInArray({ipp::GroupTag::Printer, ipp::GroupTag::Printer, ipp::GroupTag::Operation,
                                ipp::GroupTag::Job, ipp::GroupTag::Subscription});
    block.newGroup = input.ConsumeBool();
    block.name = input.ConsumeBool()
                     ? KnownNames()[input.ConsumeIntegralInRange<std::size_t>(0, KnownNames().size() - 1)]
                     : input.ConsumeRandomLengthString(32);
    block.kind = input.ConsumeEnum<Kind>();
    block.count = input.ConsumeIntegralInRange<uint32_t>(1, 1u << 18);
    // Bounded by the count, which must therefore be read first; a period equal to the count means
    // no repeats.
    block.period = input.ConsumeIntegralInRange<uint32_t>(1, block.count);
    block.seed = input.ConsumeIntegral<int32_t>();
    block.text = input.ConsumeRandomLengthString(24);
    return block;
}

// Adds `block` to `reply` within what is left of the budget; false once it is spent.
bool AddBlock(ipp::Message& reply, const Block& block, std::size_t& budget) {
    // Consecutive blocks with the same tag share a group unless the block asks for a new one. The
    // group is opened before the cost is known, so a block that does not fit can leave it empty.
    if (reply.groups.empty() || block.newGroup || reply.groups.back().tag != block.group)
        reply.groups.push_back(ipp::AttributeGroup{block.group, {}});
    Attribute attribute{block.name, {ValueOf(block, 0)}};
    ipp::Message one;
    one.groups.push_back(ipp::AttributeGroup{block.group, {attribute}});
    // Priced by encoding a message with just the first value. An integer under a 12-character name
    // takes 31 bytes, so 23 are charged per value; a full budget then fits 45590 values, and a
    // block of 2^18 is cut to that.
    const std::size_t perValue = ipp::Encode(one).size() - 9 + 1;  // header and end tag apart, a little over
    const std::size_t fits = budget / perValue;
    if (fits == 0) return false;
    const uint32_t count = static_cast<uint32_t>(std::min<std::size_t>(block.count, fits));
    attribute.values.reserve(count);
    // Starts at 1 because the attribute was created with the value for position 0.
    for (uint32_t i = 1; i < count; ++i) attribute.values.push_back(ValueOf(block, i % block.period));
    // Cannot wrap below zero, as the count is at most budget / perValue.
    budget -= count * perValue;
    reply.groups.back().attributes.push_back(std::move(attribute));
    return true;
}

// Writes lines such as "k0" = "x"; where the running number makes every key different while the
// text stays the same. The text goes in unescaped, so a quote or line break in it can break up the
// line syntax.
std::string StringsFile(FuzzedDataProvider& input) {
    const auto lines = input.ConsumeIntegralInRange<std::size_t>(0, kMaxStringsLines);
    const std::string key = input.PickValueInArray({"print-color-mode.", "print-quality.", "k", ""});
    const std::string text = input.ConsumeRandomLengthString(16);
    std::string file;
    for (std::size_t i = 0; i < lines; ++i)
        file += "\"" + key + std::to_string(i) + "\" = \"" + text + "\";\n";
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    vezavodi::fuzz::BridgeReplay replay;
    replay.addressNamesPath = input.ConsumeBool();
    ipp::Message reply;
    reply.code = input.PickValueInArray<uint16_t>({0x0000, 0x0000, 0x0001, 0x0406, 0x0500});
    replay.strings = StringsFile(input);
    std::size_t budget = kReplyBudget;
    const auto blocks = input.ConsumeIntegralInRange<int>(0, 24);
    // Without the check for remaining bytes, used-up input would go on adding blocks made of
    // default values.
    for (int i = 0; i < blocks && input.remaining_bytes() > 0; ++i) {
        // The first block that does not fit ends the reply, even if a later one would be small
        // enough.
        if (!AddBlock(reply, ReadBlock(input), budget)) break;
    }
    replay.reply = ipp::Encode(reply);
    vezavodi::fuzz::RunBridgeReplay(replay);
    return 0;
}
