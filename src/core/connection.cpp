// VezAvodi_Connect and VezAvodi_Disconnect.
#include <cstring>

#include "base/ascii_case.h"
#include "core/debug_line.h"
#include "core/query_context.h"
#include "core/result_mapping.h"
#include "core/text.h"
#include "corvane/connect.h"

namespace vezavodi {
namespace {

// The device name the first listed device is known by.
const char* DeviceNameFor(const char* firstListed) {
    return corvane::base::EqualsIgnoringCase(firstListed, "ZID") ? "ZU12" : firstListed;
}

// strnlen looks at no more than 128 bytes: 127 characters fit, 128 leave no room for the
// terminator.
bool FitsContextString(const char* text) {
    return strnlen(text, kContextStringSize) < kContextStringSize;
}

// Releases the device list: each of its `count` names, then the list.
void ReleaseDeviceList(const corvane::EntryPointTable& library, char** names, int32_t count) {
    if (names == nullptr) return;
    // Null names are skipped; the array itself goes last because the loop reads from it.
    for (int32_t i = 0; i < count; ++i) {
        if (names[i] != nullptr) library.corvane_free(names[i]);
    }
    library.corvane_free(names);
}

// Takes the device name from the server's device list.
int32_t AdoptFirstDevice(QueryContext& context) {
    const corvane::EntryPointTable& library = context.entryPoints;
    char** names = nullptr;
    int32_t count = 0;
    const int32_t result = library.DEV_getPrettyDeviceNameList(&context.server, &names, &count, nullptr);
    if (result != 0) return MapResult(ResultKind::Library, result, "fnDEV_GetDeviceNames");
    // An empty list names no device: reported as "item not found".
    const bool listed = names != nullptr && count > 0 && names[0] != nullptr;
    if (listed) {
        // Copied before the list is released, since the name may point into it. Only the first
        // entry is used, hence index 0.
        CopyBounded(context.deviceName, DeviceNameFor(names[0]));
        context.deviceIndex = 0;
    }
    // Runs for an unusable list too, for instance a non-null array with a count of 0.
    ReleaseDeviceList(library, names, count);
    // The library reported success here, so its code for a missing item is put in to pass through
    // the same table and error box as a failed call.
    if (!listed) return MapResult(ResultKind::Library, -15, "fnDEV_GetDeviceNames");
    return QUERY_RESULT_OK;
}

}  // namespace
}  // namespace vezavodi

using namespace vezavodi;

extern "C" int32_t VEZAVODI_CALL VezAvodi_Connect(VEZAVODI_HANDLE* handle, const char* serverAddress,
                                                  const char* deviceName) {
    WriteDebugLine("VezAvodi_Connect\n");
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr || serverAddress == nullptr) return QUERY_RESULT_BAD_PARAM;
    // Names the context cannot hold whole are refused before anything happens.
    if (!FitsContextString(serverAddress) || (deviceName && !FitsContextString(deviceName))) {
        return QUERY_RESULT_BAD_PARAM;
    }
    const int32_t result = context->entryPoints.INIT_connectToNonStandardServer(
        serverAddress, nullptr, nullptr, corvane::connect::kServerPort, corvane::connect::kServerProtocol,
        corvane::connect::kServerRetries, &context->server, nullptr);
    if (result != 0) return MapResult(ResultKind::Library, result, "fnINIT_connectToNonStandardServer");
    // Stored only once the connection stands, so a failed connect leaves the previous address in
    // the context.
    CopyBounded(context->serverAddress, serverAddress);
    // Without a name the server is asked, which needs the handle the connect call just filled.
    if (deviceName == nullptr) return AdoptFirstDevice(*context);
    CopyBounded(context->deviceName, deviceName);
    context->deviceIndex = 0;
    return QUERY_RESULT_OK;
}

extern "C" int32_t VEZAVODI_CALL VezAvodi_Disconnect(VEZAVODI_HANDLE* handle) {
    WriteDebugLine("VezAvodi_Disconnect\n");
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr) return QUERY_RESULT_BAD_PARAM;
    // Needs the library still loaded, so it has to come before VezAvodi_Terminate, which frees the
    // module without disconnecting.
    const int32_t result = context->entryPoints.INIT_disconnectFromServer(&context->server, nullptr);
    if (result != 0) return MapResult(ResultKind::Library, result, "fnINIT_disconnectFromServer");
    return QUERY_RESULT_OK;
}
