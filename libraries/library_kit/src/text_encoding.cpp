#include "library_kit/text_encoding.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>

namespace corvane::kit {
namespace {

enum class SingleByte { Cp1252, Latin1 };

// Windows-1252 bytes 0x80-0x9F and the code points they stand for (0: none).
constexpr std::array<uint16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr uint32_t kReplacement = 0xFFFD;

std::optional<SingleByte> SingleByteEncoding(std::string_view encoding) {
    std::string name;
    for (char c : encoding) {
        if (c != '-' && c != '_') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (name == "cp1252" || name == "windows1252") return SingleByte::Cp1252;
    if (name == "iso88591" || name == "latin1") return SingleByte::Latin1;
    return std::nullopt;
}

// The code point of the UTF-8 sequence at `at`, moving past it; nullopt (and
// one byte on) for a byte that starts no well-formed sequence.
std::optional<uint32_t> NextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    uint32_t point = lead;
    uint32_t smallest = 0;
    if (lead < 0x80) {
        ++at;
        return point;
    } else if ((lead & 0xE0) == 0xC0) {
        point = lead & 0x1F, length = 2, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        point = lead & 0x0F, length = 3, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        point = lead & 0x07, length = 4, smallest = 0x10000;
    } else {
        ++at;
        return std::nullopt;
    }
    if (at + length > text.size()) {
        ++at;
        return std::nullopt;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return std::nullopt;
        }
        point = (point << 6) | (next & 0x3F);
    }
    const bool wellFormed = point >= smallest && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
    at += wellFormed ? length : 1;
    return wellFormed ? std::optional<uint32_t>(point) : std::nullopt;
}

char ByteFor(uint32_t point, SingleByte encoding) {
    if (point < 0x80 || (point >= 0xA0 && point <= 0xFF)) return static_cast<char>(point);
    if (encoding == SingleByte::Latin1) return point <= 0xFF ? static_cast<char>(point) : '?';
    for (std::size_t k = 0; k < kCp1252High.size(); ++k) {
        if (kCp1252High[k] != 0 && kCp1252High[k] == point) return static_cast<char>(0x80 + k);
    }
    return '?';
}

uint32_t CodePointOf(unsigned char byte, SingleByte encoding) {
    if (encoding == SingleByte::Latin1 || byte < 0x80 || byte >= 0xA0) return byte;
    const uint16_t point = kCp1252High[byte - 0x80];
    return point != 0 ? point : kReplacement;
}

void AppendUtf8(std::string& out, uint32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace

std::string InEncoding(std::string_view utf8, std::string_view encoding) {
    const auto target = SingleByteEncoding(encoding);
    if (!target) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const auto point = NextCodePoint(utf8, at);
        out += point ? ByteFor(*point, *target) : '?';
    }
    return out;
}

std::string FromEncoding(std::string_view text, std::string_view encoding) {
    const auto source = SingleByteEncoding(encoding);
    if (!source) return std::string(text);
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c), *source));
    return out;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (!NextCodePoint(text, at)) return false;
    }
    return true;
}

}  // namespace corvane::kit
