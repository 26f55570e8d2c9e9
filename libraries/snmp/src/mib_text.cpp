#include "src/mib_text.h"

#include <cctype>
#include <optional>

#include "base/text_encoding.h"

namespace snmpbridge {
namespace {

constexpr std::size_t kShortestHexText = 2;  // bytes: "4142" may be text, "41" is a number

bool IsAsciiSpace(char c) {
    return c == ' ';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view BeforeNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// Whether every byte is printable ASCII, or the text is UTF-8 without control
// characters, and it holds a letter (so that a number is never taken for hex).
bool LooksLikeText(std::string_view text) {
    bool letter = false;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\r' && c != '\n' && c != '\t') return false;
        if (byte == 0x7F) return false;
        if (std::isalpha(byte) || byte >= 0x80) letter = true;
    }
    return letter && corvane::base::IsUtf8(text);
}

// The text a string of hex digit pairs stands for, when it is one.
std::optional<std::string> FromHexDigits(std::string_view text) {
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    std::string bytes;
    for (std::size_t at = 0; at < text.size();) {
        if (IsAsciiSpace(text[at])) {
            ++at;
            continue;
        }
        if (at + 1 >= text.size()) return std::nullopt;
        const int high = HexDigit(text[at]), low = HexDigit(text[at + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
        at += 2;
    }
    const std::string_view decoded = BeforeNul(bytes);
    if (decoded.size() < kShortestHexText || !LooksLikeText(decoded)) return std::nullopt;
    return std::string(decoded);
}

// Control characters as spaces, runs of spaces as one, none at the ends.
std::string OneLine(std::string_view text) {
    std::string line;
    bool space = false;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == ' ') {
            space = !line.empty();
            continue;
        }
        if (space) line += ' ';
        space = false;
        line += c;
    }
    return line;
}

bool IsHexTextByte(char c) {
    return HexDigit(c) >= 0 || c == ' ' || c == 'x' || c == 'X';
}

// Whether `text` is already clean: printable ASCII, single spaces between
// words only, and a byte no hex text holds.
bool IsPlainLine(std::string_view text) {
    if (text.empty() || text.front() == ' ' || text.back() == ' ') return false;
    bool notHex = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte >= 0x7F || (byte == ' ' && text[i + 1] == ' ')) return false;
        notHex = notHex || !IsHexTextByte(text[i]);
    }
    return notHex;
}

}  // namespace

std::string CleanText(std::string_view octets) {
    const std::string_view text = BeforeNul(octets);
    if (IsPlainLine(text)) return std::string(text);
    const std::string decoded = FromHexDigits(text).value_or(std::string(text));
    const std::string line = OneLine(decoded);
    return corvane::base::IsUtf8(line) ? line : corvane::base::FromEncoding(line, "Cp1252");
}

std::vector<std::string> LowerCaseWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && std::isalnum(byte)) {
            word += static_cast<char>(std::tolower(byte));
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

}  // namespace snmpbridge
