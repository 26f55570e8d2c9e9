#include "ipptool_test_file.h"

#include <fstream>

namespace vezavodi::bench {
namespace {

constexpr const char* kOperationHead =
    "  GROUP operation-attributes-tag\n"
    "  ATTR charset attributes-charset utf-8\n"
    "  ATTR naturalLanguage attributes-natural-language en\n"
    "  ATTR uri printer-uri $uri\n"
    "  ATTR name requesting-user-name $user\n";

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
    return text;
}

}  // namespace

bool WriteIpptoolTestFile(const std::string& path, const std::vector<std::string>& requested) {
    std::ofstream out(path, std::ios::trunc);
    out << "{\n  NAME \"Get-Printer-Attributes\"\n  OPERATION Get-Printer-Attributes\n"
        << kOperationHead << "  ATTR keyword requested-attributes " << Joined(requested)
        << "\n  STATUS successful-ok\n}\n"
        << "{\n  NAME \"Get-Subscriptions\"\n  OPERATION Get-Subscriptions\n"
        << kOperationHead
        << "  ATTR boolean my-subscriptions false\n"
           "  ATTR keyword requested-attributes notify-recipient-uri\n"
           "  STATUS successful-ok\n  STATUS client-error-not-found\n}\n";
    return static_cast<bool>(out);
}

}  // namespace vezavodi::bench
