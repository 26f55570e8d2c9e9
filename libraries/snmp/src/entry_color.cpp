// CLDF_* entry points. SNMP carries no color defaults: a session opens for any
// device of the connection (the one named becomes the device later attribute
// sessions ask) and walks no keys, so the walk answers 2
// (COLOR_DEFAULT_INVALID_KEY) at once and CLDF_saveSettings has nothing to
// send (0).
#include "library_kit/color_cursor.h"
#include "library_kit/entry_guard.h"
#include "library_kit/named_device.h"
#include "src/library_state.h"

using namespace snmpbridge;

namespace {

using Navigator = kit::ColorNavigator<ColorKey>;

// Runs `call` with the navigator of the color session behind `color`.
template <typename Call>
int32_t WithNavigator(const ColorHandle* color, Call&& call) noexcept {
    return kit::GuardedColor([&] {
        const auto session = color ? SessionOf(color->SecureHandle, SessionKind::Color) : nullptr;
        if (session == nullptr) return cldf::kInvalidHandle;
        Navigator navigator(session->colorKeys, session->color);
        return call(navigator);
    });
}

}  // namespace

CORVANE_ENTRY CLDF_openSession(CorvaneServerHandle* server, const char* deviceName, const char* /*argument1*/,
                               const char* /*argument2*/, const char* /*argument3*/, int32_t /*argument4*/,
                               int32_t /*mode*/, ColorHandle* color, void* /*reserved*/) {
    return kit::GuardedColor([&] {
        auto session = std::make_shared<Session>();
        session->kind = SessionKind::Color;
        HandleTables& tables = GetState().handles;
        return tables.ChangeConnection(server, [&](Connection* connection) {
            if (connection == nullptr || color == nullptr) return cldf::kInvalidHandle;
            const auto& devices = connection->devices;
            const auto device = kit::FindNamedDevice(devices, deviceName);
            if (device == devices.end()) return cldf::kUnknownDevice;
            session->serverUid = server->UID;
            session->device = *device;
            connection->currentDevice = static_cast<std::size_t>(device - devices.begin());
            tables.AddSession(*color, server, std::move(session));
            return 0;
        });
    });
}

CORVANE_ENTRY CLDF_closeSession(ColorHandle* color, void* /*reserved*/) {
    return kit::GuardedColor([&] {
        if (color == nullptr || !RemoveSession(color->SecureHandle, SessionKind::Color))
            return cldf::kInvalidHandle;
        return 0;
    });
}

CORVANE_ENTRY CLDF_saveSettings(ColorHandle* color, void* /*reserved*/) {
    return WithNavigator(color, [](Navigator&) { return 0; });
}

CORVANE_ENTRY CLDF_getCurrentKey(ColorHandle* color, char* key, void* /*reserved*/) {
    return WithNavigator(color, [&](Navigator& navigator) { return navigator.GetCurrentKey(key); });
}

CORVANE_ENTRY CLDF_setCurrentKey(ColorHandle* color, const char* key, void* /*reserved*/) {
    return WithNavigator(color, [&](Navigator& navigator) { return navigator.SetCurrentKey(key); });
}

CORVANE_ENTRY CLDF_setNextKey(ColorHandle* color, void* /*reserved*/) {
    return WithNavigator(color, [](Navigator& navigator) { return navigator.SetNextKey(); });
}

CORVANE_ENTRY CLDF_getNextValue(ColorHandle* color, char** value, void* /*reserved*/) {
    return WithNavigator(color, [&](Navigator& navigator) { return navigator.GetNextValue(value); });
}

CORVANE_ENTRY CLDF_setCurrentKey_getDefaultValue(ColorHandle* color, const char* key, char** value,
                                                 void* /*reserved*/) {
    return WithNavigator(color, [&](Navigator& navigator) { return navigator.GetDefaultValue(key, value); });
}

CORVANE_ENTRY CLDF_setCurrentKey_setDefaultValue(ColorHandle* color, const char* key, const char* value,
                                                 void* /*reserved*/) {
    return WithNavigator(color, [&](Navigator& navigator) { return navigator.SetDefaultValue(key, value); });
}
