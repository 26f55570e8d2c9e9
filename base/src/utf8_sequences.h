// UTF-8 sequences one code point at a time, for the text conversions of this
// folder: one reading of well-formed UTF-8 for every converter.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::base::detail {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point of the UTF-8 sequence at `at`, moving past it; nullopt (and
// one byte on) for a byte that starts no well-formed sequence: a stray
// continuation byte, a cut or overlong sequence, a surrogate, a code point
// above U+10FFFF.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at);

// `point` (a scalar value: no surrogate, at most U+10FFFF) appended as UTF-8.
void AppendUtf8(std::string& out, char32_t point);

}  // namespace corvane::base::detail
