// The attribute keys VEZAVODI asks through ATTR_getAttributeValues, one list
// (CORVANE_ATTRIBUTE_KEYS): each row names a key and gives its text. Indexed
// keys are formats with one "%d" for the tray or colorant number, counted
// from 1; IndexedKey fills one in. The named constants (keys::kNumOfTrays,
// ...), the enumeration keys::Key and the texts in list order are made from
// the list; each library of ours fills a mapping table with one row per key
// (library_kit/attribute_map.h), so a key added here is a key every library
// must answer before it compiles.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// clang-format off
#define CORVANE_ATTRIBUTE_KEYS(X) \
    /* Counts */ \
    X(NumOfTrays,         "vidInputNumOfTrays") \
    X(NumOfColorants,     "vidMarkerColorantNumOfColorants") \
    /* Printer features */ \
    X(Sorter,             "vidPrinterFeatureSorter") \
    X(Duplex,             "vidPrinterFeatureDuplex") \
    X(LowerTray,          "vidPrinterFeatureLowerTray") \
    X(Fax,                "vidPrinterFeatureFax") \
    X(Finisher,           "vidPrinterFeatureFinisher") \
    X(FaceDownUnit,       "vidPrinterFeatureFaceDownUnit") \
    X(FinisherType,       "vidFinisherType") \
    X(FinisherOptions,    "vidFinisherOptions") \
    /* E-mail notification: "YES" when the printer can send and sends mail */ \
    X(MailCapable,        "MAIL_capable") \
    X(MailEnable,         "MAIL_enable") \
    /* Trays */ \
    X(TrayName,           "vidInput%dName") \
    X(TrayCurrentLevel,   "vidInput%dCurrentLevel") \
    X(TrayMaxCapacity,    "vidInput%dMaxCapacity") \
    X(MediaName,          "vidMedia%dName") \
    X(OlderMediaName,     "vidInput%dMediaName") /* asked when MediaName is missing */ \
    X(TrayMediaType,      "vidInput%dMediaType") \
    /* Colorants and supplies */ \
    X(ColorantValue,      "vidMarkerColorant%dValue") \
    X(SupplyLevel,        "vidMarkerSupply%dLevel") \
    X(SupplyMaxCapacity,  "vidMarkerSupply%dMaxCapacity")
// clang-format on

namespace corvane::keys {

// One enumerator per key, in list order.
enum class Key : std::size_t {
#define CORVANE_ATTRIBUTE_KEY_ENUMERATOR(name, text) name,
    CORVANE_ATTRIBUTE_KEYS(CORVANE_ATTRIBUTE_KEY_ENUMERATOR)
#undef CORVANE_ATTRIBUTE_KEY_ENUMERATOR
};

// The key texts, in list order.
inline constexpr std::array kKeyTexts = {
#define CORVANE_ATTRIBUTE_KEY_TEXT(name, text) text,
    CORVANE_ATTRIBUTE_KEYS(CORVANE_ATTRIBUTE_KEY_TEXT)
#undef CORVANE_ATTRIBUTE_KEY_TEXT
};
inline constexpr std::size_t kKeyCount = kKeyTexts.size();

constexpr std::size_t PositionOf(Key key) {
    return static_cast<std::size_t>(key);
}
constexpr const char* TextOf(Key key) {
    return kKeyTexts[PositionOf(key)];
}

// Every key by name: kNumOfTrays, kTrayName, ...
#define CORVANE_ATTRIBUTE_KEY_CONSTANT(name, text) inline constexpr const char* k##name = TextOf(Key::name);
CORVANE_ATTRIBUTE_KEYS(CORVANE_ATTRIBUTE_KEY_CONSTANT)
#undef CORVANE_ATTRIBUTE_KEY_CONSTANT

// The key of an indexed format for `index`.
inline std::string IndexedKey(std::string_view format, int index) {
    std::string key(format);
    const auto at = key.find("%d");
    if (at != std::string::npos) key.replace(at, 2, std::to_string(index));
    return key;
}

// A key format split at its "%d" (a format without one is all prefix).
struct KeyFormat {
    std::string_view prefix;
    std::string_view suffix;
    bool indexed = false;
};

constexpr KeyFormat SplitKeyFormat(std::string_view format) {
    const std::size_t mark = format.find("%d");
    if (mark == std::string_view::npos) return {format, {}, false};
    return {format.substr(0, mark), format.substr(mark + 2), true};
}

// Every key's format split, in list order.
inline constexpr std::array<KeyFormat, kKeyCount> kKeyFormats = [] {
    std::array<KeyFormat, kKeyCount> formats{};
    for (std::size_t i = 0; i < kKeyCount; ++i) formats[i] = SplitKeyFormat(kKeyTexts[i]);
    return formats;
}();

// Whether `key` is `format` with "%d" standing for a 1-based number without a
// leading zero (at most six digits); `index` receives the number (0 for a
// format without "%d").
inline bool MatchIndexedKey(const KeyFormat& format, std::string_view key, int32_t& index) {
    if (!format.indexed) {
        index = 0;
        return format.prefix == key;
    }
    const std::string_view prefix = format.prefix;
    const std::string_view suffix = format.suffix;
    if (key.size() <= prefix.size() + suffix.size()) return false;
    if (key.substr(0, prefix.size()) != prefix || key.substr(key.size() - suffix.size()) != suffix)
        return false;
    const std::string_view digits = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
    if (digits.size() > 6 || digits.front() == '0') return false;
    int32_t number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    index = number;
    return true;
}

}  // namespace corvane::keys
