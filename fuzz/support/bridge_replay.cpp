/*
 * Drives the bridge's C entry points over a single decoded reply and stops the run when an answer
 * breaks a rule. RunBridgeReplay decodes the reply, installs a transport factory that hands it
 * out, and only then connects, so that the bridge's requests end in ReplayTransport. The
 * attribute, color, template and localization passes then share one server handle, each opening
 * and closing the sessions it needs. Refused calls are mostly tolerated; what is checked is the
 * shape of successful answers and that handed-out memory can be released.
 */
#include "bridge_replay.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "corvane/attribute_keys.h"
#include "corvane/comm_library.h"
#include "corvane/result_codes.h"
#include "fuzz_check.h"
#include "ipp/ipp_codec.h"
#include "ippbridge/printer_address.h"
#include "src/attribute_map.h"
#include "src/transport_factory.h"

// Declares each entry point from the list macro with C linkage and the library's calling
// convention, so the declarations here follow that list.
#define IPPBRIDGE_DECLARE(name, parameters) extern "C" int32_t CORVANE_CALL name parameters;
CORVANE_ENTRY_POINTS(IPPBRIDGE_DECLARE)
#undef IPPBRIDGE_DECLARE

namespace vezavodi::fuzz {
namespace {

namespace code = ::corvane;
namespace keys = ::corvane::keys;
namespace ipp = ::ippbridge::ipp;
namespace net = ::ippbridge::net;
using ::ippbridge::MappingRows;
using ::ippbridge::SetTransportFactory;
using ::ippbridge::TransportFactory;

// Kept in lower case, because Fetch lowers the host of a URI before comparing.
constexpr std::string_view kHost = "printer.fuzz";
// Indexed keys are asked for the first positions and the last ones: enough to
// make an answer rebuilt per query show as a time-out on a large reply.
constexpr int32_t kAskedPositions = 1000;

// Holds references only: the replay and the decoded message must outlive every transport made from
// them.
class ReplayTransport final : public net::IppTransport {
public:
    ReplayTransport(const BridgeReplay& replay, const std::optional<ipp::Message>& decoded)
        : replay_(replay), decoded_(decoded) {}
    int32_t Exchange(std::string_view, const ipp::Message&, ipp::Message& response,
                     net::Clock::time_point) override {
        if (!decoded_) return code::kProtocolError;  // as the HTTP transport answers an undecodable body
        // A copy, so whatever the bridge does to its response leaves the next request's answer
        // unchanged.
        response = *decoded_;
        return code::kOk;
    }
    // The HTTP transport connects to the host the URI names: it must be the printer's.
    int32_t Fetch(std::string_view uri, std::string& body, net::Clock::time_point) override {
        // A URI starting with a slash is a path on the printer itself and needs no host check. One
        // that does not parse falls back to kHost and passes, as it names no other host.
        if (uri.empty() || uri.front() != '/') {
            const auto target = net::ParsePrinterAddress(uri);
            std::string host = target ? target->host : std::string(kHost);
            std::transform(host.begin(), host.end(), host.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            Require(host == kHost, "a strings file was fetched from another host");
        }
        body = replay_.strings;
        return code::kOk;
    }

private:
    const BridgeReplay& replay_;
    const std::optional<ipp::Message>& decoded_;
};

// Both lambdas capture by reference, so the factory is usable only while the caller's `replay` and
// `decoded` live; each run installs its own before connecting.
void Install(const BridgeReplay& replay, const std::optional<ipp::Message>& decoded) {
    SetTransportFactory(
        TransportFactory{[&replay](std::string_view) -> std::optional<net::PrinterAddress> {
                             net::PrinterAddress address;
                             address.host = std::string(kHost);
                             address.pathGiven = replay.addressNamesPath;
                             // With a path named, the address keeps its default path; otherwise
                             // the path is emptied to match pathGiven.
                             if (!replay.addressNamesPath) address.path.clear();
                             return address;
                         },
                         [&replay, &decoded](const net::PrinterAddress&, const net::Timeouts&) {
                             return std::make_unique<ReplayTransport>(replay, decoded);
                         }});
}

// Replaces the first "%d" only: "a%db" with 3 gives "a3b". A pattern without the mark comes back
// unchanged.
std::string Indexed(const std::string& pattern, int32_t index) {
    std::string key = pattern;
    const std::size_t mark = key.find("%d");
    if (mark != std::string::npos) key.replace(mark, 2, std::to_string(index));
    return key;
}

// One key's answer: its result, with the values checked.
int32_t Ask(AttributeHandle& attribute, const std::string& key, std::string* first = nullptr) {
    char** values = nullptr;
    int32_t* flags = nullptr;
    // Starts at -1 so that a successful call that never sets the count fails the check below.
    int32_t count = -1;
    const int32_t result =
        ATTR_getAttributeValues(&attribute, nullptr, key.c_str(), &values, &flags, &count, nullptr);
    if (result != code::kOk) return result;
    Require(count >= 0 && (count == 0 || (values != nullptr && flags != nullptr)),
            "a value list is malformed");
    for (int32_t i = 0; i < count; ++i) Require(values[i] != nullptr, "a value is null");
    // `first` stays as it was when the key is refused or answers no values.
    if (first != nullptr && count > 0) *first = values[0];
    return result;
}

// How many items a count key ("vidInputNumOfTrays") answers, or -1.
int32_t CountOf(AttributeHandle& attribute, const char* key) {
    std::string text;
    if (Ask(attribute, key, &text) != code::kOk) return -1;
    // An answer without values leaves the text empty and stops the run here. Ten digits at most
    // keep stoll in range: 9999999999 fits long long and is then cut to INT32_MAX.
    Require(!text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos,
            "a count is no number");
    return static_cast<int32_t>(std::min<long long>(std::stoll(text), INT32_MAX));
}

// Decides which count bounds a key's positions: that of the colorants, or else that of the trays.
bool IsColorantKey(const std::string& pattern) {
    return pattern.rfind("vidMarker", 0) == 0;
}

// Keys every listed tray or colorant answers (media keys need media-col-ready, levels marker-levels).
bool AlwaysAnswered(const std::string& pattern) {
    // Compared with the pattern as the mapping holds it, before an index is filled in.
    for (const char* key :
         {keys::kTrayName, keys::kTrayCurrentLevel, keys::kTrayMaxCapacity, keys::kColorantValue}) {
        if (pattern == key) return true;
    }
    return false;
}

void Attributes(CorvaneServerHandle& server) {
    AttributeHandle attribute{};
    if (ATTR_openSession(&server, &attribute, nullptr) != code::kOk) return;
    const int32_t trays = CountOf(attribute, keys::kNumOfTrays);
    const int32_t colorants = CountOf(attribute, keys::kNumOfColorants);
    for (const auto& mapping : MappingRows()) {
        const std::string& pattern = mapping.key;
        if (pattern.find("%d") == std::string::npos) {
            Ask(attribute, pattern);
            continue;
        }
        const int32_t count = IsColorantKey(pattern) ? colorants : trays;
        // Position 0 and, after the loop, the one past the count may answer or refuse; only the
        // shape of an answer is checked. A count of -1 skips the loop.
        Ask(attribute, Indexed(pattern, 0));
        for (int32_t index = 1; index <= count; ++index) {
            // Skips the middle of a long list: with a count of 5000, positions 1 to 1000 are
            // asked, then 1001 becomes 4998, followed by 4999 and 5000.
            if (index > kAskedPositions && index < count - 2) index = count - 2;
            const int32_t result = Ask(attribute, Indexed(pattern, index));
            Require(result == code::kOk || !AlwaysAnswered(pattern),
                    "a listed tray or colorant does not answer");
        }
        Ask(attribute, Indexed(pattern, count + 1));
    }
    for (const char* name : {"printer-name", "media-col-ready", "job-presets-supported", "unheard-of"})
        Ask(attribute, name);
    Require(ATTR_closeSession(&attribute, nullptr) == code::kOk, "the attribute session does not close");
}

// Copies before releasing, since the pointer is dead after corvane_free. Each handed-out text may
// pass through here once only.
std::string HandedText(char* text) {
    Require(text != nullptr, "a handed-out text is null");
    std::string copy = text;
    Require(corvane_free(text) == 0, "a handed-out text is not released");
    return copy;
}

void ColorKeys(CorvaneServerHandle& server, const char* device) {
    ColorHandle color{};
    if (CLDF_openSession(&server, device, nullptr, nullptr, nullptr, 0, 2, &color, nullptr) != 0) return;
    bool changed = false;
    // The bound ends the walk even if the bridge keeps offering a next key.
    for (int keys = 0; keys < 16; ++keys) {
        char key[kCorvaneKeyBufferSize] = {};
        if (CLDF_getCurrentKey(&color, key, nullptr) != 0) break;
        // Searches the whole buffer before the key is used as a C string; without a terminator,
        // later calls would read past it.
        Require(std::memchr(key, '\0', sizeof key) != nullptr, "a key is not terminated");
        char* value = nullptr;
        std::string selected;
        // Makes this key current before its options are listed. If the call fails, `selected`
        // stays empty and the membership check below is waived.
        if (CLDF_setCurrentKey_getDefaultValue(&color, key, &value, nullptr) == 0)
            selected = HandedText(value);
        bool selectedListed = selected.empty();
        std::string last;
        // Runs to the end even after the selected option is found, because each text must be
        // released and the last one is used below.
        while (CLDF_getNextValue(&color, &value, nullptr) == 0) {
            last = HandedText(value);
            selectedListed = selectedListed || last == selected;
        }
        Require(selectedListed, "the selected option is not among the options");
        // Only the first key with a non-empty last option is set, and `changed` is raised whether
        // or not the setting succeeds, so at most one change is tried and one save follows.
        if (!last.empty() && !changed) {
            CLDF_setCurrentKey_setDefaultValue(&color, key, last.c_str(), nullptr);
            changed = true;
        }
        if (CLDF_setNextKey(&color, nullptr) != 0) break;
    }
    if (changed) CLDF_saveSettings(&color, nullptr);
    Require(CLDF_closeSession(&color, nullptr) == 0, "the color session does not close");
}

void Templates(CorvaneServerHandle& server) {
    JobTemplate* templates = nullptr;
    int32_t count = -1;
    if (RQMM_getJobTemplates(&server, &templates, &count, nullptr) != code::kOk) return;
    Require(count >= 0 && (count == 0 || templates != nullptr), "a template listing is malformed");
    // Items are fetched by index, not through the listing's pointers, and at most the first 1000
    // to bound the time.
    for (int32_t index = 0; index < std::min(count, kAskedPositions); ++index) {
        char* text = nullptr;
        int32_t length = 0;
        Require(RQMM_getJobTemplateItem(&server, index, &text, &length, nullptr) == code::kOk,
                "a listed template has no items");
        const std::string items = HandedText(text);
        // The length includes the terminator: "abc" must report 4. The limit of 1024 includes it
        // as well.
        Require(static_cast<std::size_t>(length) == items.size() + 1 && length <= 1024,
                "a template's length is wrong");
    }
    char* text = nullptr;
    int32_t length = 0;
    // Asks the first index past the end, which is 0 for an empty listing.
    Require(RQMM_getJobTemplateItem(&server, count, &text, &length, nullptr) == code::kItemNotFound,
            "a template past the end answered");
}

void Localization(CorvaneServerHandle& server) {
    for (const char* locale : {"de_DE", "en"}) {
        LocalHandle local{};
        // A locale whose session does not open is skipped, not treated as a broken rule.
        if (LOCL_openSession(&server, 0, locale, "Cp1252", &local, nullptr) != code::kOk) continue;
        for (const char* key : {"print-color-mode", "high", "monochrome", "unheard-of"}) {
            char* text = nullptr;
            if (LOCL_getString(&local, key, &text, nullptr) == code::kOk) HandedText(text);
        }
        Require(LOCL_closeSession(&local, nullptr) == code::kOk, "the localization session does not close");
    }
}

}  // namespace

void RunBridgeReplay(const BridgeReplay& replay) {
    // Decoded once (as the HTTP transport decodes each reply), handed out as copies.
    std::optional<ipp::Message> decoded(std::in_place);
    // A failed decode may leave a half-filled message; emptying the optional makes Exchange answer
    // kProtocolError instead.
    if (!ipp::Decode(replay.reply, *decoded).ok) decoded.reset();
    Install(replay, decoded);
    static CorvaneServerHandle server{};  // one address: the kept template listing is replaced, not piled up
    if (INIT_connectToServer("printer.fuzz", &server, nullptr) != code::kOk) return;
    char** names = nullptr;
    int32_t count = 0;
    std::string device;
    if (DEV_getPrettyDeviceNameList(&server, &names, &count, nullptr) == code::kOk) {
        Require(count >= 0 && (count == 0 || names != nullptr), "a device list is malformed");
        for (int32_t i = 0; i < count; ++i) {
            // Each name is released before the array that holds its pointer. The first one is kept
            // as the device for the color session.
            std::string name = HandedText(names[i]);
            if (i == 0) device = std::move(name);
        }
        Require(corvane_free(names) == 0, "a device list is not released");
    }
    Attributes(server);
    ColorKeys(server, device.c_str());
    Templates(server);
    Localization(server);
    Require(INIT_disconnectFromServer(&server, nullptr) == code::kOk, "the connection does not close");
}

}  // namespace vezavodi::fuzz
