/*
 * BindLibrary picks a module, stores it in the context and then looks up each entry point in it by
 * name. The caller owns the context and releases the module with it, after a failure too.
 */
#include "core/binding.h"

#include "core/ppd_path.h"
#include "platform/platform.h"

namespace vezavodi {
namespace {

platform::ModuleHandle LoadCommunicationLibrary(const char* ppdPath) {
    const auto& services = platform::Services();
    char derived[kPathBufferSize];
    // A path that is null, shorter than 3 or longer than 255 characters goes straight to the
    // fallback.
    if (DeriveLibraryPath(ppdPath, derived)) {
        if (platform::ModuleHandle module = services.loadLibrary(derived)) return module;
    }
    return services.loadLibrary(platform::FallbackLibraryPath());
}

// Resolves every entry point; true only when all were found.
bool ResolveEntryPoints(platform::ModuleHandle module, corvane::EntryPointTable& table) {
    const auto& services = platform::Services();
    bool complete = true;
    const auto resolve = [&](auto& slot, const char* name) {
        slot =
            reinterpret_cast<std::remove_reference_t<decltype(slot)>>(services.resolveSymbol(module, name));
        // A missing name does not stop the run: the remaining slots are still looked up, but
        // complete stays false.
        complete = complete && slot != nullptr;
    };
#define VEZAVODI_RESOLVE_ENTRY_POINT(name, params) resolve(table.name, #name);
    CORVANE_ENTRY_POINTS(VEZAVODI_RESOLVE_ENTRY_POINT)
#undef VEZAVODI_RESOLVE_ENTRY_POINT
    return complete;
}

}  // namespace

int32_t BindLibrary(QueryContext* context, const char* ppdPath) {
    if (context == nullptr) return QUERY_RESULT_BAD_PARAM;
    context->libraryModule = LoadCommunicationLibrary(ppdPath);
    if (context->libraryModule == nullptr) return QUERY_RESULT_LOAD_FAILED;
    if (!ResolveEntryPoints(context->libraryModule, context->entryPoints)) {
        return QUERY_RESULT_BAD_PARAM;
    }
    return QUERY_RESULT_OK;
}

}  // namespace vezavodi
