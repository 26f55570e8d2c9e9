// Attribute_GetIndexedTrays and Attribute_GetIndexedColors: several attributes
// of one tray or colorant, one sub-query per output the caller supplies.
#include <array>
#include <cstddef>
#include <cstdint>

#include "attribute/attribute_query.h"
#include "attribute/decimal_value.h"
#include "attribute/page_size_lookup.h"
#include "core/query_context.h"
#include "core/result_mapping.h"
#include "core/text.h"
#include "corvane/attribute_keys.h"

namespace vezavodi {
namespace {

namespace keys = corvane::keys;

constexpr std::size_t kNameSize = VEZAVODI_NAME_SIZE;
constexpr std::size_t kKeyBufferSize = 64;

// One caller output: a text buffer or an int32; null when not supplied.
struct Output {
    char* text = nullptr;
    int32_t* number = nullptr;
    bool supplied() const { return text != nullptr || number != nullptr; }
};

enum class Into {
    Name,      // bounded copy of 32 bytes
    Number,    // read as a decimal number
    PageSize,  // looked up by the media name, no library call
};

struct SubQuery {
    std::size_t output;  // which of the call's outputs it fills
    Into into;
    const char* keyTemplate;      // one "%d" for the index
    const char* retryTemplate;    // asked when the server lacks keyTemplate; or null
    std::size_t mediaNameOutput;  // PageSize: where the media name was read
};

// Outputs of Attribute_GetIndexedTrays, in argument order.
enum TrayOutput : std::size_t {
    kTrayName,
    kCurrentLevel,
    kTrayMaxCapacity,
    kPageSize,
    kMediaType,
    kMediaName
};

constexpr std::array<SubQuery, 6> kTraySubQueries = {{
    {kTrayName, Into::Name, keys::kTrayName, nullptr, 0},
    {kCurrentLevel, Into::Number, keys::kTrayCurrentLevel, nullptr, 0},
    {kTrayMaxCapacity, Into::Number, keys::kTrayMaxCapacity, nullptr, 0},
    {kMediaName, Into::Name, keys::kMediaName, keys::kOlderMediaName, 0},
    {kPageSize, Into::PageSize, nullptr, nullptr, kMediaName},
    {kMediaType, Into::Name, keys::kTrayMediaType, nullptr, 0},
}};

// Outputs of Attribute_GetIndexedColors, in argument order.
enum ColorOutput : std::size_t { kColorant, kSupplyLevel, kSupplyMaxCapacity };

constexpr std::array<SubQuery, 3> kColorSubQueries = {{
    {kColorant, Into::Name, keys::kColorantValue, nullptr, 0},
    {kSupplyLevel, Into::Number, keys::kSupplyLevel, nullptr, 0},
    {kSupplyMaxCapacity, Into::Number, keys::kSupplyMaxCapacity, nullptr, 0},
}};

// `keyTemplate` with its "%d" replaced by `index` in decimal, cut to the
// buffer (the templates are short: the cut never happens).
void FormatKey(char (&key)[kKeyBufferSize], const char* keyTemplate, int32_t index) {
    std::size_t length = 0;
    const auto append = [&](char c) {
        if (length + 1 < sizeof key) key[length++] = c;
    };
    const char* at = keyTemplate;
    for (; *at != '\0' && !(at[0] == '%' && at[1] == 'd'); ++at) append(*at);
    if (*at != '\0') {
        char digits[12] = {};
        std::size_t count = 0;
        // The magnitude in 64 bits: INT32_MIN has no positive in 32.
        int64_t magnitude = index < 0 ? -int64_t{index} : int64_t{index};
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (index < 0) append('-');
        while (count > 0) append(digits[--count]);
        for (at += 2; *at != '\0'; ++at) append(*at);
    }
    key[length] = '\0';
}

// Asks for the formatted key; a server that lacks it is asked for the retry
// key, with the list as the first try left it. `answered` receives the
// template of the last key asked, `key` that key formatted.
int32_t AskWithRetry(QueryContext& context, const char* callerName, const SubQuery& query, int32_t index,
                     char (&key)[kKeyBufferSize], const char*& answered, ValueList& list) {
    answered = query.keyTemplate;
    FormatKey(key, answered, index);
    int32_t result = QueryAttributeTraced(context, callerName, key, list);
    if (result == corvane::kKeyNotFound && query.retryTemplate != nullptr) {
        answered = query.retryTemplate;
        FormatKey(key, answered, index);
        result = QueryAttributeTraced(context, callerName, key, list);
    }
    return result;
}

// One sub-query that asks the library. Library failures are captioned with
// the formatted key, a missing value or failed copy with the template.
int32_t RunAttributeQuery(QueryContext& context, const char* callerName, const SubQuery& query, int32_t index,
                          Output& output) {
    char key[kKeyBufferSize] = {};
    const char* answered = nullptr;
    ValueList list;
    const int32_t result = AskWithRetry(context, callerName, query, index, key, answered, list);
    if (result != 0) return MapResult(ResultKind::Library, result, key);
    const char* value = FirstValue(list);
    if (value == nullptr) return MapResult(ResultKind::Library, corvane::kValueNotFound, answered);
    if (query.into == Into::Number) {
        *output.number = ReadDecimal(value);
    } else if (!CopyBounded(output.text, kNameSize, value)) {
        return MapResult(ResultKind::Library, corvane::kMalformedAttributes, answered);
    }
    return QUERY_RESULT_OK;
}

// Runs the sub-queries of supplied outputs in table order; the first failure
// ends the call. Outputs of sub-queries that do not run are never touched.
template <std::size_t N, std::size_t M>
int32_t RunSubQueries(VEZAVODI_HANDLE* handle, const int32_t* index, const char* callerName,
                      const std::array<SubQuery, N>& queries, std::array<Output, M>& outputs) {
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr || index == nullptr) return QUERY_RESULT_BAD_PARAM;
    for (const SubQuery& query : queries) {
        Output& output = outputs[query.output];
        if (!output.supplied()) continue;
        if (query.into == Into::PageSize) {
            // Reports nothing: a page size that cannot be found is empty.
            LookupPageSize(context->ppdName, outputs[query.mediaNameOutput].text, output.text);
            continue;
        }
        const int32_t result = RunAttributeQuery(*context, callerName, query, *index, output);
        if (result != QUERY_RESULT_OK) return result;
    }
    return QUERY_RESULT_OK;
}

}  // namespace
}  // namespace vezavodi

