// Bounded copies of NUL-terminated 8-bit text.
#pragma once

#include <cstddef>
#include <cstring>

namespace vezavodi {

// How a text longer than its buffer is cut: after any byte, or, for UTF-8
// text, before the first character that does not fit whole.
enum class TextCut { AnyByte, Utf8Character };

// The bytes a UTF-8 sequence starting with `lead` takes; 0 for a byte that
// starts none.
constexpr std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

// `length`, the bytes of `text` that fit, shortened to the start of the UTF-8
// sequence that would be split there. Bytes that are no well-formed sequence
// are cut at `length` as they are.
inline std::size_t Utf8CutLength(const char* text, std::size_t length) {
    const auto byte = [text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    std::size_t start = length;
    while (start > 0 && length - start < 3 && (byte(start) & 0xC0) == 0x80) --start;
    const std::size_t sequence = Utf8SequenceLength(byte(start));
    return start < length && sequence > 1 && start + sequence > length ? start : length;
}

// Copies at most size - 1 bytes of `source` and terminates `destination`;
// `cut` says where a longer text ends. Returns false, writing nothing, when
// there is no room at all. A null source copies as the empty text.
inline bool CopyBounded(char* destination, std::size_t size, const char* source,
                        TextCut cut = TextCut::AnyByte) {
    if (destination == nullptr || size == 0) return false;
    std::size_t length = source ? strnlen(source, size) : 0;
    if (length == size) {
        length = size - 1;
        if (cut == TextCut::Utf8Character) length = Utf8CutLength(source, length);
    }
    if (length != 0) std::memcpy(destination, source, length);
    destination[length] = '\0';
    return true;
}

template <std::size_t N>
bool CopyBounded(char (&destination)[N], const char* source) {
    return CopyBounded(destination, N, source);
}

}  // namespace vezavodi
