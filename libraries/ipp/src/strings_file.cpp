/*
 * Reads a printer's strings file into a map and finds display texts in it, with a built-in English
 * table as a separate source. The parser moves one position, `at`, through the text; its helpers
 * advance it past what they consume, and the first thing that does not fit ends the parse.
 * LookUpText searches the map ParseStrings returns. The URI check only compares text: it resolves
 * no names and fetches nothing.
 */
#include "src/strings_file.h"

#include <array>
#include <cctype>

#include "base/ascii_case.h"
#include "src/color_keys.h"

namespace ippbridge {
namespace {

using corvane::base::EqualsIgnoringCase;
using corvane::base::StartsWithIgnoringCase;

// Together these bound the size of the map whatever the length of the input. The text limit
// applies to keys as well as values.
constexpr std::size_t kMaxEntries = 65536;
constexpr std::size_t kMaxText = 4095;

void SkipBlanksAndComments(std::string_view text, std::size_t& at) {
    while (at < text.size()) {
        // isspace is undefined for negative values, which bytes above 127 may have as plain char.
        if (std::isspace(static_cast<unsigned char>(text[at]))) {
            ++at;
        } else if (text.compare(at, 2, "//") == 0) {
            const std::size_t end = text.find('\n', at);
            at = end == std::string_view::npos ? text.size() : end + 1;
        } else if (text.compare(at, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", at + 2);
            at = end == std::string_view::npos ? text.size() : end + 2;
        } else {
            return;
        }
    }
}

// On success `at` is just past the closing quote. On failure `at` and `out` may be left halfway,
// so the caller has to stop.
bool ReadQuoted(std::string_view text, std::size_t& at, std::string& out) {
    if (at >= text.size() || text[at] != '"') return false;
    ++at;
    out.clear();
    while (at < text.size() && text[at] != '"') {
        char c = text[at++];
        // Taking the escaped character here keeps \" from ending the text. A backslash before a
        // character other than n, t or r yields that character itself.
        if (c == '\\' && at < text.size()) {
            const char escaped = text[at++];
            c = escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped == 'r' ? '\r' : escaped;
        }
        // Characters past the limit are dropped but still consumed, so parsing goes on correctly
        // after the closing quote.
        if (out.size() < kMaxText) out += c;
    }
    if (at >= text.size()) return false;
    ++at;  // closing quote
    return true;
}

}  // namespace

std::map<std::string, std::string> ParseStrings(std::string_view text) {
    std::map<std::string, std::string> entries;
    std::size_t at = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) at = 3;  // byte-order mark
    std::string key, value;
    // The limit counts distinct keys, as a repeated key does not grow the map.
    while (entries.size() < kMaxEntries) {
        SkipBlanksAndComments(text, at);
        if (at >= text.size() || !ReadQuoted(text, at, key)) break;
        SkipBlanksAndComments(text, at);
        if (at >= text.size() || text[at] != '=') break;
        ++at;
        SkipBlanksAndComments(text, at);
        if (!ReadQuoted(text, at, value)) break;
        SkipBlanksAndComments(text, at);
        // The semicolon is optional, so an entry without one is still kept.
        if (at < text.size() && text[at] == ';') ++at;
        // Stored only once key and value are both complete; a later entry with the same key
        // replaces the earlier one.
        entries[key] = value;
    }
    return entries;
}

namespace {

// The host an authority ("host", "host:port", "[v6]:port") names; empty when
// it is malformed or carries user information.
std::string_view HostOfAuthority(std::string_view authority) {
    // In "printer@other" the host is "other", so a name before the "@" must not be mistaken for
    // it.
    if (authority.find('@') != std::string_view::npos) return {};
    std::string_view host;
    std::string_view rest;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return {};
        // The brackets are dropped: "[::1]:631" gives host "::1" and rest ":631", so the printer's
        // host must come without brackets to match.
        host = authority.substr(1, close - 1);
        rest = authority.substr(close + 1);
    } else {
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) rest = authority.substr(colon);
    }
    // A port needs at least one digit, so "host:" is refused. An IPv6 address without brackets
    // fails here too, as its later colons are not digits.
    const bool portOk = rest.empty() || (rest.size() >= 2 && rest.front() == ':' &&
                                         rest.find_first_not_of("0123456789", 1) == std::string_view::npos);
    return portOk ? host : std::string_view();
}

}  // namespace

