#include "src/utf8_sequences.h"

namespace corvane::base::detail {
namespace {

struct SequenceStart {
    char32_t bits;       // the lead byte's share of the code point
    std::size_t length;  // bytes in the sequence
    char32_t smallest;   // below it the sequence is overlong
};

std::optional<SequenceStart> StartOf(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return SequenceStart{lead & 0x1Fu, 2, 0x80};
    if ((lead & 0xF0) == 0xE0) return SequenceStart{lead & 0x0Fu, 3, 0x800};
    if ((lead & 0xF8) == 0xF0) return SequenceStart{lead & 0x07u, 4, 0x10000};
    return std::nullopt;
}

bool IsScalarValue(char32_t point) {
    return point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
}

}  // namespace

std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    const std::optional<SequenceStart> start = StartOf(lead);
    if (!start || start->length > text.size() - at) {
        ++at;
        return std::nullopt;
    }
    char32_t point = start->bits;
    for (std::size_t k = 1; k < start->length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return std::nullopt;
        }
        point = (point << 6) | (next & 0x3Fu);
    }
    const bool wellFormed = point >= start->smallest && IsScalarValue(point);
    at += wellFormed ? start->length : 1;
    return wellFormed ? std::optional<char32_t>(point) : std::nullopt;
}

void AppendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace corvane::base::detail
