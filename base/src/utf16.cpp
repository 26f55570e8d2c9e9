#include "base/utf16.h"

#include "src/utf8_sequences.h"

namespace corvane::base {
namespace {

constexpr char32_t kFirstSupplementary = 0x10000;

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

template <typename Utf16String>
void AppendUtf16(Utf16String& out, char32_t point) {
    using Unit = typename Utf16String::value_type;
    if (point < kFirstSupplementary) {
        out += static_cast<Unit>(point);
        return;
    }
    const char32_t offset = point - kFirstSupplementary;
    out += static_cast<Unit>(0xD800 + (offset >> 10));
    out += static_cast<Unit>(0xDC00 + (offset & 0x3FF));
}

template <typename Utf16String>
Utf16String Utf16From(std::string_view utf8) {
    Utf16String out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        AppendUtf16(out, detail::NextCodePoint(utf8, at).value_or(detail::kReplacementCharacter));
    }
    return out;
}

// The code point of the UTF-16 unit(s) at `at`, moving past them; a
// surrogate without its partner is U+FFFD.
template <typename Unit>
char32_t NextCodePoint(std::basic_string_view<Unit> utf16, std::size_t& at) {
    const auto unit = static_cast<char32_t>(utf16[at++]);
    if (IsLowSurrogate(unit)) return detail::kReplacementCharacter;
    if (!IsHighSurrogate(unit)) return unit;
    if (at == utf16.size() || !IsLowSurrogate(static_cast<char32_t>(utf16[at]))) {
        return detail::kReplacementCharacter;
    }
    const auto low = static_cast<char32_t>(utf16[at++]);
    return kFirstSupplementary + ((unit - 0xD800) << 10) + (low - 0xDC00);
}

template <typename Unit>
std::string Utf8From(std::basic_string_view<Unit> utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t at = 0; at < utf16.size();) detail::AppendUtf8(out, NextCodePoint(utf16, at));
    return out;
}

}  // namespace

std::u16string Utf16FromUtf8(std::string_view utf8) {
    return Utf16From<std::u16string>(utf8);
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
    return Utf8From(utf16);
}

#if defined(_WIN32)
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide strings are UTF-16");

std::wstring WideFromUtf8(std::string_view utf8) {
    return Utf16From<std::wstring>(utf8);
}

std::string Utf8FromWide(const wchar_t* terminated) {
    return terminated != nullptr ? Utf8From(std::wstring_view(terminated)) : std::string();
}
#endif

}  // namespace corvane::base
