#include "platform/profile_format.h"

#include <algorithm>
#include <cstring>

#include "base/ascii_case.h"

namespace vezavodi::platform {
namespace {

using corvane::base::EqualsIgnoringCase;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view StripEnclosingQuotes(std::string_view value) {
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Splits off the next line; `text` keeps the rest.
std::string_view NextLine(std::string_view& text) {
    // Two memchr scans instead of find_first_of: profile files run to
    // thousands of lines and every lookup reads the file afresh.
    const std::size_t newline = text.find('\n');
    const std::size_t searched = newline == std::string_view::npos ? text.size() : newline;
    const void* carriage = std::memchr(text.data(), '\r', searched);
    const std::size_t end = carriage != nullptr
                                ? static_cast<std::size_t>(static_cast<const char*>(carriage) - text.data())
                                : newline;
    std::string_view line = text.substr(0, end);
    if (end == std::string_view::npos) {
        text = {};
    } else {
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    return line;
}

// The name of a "[name]" header line, or nothing.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

}  // namespace

std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key) {
    section = Trim(section);
    key = Trim(key);
    bool inSection = false;
    bool sectionSeen = false;
    while (!text.empty()) {
        const std::string_view line = NextLine(text);
        if (const auto name = SectionName(line)) {
            if (sectionSeen) return std::nullopt;  // only the first matching section counts
            inSection = EqualsIgnoringCase(*name, section);
            sectionSeen = inSection;
            continue;
        }
        if (!inSection) continue;
        // The first '=' splits, so "a=b=c" gives the value "b=c".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        if (EqualsIgnoringCase(Trim(line.substr(0, equals)), key)) {
            // Trimming comes before the quotes are stripped, so blanks inside them survive.
            return StripEnclosingQuotes(Trim(line.substr(equals + 1)));
        }
    }
    return std::nullopt;
}

void CopyProfileValue(std::string_view value, char* out, std::size_t size) {
    if (out == nullptr || size == 0) return;
    // With size 4, "abcdef" becomes "abc" and the terminator.
    const std::size_t length = std::min(value.size(), size - 1);
    std::memcpy(out, value.data(), length);
    out[length] = '\0';
}

}  // namespace vezavodi::platform
