/*
 * Ties a library's loading to an object's lifetime. RTLD_NOW makes unresolved functions fail the
 * load itself, and RTLD_LOCAL keeps its symbols from later loaded libraries.
 */
#include "loaded_module.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vezavodi::test {

LoadedModule::LoadedModule(const std::string& path) {
#if defined(_WIN32)
    module_ = LoadLibraryA(path.c_str());
#else
    module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
}

LoadedModule::~LoadedModule() {
    if (module_ == nullptr) return;
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(module_));
#else
    dlclose(module_);
#endif
}

}  // namespace vezavodi::test
