// The step every attribute query shares: ATTR_getAttributeValues for one key,
// bracketed by trace records, and what the returned value list holds.
#pragma once

#include <cstdint>

#include "core/query_context.h"
#include "diag/traced_call.h"

namespace vezavodi {

// What ATTR_getAttributeValues fills. The arrays stay owned by the library and
// are never released here.
struct ValueList {
    char** values = nullptr;
    int32_t* flags = nullptr;
    int32_t count = 0;
};

// The first value, or null when the library returned none. An empty text is a
// value.
inline const char* FirstValue(const ValueList& list) {
    return list.values != nullptr ? list.values[0] : nullptr;
}

// Asks for `key` through the attribute session into `list`, as it stands (its
// count shows in the "before" record), bracketed by the records of
// `callerName`. Returns the library's result.
int32_t QueryAttributeTraced(QueryContext& context, const char* callerName, const char* key, ValueList& list);

// The same call without trace records.
int32_t QueryAttribute(QueryContext& context, const char* key, ValueList& list);

}  // namespace vezavodi
