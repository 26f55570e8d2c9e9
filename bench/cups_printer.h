// The baseline of the bridge rows: a printer asked directly with libcups, on
// one HTTP connection kept for the object's life (as the bridge keeps its own).
#pragma once

#include <string>
#include <vector>

typedef struct _http_s http_t;
typedef struct _ipp_s ipp_t;

namespace vezavodi::bench {

class CupsPrinter {
public:
    // Connects to the host and port of `uri` (ipp://host:port/resource; over
    // TLS from the start for ipps://).
    explicit CupsPrinter(const std::string& uri);
    ~CupsPrinter();
    CupsPrinter(const CupsPrinter&) = delete;
    CupsPrinter& operator=(const CupsPrinter&) = delete;

    bool connected() const { return http_ != nullptr; }

    // One Get-Printer-Attributes request for `requested`: the number of
    // printer attributes in a successful reply, else -1.
    int GetPrinterAttributes(const std::vector<std::string>& requested);
    // One Get-Subscriptions request for every user's subscriptions' recipients,
    // as the bridge asks when it reads e-mail notification: the number of
    // subscription attributes in a successful reply (0 for "not found"), else -1.
    int GetSubscriptions();

private:
    // A request of `operation` for this printer, as this user.
    ipp_t* NewRequest(int operation) const;
    // Sends `request` (freeing it): the number of the reply's attributes in
    // group `countedGroup`, or -1 when it failed.
    int Send(ipp_t* request, int countedGroup, bool notFoundIsEmpty);

    std::string uri_;
    std::string resource_;
    http_t* http_ = nullptr;
};

// What a new libcups connection asks for the report: Get-Printer-Attributes
// for `requested` and Get-Subscriptions (the bridge's two requests); false
// when a request failed.
bool CupsFirstReport(CupsPrinter& cups, const std::vector<std::string>& requested);

}  // namespace vezavodi::bench
