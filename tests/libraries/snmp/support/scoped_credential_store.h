// A credential store of the test's own: a fresh folder as VEZAVODI_CONFIG
// for the life of the object, removed afterwards (POSIX; the Windows store
// is the Credential Manager).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "scoped_environment.h"

namespace snmpbridge::testing {

class ScopedCredentialStore {
public:
    explicit ScopedCredentialStore(const std::string& name)
        : folder_(Fresh(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid())))),
          environment_("VEZAVODI_CONFIG", folder_.string()) {}
    ~ScopedCredentialStore() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScopedCredentialStore(const ScopedCredentialStore&) = delete;
    ScopedCredentialStore& operator=(const ScopedCredentialStore&) = delete;

private:
    static std::filesystem::path Fresh(std::filesystem::path folder) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }

    std::filesystem::path folder_;
    ScopedEnvironment environment_;
};

}  // namespace snmpbridge::testing
