// The arguments of one export call as a caller would hold them: output
// buffers and int32 outputs filled with a pattern, so that any write shows,
// and at most one argument position given as null.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "vezavodi.h"

namespace vezavodi::test {

// Which handle the export is given.
enum class HandleState { Valid, NullAddress, NullContext };

class CallerStorage {
public:
    static constexpr unsigned char kPattern = 0xA5;
    static constexpr std::size_t kBufferSize = 512;  // larger than any documented output
    static constexpr int kSlots = 8;                 // argument positions after the handle address
    static constexpr int kNoNull = -1;

    explicit CallerStorage(VEZAVODI_HANDLE* valid, HandleState state = HandleState::Valid,
                           int nulled = kNoNull)
        : nulled_(nulled) {
        handle_ = state == HandleState::Valid ? valid : state == HandleState::NullContext ? &none_ : nullptr;
        for (auto& buffer : buffers_) buffer.fill(static_cast<char>(kPattern));
        std::memset(numbers_.data(), kPattern, sizeof numbers_);
    }
    CallerStorage(const CallerStorage&) = delete;
    CallerStorage& operator=(const CallerStorage&) = delete;

    VEZAVODI_HANDLE* handle() const { return handle_; }
    // The output buffer and the int32 output at argument `position`.
    char* text(int position) { return Null(position) ? nullptr : buffers_[position].data(); }
    int32_t* number(int position) { return Null(position) ? nullptr : &numbers_[position]; }
    // An input text or index at argument `position`.
    const char* in(int position, const char* value) const { return Null(position) ? nullptr : value; }
    const int32_t* index(int position, const int32_t& value) const { return Null(position) ? nullptr : &value; }

    // True when nothing was written at or after byte `offset` of the buffer.
    bool UntouchedFrom(int position, std::size_t offset) const {
        for (std::size_t i = offset; i < kBufferSize; ++i) {
            if (static_cast<unsigned char>(buffers_[position][i]) != kPattern) return false;
        }
        return true;
    }
    bool TextUntouched(int position) const { return UntouchedFrom(position, 0); }
    bool NumberUntouched(int position) const { return numbers_[position] == Pattern32(); }
    bool SlotUntouched(int position) const { return TextUntouched(position) && NumberUntouched(position); }

    // The text written at `position`: up to its terminator, or the whole
    // buffer when there is none.
    std::string TextAt(int position) const {
        const auto& buffer = buffers_[position];
        return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
    }
    int32_t NumberAt(int position) const { return numbers_[position]; }

private:
    static int32_t Pattern32() {
        int32_t value;
        std::memset(&value, kPattern, sizeof value);
        return value;
    }
    bool Null(int position) const { return position == nulled_; }

    int nulled_;
    VEZAVODI_HANDLE none_ = nullptr;
    VEZAVODI_HANDLE* handle_;
    std::array<std::array<char, kBufferSize>, kSlots> buffers_;
    std::array<int32_t, kSlots> numbers_;
};

}  // namespace vezavodi::test
