// The attribute keys VEZAVODI asks through ATTR_getAttributeValues. Indexed
// keys are formats with one "%d" for the tray or colorant number, counted
// from 1; IndexedKey fills one in.
#pragma once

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

}  // namespace corvane::keys
