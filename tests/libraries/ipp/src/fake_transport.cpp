#include "fake_transport.h"

#include <algorithm>

namespace ippbridge::test {

std::vector<std::string> RecordedRequest::requested() const {
    std::vector<std::string> names;
    if (const ipp::Attribute* requested = message.Find(ipp::GroupTag::Operation, "requested-attributes")) {
        for (const auto& value : requested->values) names.push_back(value.text);
    }
    return names;
}

std::string RecordedRequest::language() const {
    const ipp::Attribute* language = message.Find(ipp::GroupTag::Operation, "attributes-natural-language");
    return language ? std::string(language->FirstText()) : "";
}

namespace {

class FakeTransport : public net::IppTransport {
public:
    explicit FakeTransport(FakeServer& server) : server_(server) {}

    int32_t Exchange(std::string_view resourcePath, const ipp::Message& request, ipp::Message& response,
                     net::Clock::time_point /*deadline*/) override {
        const std::lock_guard<std::mutex> lock(server_.answering);
        server_.requests.push_back(RecordedRequest{std::string(resourcePath), request});
        if (server_.failExchanges != 0) return server_.failExchanges;
        response = ipp::Message{};
        response.code = 0x0501;
        response.requestId = request.requestId;
        if (server_.handler) server_.handler(std::string(resourcePath), request, response);
        return 0;
    }

