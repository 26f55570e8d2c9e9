// Trays, colorants, printer features and e-mail notification.
#include <algorithm>
#include <array>

#include "common/printer_status.h"
#include "common/query_failure.h"

namespace vezavodi::tools {
namespace {

using CountQuery = int32_t(VEZAVODI_CALL*)(VEZAVODI_HANDLE*, int32_t*);
using FeatureQuery = int32_t(VEZAVODI_CALL*)(VEZAVODI_HANDLE*, char*, int32_t);

// Every query shares one signature, which lets ReadFeatures call them all in a single loop.
struct FeatureRow {
    const char* label;
    const char* name;
    FeatureQuery query;
};

// The row order is the order of the resulting feature list. Keep the array size equal to the
// number of rows: a larger size would add empty rows whose null `query` ReadFeatures would call.
const std::array<FeatureRow, 9> kFeatureRows = {{
    {"Sorter", "sorter", Attribute_GetSorter},
    {"Duplex unit", "duplex", Attribute_GetDuplex},
    {"Lower tray", "lowerTray", Attribute_GetLowerTray},
    {"Fax", "fax", Attribute_GetFax},
    {"Finisher", "finisher", Attribute_GetFinisher},
    {"Face-down unit", "faceDownUnit", Attribute_GetFaceDownUnit},
    {"Finisher type", "finisherType", Attribute_GetFinisherType},
    {"Finisher option", "finisherOption", Attribute_GetFinisherOption},
    {"MFP option", "mfpOption", Attribute_GetMFPOption},
}};

// The count, limited to what the tool lists.
int32_t ReadCount(VEZAVODI_HANDLE* handle, CountQuery query, const char* what) {
    int32_t count = 0;
    Check(query(handle, &count), std::string("reading the number of ") + what);
    // A reported 300 becomes 256, and a negative count becomes 0, which gives the callers an empty
    // list.
    return std::clamp(count, int32_t{0}, kMaxListed);
}

// Text of a buffer the library filled (terminated within its size).
template <std::size_t N>
std::string Text(const std::array<char, N>& buffer) {
    // Without a terminator, find returns the end, so the text is at most N characters and nothing
    // beyond the buffer is read.
    return std::string(buffer.data(), std::find(buffer.begin(), buffer.end(), '\0'));
}

}  // namespace

std::vector<Tray> ReadTrays(VEZAVODI_HANDLE* handle) {
    std::vector<Tray> trays;
    const int32_t count = ReadCount(handle, Attribute_GetNumTrays, "trays");
    // The library's indexes start at 1, so a count of 3 reads trays 1, 2 and 3.
    for (int32_t index = 1; index <= count; ++index) {
        // Declared inside the loop so that they are zeroed for each tray; a field left unwritten
        // comes out empty instead of repeating the previous tray's text.
        std::array<char, VEZAVODI_NAME_SIZE> name{}, mediaType{}, mediaName{};
        std::array<char, VEZAVODI_PAGE_SIZE_SIZE> pageSize{};
        Tray tray;
        tray.index = index;
        // The media type buffer goes before the media name; both have the same type, so the
        // compiler would not notice a swap. A failure throws and discards the trays already read.
        Check(Attribute_GetIndexedTrays(handle, &index, name.data(), &tray.currentLevel, &tray.maxCapacity,
                                        pageSize.data(), mediaType.data(), mediaName.data()),
              "reading tray " + std::to_string(index));
        tray.name = Text(name);
        tray.mediaName = Text(mediaName);
        tray.mediaType = Text(mediaType);
        tray.pageSize = Text(pageSize);
        trays.push_back(std::move(tray));
    }
    return trays;
}

std::vector<Colorant> ReadColorants(VEZAVODI_HANDLE* handle) {
    std::vector<Colorant> colorants;
    const int32_t count = ReadCount(handle, Attribute_GetNumColors, "colorants");
    for (int32_t index = 1; index <= count; ++index) {
        std::array<char, VEZAVODI_NAME_SIZE> name{};
        Colorant colorant;
        colorant.index = index;
        Check(Attribute_GetIndexedColors(handle, &index, name.data(), &colorant.level, &colorant.maxCapacity),
              "reading colorant " + std::to_string(index));
        colorant.name = Text(name);
        colorants.push_back(std::move(colorant));
    }
    return colorants;
}

Features ReadFeatures(VEZAVODI_HANDLE* handle) {
    Features features;
    for (const auto& row : kFeatureRows) {
        std::array<char, VEZAVODI_FEATURE_SIZE> value{};
        // The result is not passed to Check, because a missing key is an ordinary answer here: the
        // feature stays in the list without a value. Any other failure ends the whole read.
        const int32_t result = row.query(handle, value.data(), 0);
        Feature feature{row.label, row.name, std::nullopt};
        if (result == QUERY_RESULT_OK) {
            feature.value = Text(value);
        } else if (result != QUERY_RESULT_KEY_NOT_FOUND) {
            throw QueryFailure(std::string("reading the feature \"") + row.label + "\"", result);
        }
        features.features.push_back(std::move(feature));
    }
    int32_t enabled = 0;
    Check(Misc_GetEMail_Notification(handle, &enabled), "reading the e-mail notification");
    // Only 1 counts as switched on; any other value reads as off.
    features.emailNotification = enabled == 1;
    return features;
}

}  // namespace vezavodi::tools
