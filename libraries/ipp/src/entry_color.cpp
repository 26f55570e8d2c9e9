// CLDF_* entry points: the printer's color-related job defaults as
// color-default keys (color_keys.h), walked with the kit's navigator: the end
// of the keys answers 2 (COLOR_DEFAULT_INVALID_KEY), the end of a key's
// options 3 (COLOR_DEFAULT_INVALID_VALUE).
//
// CLDF_openSession asks Get-Printer-Attributes once for the keys' "-default"
// and "-supported" attributes and operations-supported. Options are the
// "-supported" values, the selected option the "-default" value (else the
// first option). CLDF_saveSettings sends the keys changed in the session:
// CUPS-Add-Modify-Printer ("<key>-default" in the printer group) on a CUPS
// server (or a CUPS queue addressed by its URI: operations-supported lists
// CUPS-Add-Modify-Printer), Set-Printer-Attributes where operations-supported
// lists it, else 9
// (COLOR_DEFAULT_INTERNAL_ERROR: the printer cannot keep defaults). A server
// that refuses the change for want of authorization answers 1
// (COLOR_DEFAULT_INVALID_ACCESS); every other failure 9.
#include <algorithm>
#include <unordered_set>

#include "library_kit/color_cursor.h"
#include "library_kit/entry_guard.h"
#include "library_kit/named_device.h"
#include "src/color_keys.h"
#include "src/ipp_exchange.h"
#include "src/printer_view.h"

using namespace ippbridge;

namespace {

constexpr int32_t kSetPrinterAttributes = 0x0013;
constexpr int32_t kCupsAddModifyPrinter = 0x4003;

using Navigator = kit::ColorNavigator<ColorKey>;

SessionInUse ColorSessionOf(const ColorHandle* color) {
    return color ? SessionOf(color->SecureHandle, SessionKind::Color) : SessionInUse{};
}

// Runs `call` with the session's keys and its place among them; the session
// is kept alive while the navigator points into it.
template <typename Call>
[[nodiscard]] int32_t WithNavigator(const ColorHandle* color, Call&& call) noexcept {
    return kit::GuardedColor([&] {
        const SessionInUse used = ColorSessionOf(color);
        if (!used) return cldf::kInvalidHandle;
        Navigator navigator(used.session->colorKeys, used.session->color);
        return call(navigator);
    });
}

std::vector<ColorKey> ColorKeysOf(const ipp::Message& printer) {
    std::vector<ColorKey> keys;
    for (const ColorAttribute& attribute : kColorAttributes) {
        const std::string name = attribute.name;
        const ipp::Attribute* defaults = PrinterAttribute(printer, name + "-default");
        const ipp::Attribute* supported = PrinterAttribute(printer, name + "-supported");
        if (defaults == nullptr && supported == nullptr) continue;
        ColorKey key;
        key.name = name;
        std::unordered_set<std::string> seen;  // options once each, in one pass
        if (supported != nullptr) {
            for (const auto& value : supported->values) {
                std::string option = OptionTextOf(attribute, value);
                if (!option.empty() && seen.insert(option).second) key.options.push_back(std::move(option));
            }
        }
        if (defaults != nullptr && !defaults->values.empty()) {
            key.selected = OptionTextOf(attribute, defaults->values.front());
            if (!key.selected.empty() && seen.insert(key.selected).second)
                key.options.push_back(key.selected);
        }
        if (key.selected.empty() && !key.options.empty()) key.selected = key.options.front();
        keys.push_back(std::move(key));
    }
    return keys;
}

bool Refused(int32_t transportResult, uint16_t status) {
    if (transportResult == code::kAccessDenied) return true;
    return transportResult == code::kOk && StatusToCode(status) == code::kAccessDenied;
}

// Under the connection's line.
[[nodiscard]] int32_t Save(Connection& connection, Session& session) {
    ipp::AttributeGroup printerGroup;
    printerGroup.tag = ipp::GroupTag::Printer;
    for (const ColorKey& key : session.colorKeys) {
        if (!key.changed) continue;
        const ColorAttribute* attribute = FindColorAttribute(key.name);
        if (attribute == nullptr) continue;
        printerGroup.attributes.push_back({key.name + "-default", {WireValue(*attribute, key.selected)}});
    }
    if (printerGroup.attributes.empty()) return 0;  // nothing changed

    ipp::Message request;
    std::string resource;
    if (connection.cupsServer || session.isCupsQueue) {
        request = MakeDeviceRequest(connection, ipp::Operation::CupsAddModifyPrinter, &session.device);
        resource = "/admin/";
    } else if (session.canSetPrinterAttributes) {
        request = MakeDeviceRequest(connection, ipp::Operation::SetPrinterAttributes, &session.device);
        resource = session.device.resourcePath;
    } else {
        return cldf::kInternalError;
    }
    request.groups.push_back(std::move(printerGroup));
    ipp::Message reply;
    const int32_t result = Exchange(connection, resource, request, reply);
    if (Refused(result, reply.code)) return cldf::kInvalidAccess;
    if (result != code::kOk || !ipp::IsSuccessful(reply.code)) return cldf::kInternalError;
    for (ColorKey& key : session.colorKeys) key.changed = false;
    return 0;
}

}  // namespace

