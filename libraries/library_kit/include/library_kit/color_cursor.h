// The CLDF_* walk over color-default keys and their options, as every
// library of ours answers it. The end of the keys answers 2
// (COLOR_DEFAULT_INVALID_KEY), the end of a key's options 3
// (COLOR_DEFAULT_INVALID_VALUE). Keys are the library's own type, with a
// `name`, its `options` and the `selected` one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "corvane/comm_library.h"
#include "corvane/result_codes.h"
#include "library_kit/handed_out_memory.h"

namespace corvane::kit {

// Writes `name` into a CLDF_getCurrentKey buffer: at most
// kCorvaneKeyBufferSize bytes, terminator included.
inline void CopyKeyName(std::string_view name, char* buffer) {
    const std::size_t length = std::min(name.size(), std::size_t{kCorvaneKeyBufferSize - 1});
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
}

// Where a color session stands: its current key and the next option of it
// CLDF_getNextValue hands out.
struct ColorCursor {
    std::size_t key = 0;
    std::size_t nextOption = 0;
};

template <typename Key>
class ColorNavigator {
public:
    ColorNavigator(std::vector<Key>& keys, ColorCursor& cursor) : keys_(keys), cursor_(cursor) {}

    // The current key; null when there is none (no keys).
    Key* Current() const { return cursor_.key < keys_.size() ? &keys_[cursor_.key] : nullptr; }

    // CLDF_setCurrentKey: makes `key` current, its options read from the first.
    [[nodiscard]] int32_t SetCurrentKey(const char* key) {
        if (key == nullptr) return cldf::kNullKey;
        const auto found =
            std::find_if(keys_.begin(), keys_.end(), [&](const Key& known) { return known.name == key; });
        if (found == keys_.end()) return cldf::kInvalidKey;
        MoveTo(static_cast<std::size_t>(found - keys_.begin()));
        return kOk;
    }

    // CLDF_setNextKey.
    [[nodiscard]] int32_t SetNextKey() {
        if (cursor_.key + 1 >= keys_.size()) return cldf::kInvalidKey;
        MoveTo(cursor_.key + 1);
        return kOk;
    }

    // CLDF_getCurrentKey, into a buffer of kCorvaneKeyBufferSize bytes.
    [[nodiscard]] int32_t GetCurrentKey(char* buffer) const {
        if (buffer == nullptr) return cldf::kNullKey;
        const Key* current = Current();
        if (current == nullptr) return cldf::kInvalidKey;
        CopyKeyName(current->name, buffer);
        return kOk;
    }

    // CLDF_getNextValue: hands out the current key's next option.
    [[nodiscard]] int32_t GetNextValue(char** value) {
        if (value == nullptr) return cldf::kNullValue;
        const Key* current = Current();
        if (current == nullptr) return cldf::kInvalidKey;
        if (cursor_.nextOption >= current->options.size()) return cldf::kInvalidValue;
        const int32_t result = HandOut(current->options[cursor_.nextOption], value);
        if (result == kOk) ++cursor_.nextOption;
        return result;
    }

    // CLDF_setCurrentKey_getDefaultValue: makes `key` current and hands out
    // its selected option.
    [[nodiscard]] int32_t GetDefaultValue(const char* key, char** value) {
        if (value == nullptr) return cldf::kNullValue;
        if (const int32_t result = SetCurrentKey(key); result != kOk) return result;
        return HandOut(Current()->selected, value);
    }

    // CLDF_setCurrentKey_setDefaultValue: makes `key` current and selects
    // `value`, one of its options. `changed` (when given) tells whether the
    // selection differs from before.
    [[nodiscard]] int32_t SetDefaultValue(const char* key, const char* value, bool* changed = nullptr) {
        if (const int32_t result = SetCurrentKey(key); result != kOk) return result;
        if (value == nullptr) return cldf::kNullValue;
        Key& current = *Current();
        if (std::find(current.options.begin(), current.options.end(), value) == current.options.end()) {
            return cldf::kInvalidValue;
        }
        const bool differs = current.selected != value;
        if (differs) current.selected = value;
        if (changed != nullptr) *changed = differs;
        return kOk;
    }

private:
    void MoveTo(std::size_t key) {
        cursor_.key = key;
        cursor_.nextOption = 0;
    }

    [[nodiscard]] static int32_t HandOut(std::string_view text, char** value) {
        char* handed = HandedOut().String(text);
        if (handed == nullptr) return cldf::kOutOfMemory;
        *value = handed;
        return kOk;
    }

    std::vector<Key>& keys_;
    ColorCursor& cursor_;
};

}  // namespace corvane::kit
