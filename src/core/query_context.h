// The per-caller query context and access to it from the exports.
#pragma once

#include <cstdint>
#include <type_traits>

#include "corvane/comm_library.h"
#include "corvane/entry_point_table.h"
#include "vezavodi.h"

namespace vezavodi {

constexpr int kContextStringSize = 128;  // 127 characters and the terminator

// Zero-filled when created; fields in their documented order.
struct QueryContext {
    void* libraryModule;
    char ppdName[kContextStringSize];
    char serverAddress[kContextStringSize];
    char deviceName[kContextStringSize];
    int32_t deviceIndex;
    CorvaneServerHandle server;
    ColorHandle color;
    int32_t localizationOpen;
    LocalHandle local;
    AttributeHandle attribute;
    JobTemplate* jobTemplates;
    int32_t jobTemplateCount;
    corvane::EntryPointTable entryPoints;
    int32_t localTextsInUtf8;  // the session in `local` was opened for UTF-8 texts
};
static_assert(std::is_trivial_v<QueryContext>, "a context is plain zero-filled memory");

// The context behind a caller's handle variable, or null when the address or
// the handle it holds is null.
inline QueryContext* ContextFrom(VEZAVODI_HANDLE* handle) {
    return handle ? reinterpret_cast<QueryContext*>(*handle) : nullptr;
}

}  // namespace vezavodi