bool IsPrintersOwnStringsUri(std::string_view uri, std::string_view printerHost) {
    if (!uri.empty() && uri.front() == '/') return true;  // a path on the printer's own server
    const std::size_t schemeEnd = uri.find("://");
    if (schemeEnd == std::string_view::npos) return false;
    const std::string_view scheme = uri.substr(0, schemeEnd);
    constexpr std::string_view kSchemes[] = {"http", "https", "ipp", "ipps"};
    bool known = false;
    for (const std::string_view name : kSchemes) known = known || EqualsIgnoringCase(scheme, name);
    if (!known) return false;
    std::string_view authority = uri.substr(schemeEnd + 3);
    // Cut before the host is read, so an "@" or ":" in the path or query plays no part.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    const std::string_view host = HostOfAuthority(authority);
    // The empty test comes first because a malformed authority yields an empty host, which would
    // equal an empty printerHost.
    return !host.empty() && EqualsIgnoringCase(host, printerHost);
}

bool IsEnglishLocale(std::string_view locale) {
    if (!StartsWithIgnoringCase(locale, "en")) return false;
    // The size test guards locale[2]. The separator keeps out longer codes that merely begin with
    // "en", such as "enm".
    return locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.';
}

std::optional<std::string> BuiltInEnglish(std::string_view key) {
    struct Text {
        const char* key;
        const char* text;
    };
    // The size must match the rows: a spare element would hold a null key, which the comparison
    // below cannot take. Keys carry no attribute name, so "auto" reads "Automatic" for whichever
    // attribute it belongs to.
    static constexpr std::array<Text, 26> kTexts = {{
        {"print-color-mode", "Color mode"},
        {"print-quality", "Print quality"},
        {"print-rendering-intent", "Rendering intent"},
        {"print-content-optimize", "Optimize for"},
        {"auto", "Automatic"},
        {"auto-monochrome", "Automatic monochrome"},
        {"bi-level", "Bi-level"},
        {"color", "Color"},
        {"highlight", "Highlight"},
        {"monochrome", "Monochrome"},
        {"process-bi-level", "Process bi-level"},
        {"process-monochrome", "Process monochrome"},
        {"draft", "Draft"},
        {"normal", "Normal"},
        {"high", "High"},
        {"absolute", "Absolute colorimetric"},
        {"perceptual", "Perceptual"},
        {"relative", "Relative colorimetric"},
        {"relative-bpc", "Relative colorimetric with black point compensation"},
        {"saturation", "Saturation"},
        {"graphics", "Graphics"},
        {"photo", "Photo"},
        {"text", "Text"},
        {"text-and-graphics", "Text and graphics"},
        {"none", "None"},
        {"plain", "Plain"},
    }};
    for (const Text& entry : kTexts) {
        if (key == entry.key) return std::string(entry.text);
    }
    return std::nullopt;
}

std::optional<std::string> LookUpText(const std::map<std::string, std::string>& strings,
                                      std::string_view key) {
    const std::string wanted(key);
    // An entry for the bare key wins over those with an attribute prefix.
    if (const auto found = strings.find(wanted); found != strings.end()) return found->second;
    // The first attribute in table order with an entry wins, so a keyword shared by several gets
    // the text of the earliest one.
    for (const ColorAttribute& attribute : kColorAttributes) {
        const std::string prefix = std::string(attribute.name) + ".";
        if (const auto found = strings.find(prefix + wanted); found != strings.end()) return found->second;
        // Tried after the keyword, so "print-quality.high" is preferred to "print-quality.5" when
        // a file has both.
        if (const auto wire = WireValueOf(attribute, key)) {
            if (const auto found = strings.find(prefix + *wire); found != strings.end()) return found->second;
        }
    }
    return std::nullopt;
}

}  // namespace ippbridge