using namespace vezavodi;

extern "C" int32_t VEZAVODI_CALL Attribute_GetIndexedTrays(VEZAVODI_HANDLE* handle, const int32_t* index,
                                                           char* trayName, int32_t* currentLevel,
                                                           int32_t* maxCapacity, char* pageSize,
                                                           char* mediaType, char* mediaName) {
    std::array<Output, 6> outputs;
    outputs[kTrayName].text = trayName;
    outputs[kCurrentLevel].number = currentLevel;
    outputs[kTrayMaxCapacity].number = maxCapacity;
    outputs[kPageSize].text = pageSize;
    outputs[kMediaType].text = mediaType;
    outputs[kMediaName].text = mediaName;
    return RunSubQueries(handle, index, "Attribute_GetIndexedTrays", kTraySubQueries, outputs);
}

extern "C" int32_t VEZAVODI_CALL Attribute_GetIndexedColors(VEZAVODI_HANDLE* handle, const int32_t* index,
                                                            char* colorant, int32_t* supplyLevel,
                                                            int32_t* maxCapacity) {
    std::array<Output, 3> outputs;
    outputs[kColorant].text = colorant;
    outputs[kSupplyLevel].number = supplyLevel;
    outputs[kSupplyMaxCapacity].number = maxCapacity;
    return RunSubQueries(handle, index, "Attribute_GetIndexedColors", kColorSubQueries, outputs);
}