CORVANE_ENTRY CLDF_openSession(CorvaneServerHandle* server, const char* deviceName, const char* /*argument1*/,
                               const char* /*argument2*/, const char* /*argument3*/, int32_t /*argument4*/,
                               int32_t /*mode*/, ColorHandle* color, void* /*reserved*/) {
    return kit::GuardedColor<CallStart>([&] {
        const std::shared_ptr<Connection> connection = ConnectionOf(server);
        if (connection == nullptr || color == nullptr) return cldf::kInvalidHandle;
        const LineLock line(*connection);
        if (!line.Held()) return cldf::kInternalError;
        const auto& devices = connection->devices;
        const auto device = kit::FindNamedDevice(devices, deviceName);
        if (device == devices.end()) return cldf::kUnknownDevice;

        auto session = std::make_shared<Session>();
        session->kind = SessionKind::Color;
        session->serverUid = server->UID;
        session->device = *device;
        std::vector<std::string> names = {"operations-supported"};
        for (const ColorAttribute& attribute : kColorAttributes) {
            names.push_back(std::string(attribute.name) + "-default");
            names.push_back(std::string(attribute.name) + "-supported");
        }
        ipp::Message reply;
        const int32_t result = GetPrinterAttributes(*connection, session->device, names, reply);
        if (result == code::kAccessDenied) return cldf::kInvalidAccess;
        if (result != code::kOk) return cldf::kInternalError;
        session->colorKeys = ColorKeysOf(reply);
        if (const ipp::Attribute* operations = PrinterAttribute(reply, "operations-supported")) {
            auto lists = [&](int32_t operation) {
                return std::any_of(operations->values.begin(), operations->values.end(),
                                   [&](const ipp::Value& v) { return v.integer == operation; });
            };
            session->canSetPrinterAttributes = lists(kSetPrinterAttributes);
            session->isCupsQueue = lists(kCupsAddModifyPrinter);  // a CUPS queue addressed by its URI
        }
        // The device named here is the one later attribute sessions ask.
        connection->currentDevice = static_cast<std::size_t>(device - devices.begin());

        return KeepSession(*color, server, *connection, std::move(session)) == code::kOk
                   ? 0
                   : cldf::kInvalidHandle;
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
    return kit::GuardedColor<CallStart>([&] {
        const SessionInUse used = ColorSessionOf(color);
        if (!used) return cldf::kInvalidHandle;
        const LineLock line(*used.connection);
        if (!line.Held()) return cldf::kInternalError;
        return Save(*used.connection, *used.session);
    });
}

// Writes at most kCorvaneKeyBufferSize bytes, terminator included.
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

// A changed selection is sent to the printer by CLDF_saveSettings.
CORVANE_ENTRY CLDF_setCurrentKey_setDefaultValue(ColorHandle* color, const char* key, const char* value,
                                                 void* /*reserved*/) {
    return WithNavigator(color, [&](Navigator& navigator) {
        bool changed = false;
        const int32_t result = navigator.SetDefaultValue(key, value, &changed);
        if (changed) navigator.Current()->changed = true;
        return result;
    });
}