    int32_t Fetch(std::string_view uri, std::string& body, net::Clock::time_point /*deadline*/) override {
        const std::lock_guard<std::mutex> lock(server_.answering);
        server_.fetched.emplace_back(uri);
        if (server_.failFetches != 0) return server_.failFetches;
        const auto found = server_.files.find(std::string(uri));
        if (found == server_.files.end()) return net::kProtocolError;  // HTTP 404
        body = found->second;
        return 0;
    }

private:
    FakeServer& server_;
};

std::optional<net::PrinterAddress> ParseForTests(std::string_view text) {
    net::PrinterAddress address;
    std::string_view rest = text;
    if (rest.rfind("ipp://", 0) == 0) rest.remove_prefix(6);
    const std::size_t slash = rest.find('/');
    if (slash != std::string_view::npos) {
        address.path = std::string(rest.substr(slash));
        address.pathGiven = true;
        rest = rest.substr(0, slash);
    }
    const std::size_t colon = rest.find(':');
    if (colon != std::string_view::npos) {
        const std::string port(rest.substr(colon + 1));
        if (port.empty() || port.find_first_not_of("0123456789") != std::string::npos || port.size() > 5) {
            return std::nullopt;
        }
        const int number = std::stoi(port);
        if (number <= 0 || number > 65535) return std::nullopt;
        address.port = static_cast<uint16_t>(number);
        rest = rest.substr(0, colon);
    }
    if (rest.empty() || rest.find(' ') != std::string_view::npos) return std::nullopt;
    address.host = std::string(rest);
    return address;
}

}  // namespace

void FakeServer::Install() {
    SetTransportFactory(TransportFactory{
        ParseForTests, [this](const net::PrinterAddress& address, const net::Timeouts& timeouts) {
            const std::lock_guard<std::mutex> lock(answering);
            openedHosts.push_back(address.host);
            openedWith = timeouts;
            return std::make_unique<FakeTransport>(*this);
        }});
}

std::size_t FakeServer::Count(ipp::Operation operation) const {
    return static_cast<std::size_t>(std::count_if(
        requests.begin(), requests.end(),
        [&](const RecordedRequest& r) { return r.operation() == static_cast<uint16_t>(operation); }));
}

ipp::Attribute Keywords(const std::string& name, std::vector<std::string> values, ipp::ValueTag tag) {
    ipp::Attribute attribute{name, {}};
    for (const auto& value : values) attribute.values.push_back(ipp::Value::String(tag, value));
    return attribute;
}

ipp::Attribute Integers(const std::string& name, std::vector<int32_t> values, ipp::ValueTag tag) {
    ipp::Attribute attribute{name, {}};
    for (int32_t value : values) {
        attribute.values.push_back(tag == ipp::ValueTag::Enum ? ipp::Value::Enum(value)
                                                              : ipp::Value::Integer(value));
    }
    return attribute;
}

ipp::Attribute Collections(const std::string& name, std::vector<std::vector<ipp::Attribute>> values) {
    ipp::Attribute attribute{name, {}};
    for (auto& members : values) attribute.values.push_back(ipp::Value::Collection(std::move(members)));
    return attribute;
}

ipp::Message Reply(uint16_t status, std::vector<ipp::Attribute> printerAttributes) {
    ipp::Message reply;
    reply.code = status;
    ipp::AttributeGroup operation;
    operation.tag = ipp::GroupTag::Operation;
    operation.attributes.push_back(Keywords("attributes-charset", {"utf-8"}, ipp::ValueTag::Charset));
    operation.attributes.push_back(
        Keywords("attributes-natural-language", {"en"}, ipp::ValueTag::NaturalLanguage));
    reply.groups.push_back(std::move(operation));
    if (!printerAttributes.empty()) {
        ipp::AttributeGroup printer;
        printer.tag = ipp::GroupTag::Printer;
        printer.attributes = std::move(printerAttributes);
        reply.groups.push_back(std::move(printer));
    }
    return reply;
}

void Replace(std::vector<ipp::Attribute>& attributes, ipp::Attribute attribute) {
    attributes.erase(std::remove_if(attributes.begin(), attributes.end(),
                                    [&](const ipp::Attribute& a) { return a.name == attribute.name; }),
                     attributes.end());
    if (!attribute.values.empty()) attributes.push_back(std::move(attribute));
}

std::vector<ipp::Attribute> CannedPrinterAttributes() {
    using ipp::ValueTag;
    auto media = [](const char* source, std::vector<ipp::Attribute> more) {
        std::vector<ipp::Attribute> members = {Keywords("media-source", {source})};
        for (auto& m : more) members.push_back(std::move(m));
        return members;
    };
    return {
        Keywords("printer-name", {"Office Color 5000"}, ValueTag::NameWithoutLanguage),
        Keywords("printer-make-and-model", {"Example Office Color 5000"}, ValueTag::TextWithoutLanguage),
        Keywords(
            "printer-input-tray",
            {"type=other;mediafeed=0;mediaxfeed=0;maxcapacity=-2;level=-2;status=0;name=auto;",
             "type=sheetFeedAutoRemovableTray;mediafeed=29700;mediaxfeed=21000;maxcapacity=250;level=125;"
             "status=0;name=main;",
             "type=sheetFeedAutoRemovableTray;mediafeed=27940;mediaxfeed=21590;maxcapacity=500;level=-2;"
             "status=0;name=tray-2;",
             "type=sheetFeedManual;mediafeed=0;mediaxfeed=0;maxcapacity=1;level=-3;status=0;name=by-pass-"
             "tray;"},
            ValueTag::OctetString),
        Collections("media-col-ready",
                    {media("main", {Keywords("media-size-name", {"iso_a4_210x297mm"}),
                                    Keywords("media-type", {"stationery"})}),
                     media("tray-2", {Collections("media-size", {{Integers("x-dimension", {21590}),
                                                                  Integers("y-dimension", {27940})}}),
                                      Keywords("media-type", {"stationery-coated"})})}),
        Keywords("marker-names",
                 {"Cyan Toner", "Magenta Toner", "Yellow Toner", "Black Toner", "Waste Toner Box"},
                 ValueTag::NameWithoutLanguage),
        Keywords("marker-colors", {"#00FFFF", "#FF00FF", "#FFFF00", "#000000", "none"},
                 ValueTag::NameWithoutLanguage),
        Keywords("marker-types", {"toner", "toner", "toner", "toner", "waste-toner"}),
        Integers("marker-levels", {70, 55, 90, -2, 40}),
        Integers("marker-high-levels", {100, 100, 100, 100, 100}),
        Keywords("sides-supported", {"one-sided", "two-sided-long-edge", "two-sided-short-edge"}),
        Integers("finishings-supported", {3, 4, 5, 13}, ValueTag::Enum),
        Keywords("output-bin-supported", {"face-down", "face-up"}),
        Keywords("ipp-features-supported", {"ipp-everywhere", "job-presets"}),
        Keywords("notify-schemes-supported", {"ippget", "mailto"}, ValueTag::UriScheme),
        Keywords("print-color-mode-default", {"color"}),
        Keywords("print-color-mode-supported", {"auto", "color", "monochrome"}),
        Integers("print-quality-default", {4}, ValueTag::Enum),
        Integers("print-quality-supported", {3, 4, 5}, ValueTag::Enum),
        Integers("operations-supported", {0x0002, 0x000B, 0x0013, 0x0016, 0x001A}, ValueTag::Enum),
        Keywords("printer-strings-uri", {"http://printer.test:631/strings/en.strings"}, ValueTag::Uri),
        Keywords("printer-strings-languages-supported", {"en", "de"}, ValueTag::NaturalLanguage),
        Integers("printer-config-change-time", {1700000000}),
        Collections(
            "job-presets-supported",
            {{Keywords("preset-name", {"Draft mono"}, ValueTag::NameWithoutLanguage),
              Keywords("print-color-mode", {"monochrome"}), Integers("print-quality", {3}, ValueTag::Enum)},
             {Keywords("preset-name", {"Booklet"}, ValueTag::NameWithoutLanguage),
              Integers("finishings", {13}, ValueTag::Enum), Keywords("sides", {"two-sided-short-edge"}),
              Collections("media-col", {{Keywords("media-size-name", {"iso_a4_210x297mm"})}})}}),
    };
}

}  // namespace ippbridge::test
