// The certificate pin a command adds, said once on standard error with its
// fingerprint, as a user would want to compare it with the printer's own.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "common/printer_session.h"

namespace vezavodi::query {

class FirstPinWatch {
public:
    // Notes whether the IPP server of `options` has a pin now (nothing to
    // watch for other libraries, or when the pins cannot be read).
    explicit FirstPinWatch(const tools::ConnectionOptions& options);

    // Says the pin that the server got since, if any.
    void Report(std::ostream& err) const;

private:
    std::optional<std::string> server_;  // "host:port", watched while it has no pin
};

}  // namespace vezavodi::query
