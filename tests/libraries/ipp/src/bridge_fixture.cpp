#include "bridge_fixture.h"

namespace ippbridge::test {

void BridgeTest::SetUp() {
    server.handler = [this](const std::string& path, const ipp::Message& request, ipp::Message& reply) {
        const RecordedRequest recorded{path, request};
        switch (static_cast<ipp::Operation>(request.code)) {
            case ipp::Operation::CupsGetPrinters: {
                if (!cups) {
                    reply.code = 0x0400;  // client-error-bad-request: no printer-uri
                    return;
                }
                reply = Reply(queues.empty() ? 0x0406 : 0x0000);
                for (const auto& queue : queues) {
                    ipp::AttributeGroup group;
                    group.tag = ipp::GroupTag::Printer;
                    group.attributes.push_back(
                        Keywords("printer-name", {queue}, ipp::ValueTag::NameWithoutLanguage));
                    reply.groups.push_back(std::move(group));
                }
                return;
            }
            case ipp::Operation::GetPrinterAttributes: {
                if (cups && path.rfind("/printers/", 0) != 0) {
                    reply.code = 0x0406;
                    return;
                }
                auto attributes = printer;
                const std::string language = recorded.language();
                if (language.rfind("de", 0) == 0) {
                    for (auto& attribute : attributes) {
                        if (attribute.name == "printer-strings-uri") {
                            attribute.values.front().text = germanStringsUri;
                        }
                    }
                }
                reply = Reply(0x0000, attributes);
                return;
            }
            case ipp::Operation::GetSubscriptions: {
                reply = Reply(recipients.empty() ? 0x0406 : 0x0000);
                for (const auto& recipient : recipients) {
                    ipp::AttributeGroup group;
                    group.tag = ipp::GroupTag::Subscription;
                    group.attributes.push_back(
                        Keywords("notify-recipient-uri", {recipient}, ipp::ValueTag::Uri));
                    reply.groups.push_back(std::move(group));
                }
                return;
            }
            case ipp::Operation::CupsAddModifyPrinter:
            case ipp::Operation::SetPrinterAttributes:
                reply = Reply(saveStatus);
                return;
            default:
                return;
        }
    };
    server.files["http://printer.test:631/strings/de.strings"] =
        "/* German texts */\n"
        "\"print-color-mode\" = \"Farbmodus\";\n"
        "// options\n"
        "\"print-color-mode.monochrome\" = \"Einfarbig\";\n"
        "\"print-quality.5\" = \"Hohe Qualit\xC3\xA4t\";\n"
        "\"media-type.stationery\" = \"Normalpapier\";\n";
    server.Install();
}

void BridgeTest::TearDown() {
    INIT_disconnectFromServer(&handle, nullptr);
}

int32_t BridgeTest::Connect(const char* address) {
    return INIT_connectToNonStandardServer(address, "alice", nullptr, 8021, 2, 5, &handle, nullptr);
}

std::vector<std::string> BridgeTest::Values(AttributeHandle& attribute, const char* key, int32_t* result,
                                            std::vector<int32_t>* flags) {
    char** values = nullptr;
    int32_t* valueFlags = nullptr;
    int32_t count = -1;
    const int32_t called =
        ATTR_getAttributeValues(&attribute, nullptr, key, &values, &valueFlags, &count, nullptr);
    if (result != nullptr) *result = called;
    std::vector<std::string> texts;
    if (called != 0) return texts;
    for (int32_t i = 0; i < count; ++i) {
        texts.emplace_back(values[i]);
        if (flags != nullptr) flags->push_back(valueFlags[i]);
    }
    return texts;
}

std::string Take(char* handedOut) {
    if (handedOut == nullptr) return "(null)";
    std::string text = handedOut;
    EXPECT_EQ(corvane_free(handedOut), 0);
    return text;
}

}  // namespace ippbridge::test
