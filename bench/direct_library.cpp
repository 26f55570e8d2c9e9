/*
 * Loads a shared library, fills a table of function pointers from its symbols, and uses such a
 * table to open and close sessions on a local server. The table must be complete before any
 * session is opened through it. The connection comes first, because the device list and all three
 * sessions take its server handle, and closing runs in the reverse order.
 */
#include "direct_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "corvane/connect.h"

namespace vezavodi::bench {
namespace {

using namespace corvane::connect;  // the values VEZAVODI passes

bool Check(int32_t result, const char* call) {
    if (result == 0) return true;
    std::fprintf(stderr, "direct %s failed: %d\n", call, static_cast<int>(result));
    return false;
}

}  // namespace

bool ResolveAll(void* module, corvane::EntryPointTable& table) {
    // The table is one function pointer per name, in binding order.
    static_assert(sizeof(corvane::EntryPointTable) == corvane::kEntryPointNames.size() * sizeof(void*));
    // The slots must follow the order of the table's fields, since the copy below matches them by
    // position alone.
    void* slots[corvane::kEntryPointNames.size()];
    bool complete = true;
    for (std::size_t i = 0; i < corvane::kEntryPointNames.size(); ++i) {
        slots[i] = dlsym(module, corvane::kEntryPointNames[i]);
        // A missing symbol does not end the loop, so each slot is set, to null if need be, before
        // the copy.
        complete = complete && slots[i] != nullptr;
    }
    std::memcpy(&table, slots, sizeof table);
    return complete;
}

// RTLD_NOW makes a library with unresolved symbols fail here rather than at a later call.
DirectLibrary::DirectLibrary(const std::string& path) : module_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    bound_ = module_ != nullptr && ResolveAll(module_, table_);
}

DirectLibrary::~DirectLibrary() {
    // The pointers in table_ dangle from here on, so no copy of the table may be used after
    // destruction.
    if (module_ != nullptr) dlclose(module_);
}

bool OpenDirectSessions(const corvane::EntryPointTable& library, DirectSessions& s) {
    if (!Check(library.INIT_connectToNonStandardServer("localhost", nullptr, nullptr, kServerPort,
                                                       kServerProtocol, kServerRetries, &s.server, nullptr),
               "INIT_connectToNonStandardServer")) {
        return false;
    }
    char** names = nullptr;
    int32_t count = 0;
    if (!Check(library.DEV_getPrettyDeviceNameList(&s.server, &names, &count, nullptr),
               "DEV_getPrettyDeviceNameList")) {
        return false;
    }
    // The call succeeded but gave no device, so Check gets a nonzero code to print the message and
    // return false.
    if (names == nullptr || count < 1 || names[0] == nullptr)
        return Check(-15, "DEV_getPrettyDeviceNameList");
    // The name is copied out, cut to 127 characters if longer, before the list that holds it is
    // freed.
    std::snprintf(s.deviceName, sizeof s.deviceName, "%s", names[0]);
    for (int32_t i = 0; i < count; ++i) library.corvane_free(names[i]);
    library.corvane_free(names);
    return Check(library.ATTR_openSession(&s.server, &s.attribute, nullptr), "ATTR_openSession") &&
           Check(library.CLDF_openSession(&s.server, s.deviceName, nullptr, nullptr, nullptr, 0,
                                          kColorSessionMode, &s.color, nullptr),
                 "CLDF_openSession") &&
           Check(library.LOCL_openSession(&s.server, 0, "en", "Cp1252", &s.local, nullptr),
                 "LOCL_openSession");
}

void CloseDirectSessions(const corvane::EntryPointTable& library, DirectSessions& s) {
    library.LOCL_closeSession(&s.local, nullptr);
    library.CLDF_closeSession(&s.color, nullptr);
    library.ATTR_closeSession(&s.attribute, nullptr);
    library.INIT_disconnectFromServer(&s.server, nullptr);
}

}  // namespace vezavodi::bench
