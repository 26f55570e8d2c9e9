#include "cups_printer.h"

#include <cups/cups.h>

#include <string_view>

namespace vezavodi::bench {

CupsPrinter::CupsPrinter(const std::string& uri) : uri_(uri) {
    char scheme[32], userpass[256], host[256], resource[1024];
    int port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, userpass, sizeof userpass,
                        host, sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK) {
        return;
    }
    resource_ = resource;
    const http_encryption_t encryption =
        std::string_view(scheme) == "ipps" ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED;
    http_ = httpConnect2(host, port, nullptr, AF_UNSPEC, encryption, 1, 30000, nullptr);
}

CupsPrinter::~CupsPrinter() {
    if (http_ != nullptr) httpClose(http_);
}

int CupsPrinter::GetPrinterAttributes(const std::vector<std::string>& requested) {
    if (http_ == nullptr) return -1;
    std::vector<const char*> names;
    names.reserve(requested.size());
    for (const auto& name : requested) names.push_back(name.c_str());
    ipp_t* request = NewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(names.size()), nullptr, names.data());
    return Send(request, IPP_TAG_PRINTER, false);
}

int CupsPrinter::GetSubscriptions() {
    if (http_ == nullptr) return -1;
    ipp_t* request = NewRequest(IPP_OP_GET_SUBSCRIPTIONS);
    ippAddBoolean(request, IPP_TAG_OPERATION, "my-subscriptions", 0);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "notify-recipient-uri");
    return Send(request, IPP_TAG_SUBSCRIPTION, true);
}

ipp_t* CupsPrinter::NewRequest(int operation) const {
    ipp_t* request = ippNewRequest(static_cast<ipp_op_t>(operation));
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri_.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

int CupsPrinter::Send(ipp_t* request, int countedGroup, bool notFoundIsEmpty) {
    ipp_t* response = cupsDoRequest(http_, request, resource_.c_str());  // frees the request
    const ipp_status_t status = response != nullptr ? ippGetStatusCode(response) : IPP_STATUS_ERROR_INTERNAL;
    int count = -1;
    if (notFoundIsEmpty && status == IPP_STATUS_ERROR_NOT_FOUND) {
        count = 0;
    } else if (status <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        count = 0;
        for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute != nullptr;
             attribute = ippNextAttribute(response)) {
            if (ippGetGroupTag(attribute) == countedGroup) ++count;
        }
    }
    ippDelete(response);
    return count;
}

bool CupsFirstReport(CupsPrinter& cups, const std::vector<std::string>& requested) {
    return cups.GetPrinterAttributes(requested) > 0 && cups.GetSubscriptions() >= 0;
}

}  // namespace vezavodi::bench
