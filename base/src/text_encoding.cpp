#include "base/text_encoding.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>

#include "src/utf8_sequences.h"

namespace corvane::base {
namespace {

enum class SingleByte { Cp1252, Latin1 };

// Windows-1252 bytes 0x80-0x9F and the code points they stand for (0: none).
constexpr std::array<uint16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<SingleByte> SingleByteEncoding(std::string_view encoding) {
    std::string name;
    for (char c : encoding) {
        if (c != '-' && c != '_') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (name == "cp1252" || name == "windows1252") return SingleByte::Cp1252;
    if (name == "iso88591" || name == "latin1") return SingleByte::Latin1;
    return std::nullopt;
}

char ByteFor(char32_t point, SingleByte encoding) {
    if (point < 0x80 || (point >= 0xA0 && point <= 0xFF)) return static_cast<char>(point);
    if (encoding == SingleByte::Latin1) return point <= 0xFF ? static_cast<char>(point) : '?';
    for (std::size_t k = 0; k < kCp1252High.size(); ++k) {
        if (kCp1252High[k] != 0 && kCp1252High[k] == point) return static_cast<char>(0x80 + k);
    }
    return '?';
}

char32_t CodePointOf(unsigned char byte, SingleByte encoding) {
    if (encoding == SingleByte::Latin1 || byte < 0x80 || byte >= 0xA0) return byte;
    const uint16_t point = kCp1252High[byte - 0x80];
    return point != 0 ? point : detail::kReplacementCharacter;
}

}  // namespace

std::string InEncoding(std::string_view utf8, std::string_view encoding) {
    const auto target = SingleByteEncoding(encoding);
    if (!target) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const auto point = detail::NextCodePoint(utf8, at);
        out += point ? ByteFor(*point, *target) : '?';
    }
    return out;
}

std::string FromEncoding(std::string_view text, std::string_view encoding) {
    const auto source = SingleByteEncoding(encoding);
    if (!source) return std::string(text);
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) detail::AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c), *source));
    return out;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (!detail::NextCodePoint(text, at)) return false;
    }
    return true;
}

}  // namespace corvane::base
