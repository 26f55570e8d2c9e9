// A build of the bridge library whose transport is the scripted fake serving
// the canned printer ("Office Color 5000" at any address), so VEZAVODI can be
// run against the bridge through its real loading path without a network.
// Color defaults set with Set-Printer-Attributes are kept by the fake printer
// for the rest of the process.
#include <mutex>

#include "fake_transport.h"

namespace ippbridge::test {
namespace {

struct ScriptedPrinter {
    FakeServer server;
    std::vector<ipp::Attribute> printer = CannedPrinterAttributes();

    ScriptedPrinter() {
        server.files["http://printer.test:631/strings/en.strings"] =
            "\"print-color-mode\" = \"Color mode (printer)\";\n\"print-color-mode.monochrome\" = \"Black and "
            "white\";\n";
        server.handler = [this](const std::string&, const ipp::Message& request, ipp::Message& reply) {
            switch (static_cast<ipp::Operation>(request.code)) {
                case ipp::Operation::CupsGetPrinters:
                    reply.code = 0x0400;
                    return;
                case ipp::Operation::GetPrinterAttributes:
                    reply = Reply(0, printer);
                    return;
                case ipp::Operation::GetSubscriptions: {
                    reply = Reply(0);
                    ipp::AttributeGroup group;
                    group.tag = ipp::GroupTag::Subscription;
                    group.attributes.push_back(
                        Keywords("notify-recipient-uri", {"mailto:ops@example.test"}, ipp::ValueTag::Uri));
                    reply.groups.push_back(std::move(group));
                    return;
                }
                case ipp::Operation::SetPrinterAttributes:
                    for (const ipp::AttributeGroup* group : request.Groups(ipp::GroupTag::Printer)) {
                        for (const auto& attribute : group->attributes) Replace(printer, attribute);
                    }
                    reply = Reply(0);
                    return;
                default:
                    return;
            }
        };
        server.Install();
    }
};

const ScriptedPrinter scripted;

}  // namespace
}  // namespace ippbridge::test
