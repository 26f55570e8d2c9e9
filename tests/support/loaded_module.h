// A library loaded at run time for the length of a scope (dlopen or
// LoadLibrary, and the matching unload).
#pragma once

#include <string>

namespace vezavodi::test {

class LoadedModule {
public:
    // Loads `path`; module() is null when that fails.
    explicit LoadedModule(const std::string& path);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    void* module() const { return module_; }

private:
    void* module_ = nullptr;
};

}  // namespace vezavodi::test
