// The attribute keys VEZAVODI asks through ATTR_getAttributeValues. Indexed
// keys are formats with one "%d" for the tray or colorant number, counted
// from 1; IndexedKey fills one in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::keys {

// Counts
inline constexpr const char* kNumOfTrays = "vidInputNumOfTrays";
inline constexpr const char* kNumOfColorants = "vidMarkerColorantNumOfColorants";

// Printer features
inline constexpr const char* kSorter = "vidPrinterFeatureSorter";
inline constexpr const char* kDuplex = "vidPrinterFeatureDuplex";
inline constexpr const char* kLowerTray = "vidPrinterFeatureLowerTray";
inline constexpr const char* kFax = "vidPrinterFeatureFax";
inline constexpr const char* kFinisher = "vidPrinterFeatureFinisher";
inline constexpr const char* kFaceDownUnit = "vidPrinterFeatureFaceDownUnit";
inline constexpr const char* kFinisherType = "vidFinisherType";
inline constexpr const char* kFinisherOptions = "vidFinisherOptions";

// E-mail notification: "YES" when the printer can send and sends mail
inline constexpr const char* kMailCapable = "MAIL_capable";
inline constexpr const char* kMailEnable = "MAIL_enable";

// Trays
inline constexpr const char* kTrayName = "vidInput%dName";
inline constexpr const char* kTrayCurrentLevel = "vidInput%dCurrentLevel";
inline constexpr const char* kTrayMaxCapacity = "vidInput%dMaxCapacity";
inline constexpr const char* kMediaName = "vidMedia%dName";
inline constexpr const char* kOlderMediaName = "vidInput%dMediaName";  // asked when kMediaName is missing
inline constexpr const char* kTrayMediaType = "vidInput%dMediaType";

// Colorants and supplies
inline constexpr const char* kColorantValue = "vidMarkerColorant%dValue";
inline constexpr const char* kSupplyLevel = "vidMarkerSupply%dLevel";
inline constexpr const char* kSupplyMaxCapacity = "vidMarkerSupply%dMaxCapacity";

// The key of an indexed format for `index`.
inline std::string IndexedKey(std::string_view format, int index) {
    std::string key(format);
    const auto at = key.find("%d");
    if (at != std::string::npos) key.replace(at, 2, std::to_string(index));
    return key;
}

// Whether `key` is `format` with "%d" standing for a 1-based number without a
// leading zero (at most six digits); `index` receives the number (0 for a
// format without "%d").
inline bool MatchIndexedKey(std::string_view format, std::string_view key, int32_t& index) {
    const std::size_t mark = format.find("%d");
    if (mark == std::string_view::npos) {
        index = 0;
        return format == key;
    }
    const std::string_view prefix = format.substr(0, mark);
    const std::string_view suffix = format.substr(mark + 2);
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
