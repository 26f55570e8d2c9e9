// The count and printer-feature exports: one attribute each, read through the
// open attribute session.
#include <array>
#include <cstddef>
#include <string_view>

#include "attribute/attribute_query.h"
#include "attribute/decimal_value.h"
#include "core/query_context.h"
#include "core/result_mapping.h"
#include "core/text.h"
#include "corvane/attribute_keys.h"

namespace vezavodi {
namespace {

namespace keys = corvane::keys;

constexpr std::size_t kFeatureSize = VEZAVODI_FEATURE_SIZE;

// Each export and the attribute key it reads. The key is also the trace's key
// and the caption of every failure the export reports.
struct FeatureQuery {
    const char* exportName;
    const char* key;
};

constexpr std::array<FeatureQuery, 11> kFeatureQueries = {{
    {"Attribute_GetNumTrays", keys::kNumOfTrays},
    {"Attribute_GetNumColors", keys::kNumOfColorants},
    {"Attribute_GetSorter", keys::kSorter},
    {"Attribute_GetDuplex", keys::kDuplex},
    {"Attribute_GetLowerTray", keys::kLowerTray},
    {"Attribute_GetFax", keys::kFax},
    {"Attribute_GetFinisher", keys::kFinisher},
    {"Attribute_GetFaceDownUnit", keys::kFaceDownUnit},
    {"Attribute_GetFinisherType", keys::kFinisherType},
    {"Attribute_GetFinisherOption", keys::kFinisherOptions},
    {"Attribute_GetMFPOption", keys::kFinisherOptions},
}};

constexpr std::size_t IndexOf(std::string_view exportName) {
    for (std::size_t i = 0; i < kFeatureQueries.size(); ++i) {
        if (exportName == kFeatureQueries[i].exportName) return i;
    }
    return kFeatureQueries.size();
}

// The row of an export, chosen when compiling: a name missing from the table
// does not compile.
template <std::size_t Index>
constexpr const FeatureQuery& Row() {
    static_assert(Index < kFeatureQueries.size(), "export missing from kFeatureQueries");
    return kFeatureQueries[Index];
}

enum class Tracing { On, Off };

// Queries the row's key into `list`. Returns 0 when the list has a first
// value, else the mapped failure: the library's code, or "value not found".
int32_t QueryFirstValue(QueryContext& context, const FeatureQuery& row, Tracing tracing, ValueList& list) {
    const int32_t result = tracing == Tracing::On
                               ? QueryAttributeTraced(context, row.exportName, row.key, list)
                               : QueryAttribute(context, row.key, list);
    if (result != 0) return MapResult(ResultKind::Library, result, row.key);
    if (FirstValue(list) == nullptr) return MapResult(ResultKind::Library, corvane::kValueNotFound, row.key);
    return QUERY_RESULT_OK;
}

int32_t CopyFeature(const FeatureQuery& row, char* output, const char* value) {
    if (!CopyBounded(output, kFeatureSize, value)) {
        return MapResult(ResultKind::Library, corvane::kMalformedAttributes, row.key);
    }
    return QUERY_RESULT_OK;
}

// A count: 0 after every failure past the argument checks.
int32_t ReadCount(VEZAVODI_HANDLE* handle, int32_t* count, const FeatureQuery& row) {
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr || count == nullptr) return QUERY_RESULT_BAD_PARAM;
    *count = 0;
    ValueList list;
    const int32_t result = QueryFirstValue(*context, row, Tracing::On, list);
    if (result != QUERY_RESULT_OK) return result;
    *count = ReadDecimal(FirstValue(list));
    return QUERY_RESULT_OK;
}

// A feature's first value. Without an output the query still runs, so a caller
// can test whether the printer has the attribute.
int32_t ReadFeature(VEZAVODI_HANDLE* handle, char* value, const FeatureQuery& row) {
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr) return QUERY_RESULT_BAD_PARAM;
    ValueList list;
    const int32_t result = QueryFirstValue(*context, row, Tracing::On, list);
    if (result != QUERY_RESULT_OK || value == nullptr) return result;
    return CopyFeature(row, value, FirstValue(list));
}

// The second finisher option when the list reports more than one and has it,
// else the first. Untraced.
int32_t ReadSecondOption(VEZAVODI_HANDLE* handle, char* value, const FeatureQuery& row) {
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr) return QUERY_RESULT_BAD_PARAM;
    ValueList list;
    const int32_t result = QueryFirstValue(*context, row, Tracing::Off, list);
    if (result != QUERY_RESULT_OK || value == nullptr) return result;
    const bool hasSecond = list.count > 1 && list.values[1] != nullptr;
    return CopyFeature(row, value, hasSecond ? list.values[1] : list.values[0]);
}

}  // namespace
}  // namespace vezavodi

using namespace vezavodi;

extern "C" int32_t VEZAVODI_CALL Attribute_GetNumTrays(VEZAVODI_HANDLE* handle, int32_t* count) {
    return ReadCount(handle, count, Row<IndexOf("Attribute_GetNumTrays")>());
}

extern "C" int32_t VEZAVODI_CALL Attribute_GetNumColors(VEZAVODI_HANDLE* handle, int32_t* count) {
    return ReadCount(handle, count, Row<IndexOf("Attribute_GetNumColors")>());
}

extern "C" int32_t VEZAVODI_CALL Attribute_GetSorter(VEZAVODI_HANDLE* handle, char* value, int32_t) {
    return ReadFeature(handle, value, Row<IndexOf("Attribute_GetSorter")>());
}

extern "C" int32_t VEZAVODI_CALL Attribute_GetDuplex(VEZAVODI_HANDLE* handle, char* value, int32_t) {
    return ReadFeature(handle, value, Row<IndexOf("Attribute_GetDuplex")>());
}

extern "C" int32_t VEZAVODI_CALL Attribute_GetLowerTray(VEZAVODI_HANDLE* handle, char* value, int32_t) {
    return ReadFeature(handle, value, Row<IndexOf("Attribute_GetLowerTray")>());
}

extern "C" int32_t VEZAVODI_CALL Attribute_GetFax(VEZAVODI_HANDLE* handle, char* value, int32_t) {
    return ReadFeature(handle, value, Row<IndexOf("Attribute_GetFax")>());
}

extern "C" int32_t VEZAVODI_CALL Attribute_GetFinisher(VEZAVODI_HANDLE* handle, char* value, int32_t) {
    return ReadFeature(handle, value, Row<IndexOf("Attribute_GetFinisher")>());
}

extern "C" int32_t VEZAVODI_CALL Attribute_GetFaceDownUnit(VEZAVODI_HANDLE* handle, char* value, int32_t) {
    return ReadFeature(handle, value, Row<IndexOf("Attribute_GetFaceDownUnit")>());
}

extern "C" int32_t VEZAVODI_CALL Attribute_GetFinisherType(VEZAVODI_HANDLE* handle, char* value, int32_t) {
    return ReadFeature(handle, value, Row<IndexOf("Attribute_GetFinisherType")>());
}

extern "C" int32_t VEZAVODI_CALL Attribute_GetFinisherOption(VEZAVODI_HANDLE* handle, char* value, int32_t) {
    return ReadFeature(handle, value, Row<IndexOf("Attribute_GetFinisherOption")>());
}

extern "C" int32_t VEZAVODI_CALL Attribute_GetMFPOption(VEZAVODI_HANDLE* handle, char* value, int32_t) {
    return ReadSecondOption(handle, value, Row<IndexOf("Attribute_GetMFPOption")>());
}
