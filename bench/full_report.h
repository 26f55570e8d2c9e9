// The status report vezavodi-query reads through VEZAVODI: attribute session
// open, every tray with all its outputs, every colorant, the printer features,
// e-mail notification, attribute session close.
#pragma once

#include <cstdint>

#include "vezavodi.h"

namespace vezavodi::bench {

struct ReportTotals {
    int32_t trays = 0;
    int32_t colorants = 0;
    int32_t featuresAnswered = 0;  // features the printer reports (the others are "key not found")
    int32_t emailEnabled = 0;
};

// Reads one full report on a connected context: QUERY_RESULT_OK, or the
// first failing result (the session is closed again in either case).
int32_t ReadFullReport(VEZAVODI_HANDLE& handle, ReportTotals& totals);

}  // namespace vezavodi::bench
