// Color defaults: every key with its display text, selected option and
// options, and changing a key's selection.
#include <array>

#include "base/text_encoding.h"
#include "common/printer_status.h"
#include "common/query_failure.h"

namespace vezavodi::tools {
namespace {

// The library reports the end of the keys and of a key's options as these
// color-defaults failures.
constexpr int32_t kEndOfKeys = static_cast<int32_t>(0xA0000002);     // COLOR_DEFAULT_INVALID_KEY
constexpr int32_t kEndOfOptions = static_cast<int32_t>(0xA0000003);  // COLOR_DEFAULT_INVALID_VALUE

using TextBuffer = std::array<char, VEZAVODI_TEXT_SIZE>;

std::string Text(const TextBuffer& buffer) {
    std::size_t length = 0;
    while (length < buffer.size() && buffer[length] != '\0') ++length;
    return std::string(buffer.data(), length);
}

// A display text as UTF-8; the library hands it out in the session's encoding.
std::string DisplayText(const TextBuffer& buffer, std::string_view encoding) {
    return corvane::base::FromEncoding(Text(buffer), encoding);
}

// The selected option of the current key, then its options one by one.
void ReadOptions(VEZAVODI_HANDLE* handle, std::string_view encoding, ColorKey& key) {
    TextBuffer option{}, display{};
    Check(Color_GetSelectedOption(handle, key.key.c_str(), option.data(), display.data()),
          "reading the selected option of " + key.key);
    key.selected = {Text(option), DisplayText(display, encoding)};
    while (key.options.size() < static_cast<std::size_t>(kMaxListed)) {
        option.fill('\0');
        display.fill('\0');
        const int32_t result = Color_GetNextOption(handle, option.data(), display.data());
        if (result == kEndOfOptions) return;
        Check(result, "reading the options of " + key.key);
        key.options.push_back({Text(option), DisplayText(display, encoding)});
    }
}

}  // namespace

std::vector<ColorKey> ReadColorKeys(VEZAVODI_HANDLE* handle, std::string_view encoding) {
    std::vector<ColorKey> keys;
    while (keys.size() < static_cast<std::size_t>(kMaxListed)) {
        TextBuffer key{}, display{};
        const int32_t current = Color_GetCurrentKey(handle, key.data(), display.data());
        if (current == kEndOfKeys) break;  // also a printer without color keys
        Check(current, "reading the current color key");
        ColorKey entry;
        entry.key = Text(key);
        entry.display = DisplayText(display, encoding);
        ReadOptions(handle, encoding, entry);
        keys.push_back(std::move(entry));
        const int32_t next = Color_SetNextKey(handle);
        if (next == kEndOfKeys) break;
        Check(next, "moving to the next color key");
    }
    return keys;
}

void SelectColorOption(VEZAVODI_HANDLE* handle, const std::string& key, const std::string& option) {
    Check(Color_SetKeyValue(handle, key.c_str(), option.c_str()), "selecting " + option + " for " + key);
}

}  // namespace vezavodi::tools
