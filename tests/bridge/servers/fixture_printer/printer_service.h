// The fixture printer's answers to IPP requests, from its attribute file.
//
// Get-Printer-Attributes answers the printer group, only the attributes
// named by requested-attributes when it is given ("all" and the group names
// printer-description, job-template and printer-defaults ask for every one).
// Get-Subscriptions answers the file's subscription groups (client-error-
// not-found when it has none). Set-Printer-Attributes replaces the printer
// attributes it names that the printer has (kept in memory until the printer
// ends; others are ignored: successful-ok-ignored-or-substituted-attributes). Any other
// operation, CUPS-Get-Printers among them, gets server-error-operation-not-
// supported: the fixture is a printer, not a server. With
// `refuseVersion2`, a request of IPP/2.x gets server-error-version-not-
// supported (an IPP/1.1 reply), as printers that speak 1.1 only answer.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "ipp_message.h"

namespace fixture_printer {

struct ServiceOptions {
    bool refuseVersion2 = false;
};

// What a request was, for the printer's log.
struct Answered {
    uint16_t operation = 0;
    uint8_t versionMajor = 0, versionMinor = 0;
    uint16_t status = 0;
};

class PrinterService {
public:
    PrinterService(std::vector<ippbridge::ipp::AttributeGroup> groups, ServiceOptions options);

    // The reply to one encoded request; an undecodable one gets
    // client-error-bad-request. Safe to call from many threads at once.
    std::string Answer(std::string_view requestBytes, Answered& answered);

private:
    ippbridge::ipp::Message Reply(const ippbridge::ipp::Message& request);
    void PrinterAttributes(const ippbridge::ipp::Message& request, ippbridge::ipp::Message& reply);
    void Subscriptions(ippbridge::ipp::Message& reply);
    void SetPrinterAttributes(const ippbridge::ipp::Message& request, ippbridge::ipp::Message& reply);

    ServiceOptions options_;
    std::mutex mutex_;  // over groups_
    std::vector<ippbridge::ipp::AttributeGroup> groups_;
};

}  // namespace fixture_printer
