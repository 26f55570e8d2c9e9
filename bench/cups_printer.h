// The baseline of the bridge rows: a printer asked directly with libcups, on
// one HTTP connection kept for the object's life (as the bridge keeps its own).
#pragma once

#include <string>
#include <vector>

typedef struct _http_s http_t;

namespace vezavodi::bench {

class CupsPrinter {
public:
    // Connects to the host and port of `uri` (ipp://host:port/resource).
    explicit CupsPrinter(const std::string& uri);
    ~CupsPrinter();
    CupsPrinter(const CupsPrinter&) = delete;
    CupsPrinter& operator=(const CupsPrinter&) = delete;

    bool connected() const { return http_ != nullptr; }

    // One Get-Printer-Attributes request for `requested`: the number of
    // printer attributes in a successful reply, else -1.
    int GetPrinterAttributes(const std::vector<std::string>& requested);

private:
    std::string uri_;
    std::string resource_;
    http_t* http_ = nullptr;
};

}  // namespace vezavodi::bench
