// VezAvodi_Initialize and VezAvodi_Terminate.
#include <new>

#include "core/binding.h"
#include "core/debug_line.h"
#include "core/ppd_path.h"
#include "core/query_context.h"
#include "platform/platform.h"

namespace vezavodi {
namespace {

// Placement new on platform memory, with the braces zeroing the fields. The type is trivial, so
// ReleaseContext can hand the memory back without running a destructor.
QueryContext* CreateContext() {
    void* memory = platform::Services().allocateZeroed(sizeof(QueryContext));
    return memory ? new (memory) QueryContext{} : nullptr;
}

void ReleaseContext(QueryContext* context) {
    // The module handle is read from the context, so the library goes first and the memory after
    // it.
    platform::Services().freeLibrary(context->libraryModule);
    platform::Services().releaseZeroed(context);
}

// A base name longer than the context's field is cut to 127 characters.
void StorePpdName(QueryContext* context, const char* path) {
    ExtractBaseName(path, context->ppdName, sizeof context->ppdName);
}

}  // namespace
}  // namespace vezavodi

using namespace vezavodi;

extern "C" int32_t VEZAVODI_CALL VezAvodi_Initialize(VEZAVODI_HANDLE* handle, const char* ppdPath) {
    WriteDebugLine("VezAvodi_Initialize\n");
    if (handle == nullptr) return QUERY_RESULT_BAD_PARAM;
    *handle = nullptr;
    QueryContext* context = CreateContext();
    if (context == nullptr) return QUERY_RESULT_NO_MEMORY;
    const int32_t result = BindLibrary(context, ppdPath);
    if (result != QUERY_RESULT_OK) {
        // Also unloads a library that loaded but lacked an entry point, as BindLibrary leaves its
        // module in the context.
        ReleaseContext(context);
        return result;
    }
    // With a null path the fallback library was bound and the name stays empty.
    if (ppdPath != nullptr) StorePpdName(context, ppdPath);
    *handle = reinterpret_cast<VEZAVODI_HANDLE>(context);
    return QUERY_RESULT_OK;
}

// Neither closes sessions nor disconnects, so callers do that first, while the entry points are
// still bound.
extern "C" int32_t VEZAVODI_CALL VezAvodi_Terminate(VEZAVODI_HANDLE* handle) {
    WriteDebugLine("VezAvodi_Terminate\n");
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr) return QUERY_RESULT_BAD_PARAM;
    ReleaseContext(context);
    return QUERY_RESULT_OK;
}
