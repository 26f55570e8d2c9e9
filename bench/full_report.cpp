/*
 * Reads a whole status report through the VEZAVODI exports within one attribute session. Trays and
 * colorants share ReadListed, which asks for a count and then for each item; the features come
 * from a table of functions with one signature. The values themselves are dropped, and only totals
 * and the first failing result reach the caller.
 */
#include "full_report.h"

#include <algorithm>
#include <array>

namespace vezavodi::bench {
namespace {

using FeatureQuery = int32_t(VEZAVODI_CALL*)(VEZAVODI_HANDLE*, char*, int32_t);

// The feature queries of the report, in the tool's order.
constexpr std::array<FeatureQuery, 9> kFeatureQueries = {
    Attribute_GetSorter,       Attribute_GetDuplex,         Attribute_GetLowerTray,
    Attribute_GetFax,          Attribute_GetFinisher,       Attribute_GetFaceDownUnit,
    Attribute_GetFinisherType, Attribute_GetFinisherOption, Attribute_GetMFPOption,
};

// As many as the tool lists at most.
constexpr int32_t kMaxListed = 256;

using CountQuery = int32_t(VEZAVODI_CALL*)(VEZAVODI_HANDLE*, int32_t*);

// Reads the count, then items 1..count (at most kMaxListed) with `readItem`;
// `listed` is how many were read.
template <typename ReadItem>
int32_t ReadListed(VEZAVODI_HANDLE& handle, CountQuery countQuery, int32_t& listed, ReadItem readItem) {
    int32_t count = 0;
    if (const int32_t result = countQuery(&handle, &count); result != QUERY_RESULT_OK) return result;
    // Clamping turns a negative count into 0 and 300 into 256. The total is set before the items
    // are read, so after a failing item it holds the planned number.
    listed = std::clamp(count, int32_t{0}, kMaxListed);
    // Item numbers start at 1, so a count of 3 reads items 1, 2 and 3.
    for (int32_t index = 1; index <= listed; ++index) {
        if (const int32_t result = readItem(index); result != QUERY_RESULT_OK) return result;
    }
    return QUERY_RESULT_OK;
}

int32_t ReadTrays(VEZAVODI_HANDLE& handle, ReportTotals& totals) {
    return ReadListed(handle, Attribute_GetNumTrays, totals.trays, [&handle](int32_t index) {
        // The index is the lambda's own copy, so the export can take its address without reaching
        // the loop counter in ReadListed.
        char name[VEZAVODI_NAME_SIZE] = {}, mediaType[VEZAVODI_NAME_SIZE] = {},
             mediaName[VEZAVODI_NAME_SIZE] = {};
        char pageSize[VEZAVODI_PAGE_SIZE_SIZE] = {};
        int32_t level = 0, capacity = 0;
        return Attribute_GetIndexedTrays(&handle, &index, name, &level, &capacity, pageSize, mediaType,
                                         mediaName);
    });
}

int32_t ReadColorants(VEZAVODI_HANDLE& handle, ReportTotals& totals) {
    return ReadListed(handle, Attribute_GetNumColors, totals.colorants, [&handle](int32_t index) {
        char name[VEZAVODI_NAME_SIZE] = {};
        int32_t level = 0, capacity = 0;
        return Attribute_GetIndexedColors(&handle, &index, name, &level, &capacity);
    });
}

int32_t ReadFeatures(VEZAVODI_HANDLE& handle, ReportTotals& totals) {
    // Callers reuse the same totals for many reports, so this must restart at 0 or it would add up
    // across them.
    totals.featuresAnswered = 0;
    for (const FeatureQuery query : kFeatureQueries) {
        char value[VEZAVODI_FEATURE_SIZE] = {};
        const int32_t result = query(&handle, value, 0);
        // A feature the printer lacks is no failure: with two of the nine keys not found, the loop
        // ends with 7. Other codes end the report.
        if (result == QUERY_RESULT_OK)
            ++totals.featuresAnswered;
        else if (result != QUERY_RESULT_KEY_NOT_FOUND)
            return result;
    }
    return Misc_GetEMail_Notification(&handle, &totals.emailEnabled);
}

}  // namespace

int32_t ReadFullReport(VEZAVODI_HANDLE& handle, ReportTotals& totals) {
    if (const int32_t result = Attribute_OpenSession(&handle, nullptr, nullptr); result != QUERY_RESULT_OK) {
        return result;
    }
    int32_t result = ReadTrays(handle, totals);
    if (result == QUERY_RESULT_OK) result = ReadColorants(handle, totals);
    if (result == QUERY_RESULT_OK) result = ReadFeatures(handle, totals);
    // The session is closed even after a failed read, and that earlier failure is the one
    // returned. The close result counts only when all reads succeeded.
    const int32_t closed = Attribute_CloseSession(&handle);
    return result != QUERY_RESULT_OK ? result : closed;
}

}  // namespace vezavodi::bench
