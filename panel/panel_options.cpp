#include "panel_options.h"

#include <string_view>

namespace vezavodi::panel {

std::optional<tools::ConnectionOptions> ParseOptions(int argc, const char* const* argv,
                                                     const std::string& defaultPpd) {
    tools::ConnectionOptions options;
    options.ppdPath = defaultPpd;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        const std::string value = argv[++i];
        if (name == "--ppd") {
            options.ppdPath = value;
        } else if (name == "--server") {
            options.server = value;
        } else if (name == "--device") {
            options.device = value;
        } else if (name == "--locale") {
            options.locale = value;
        } else if (name == "--encoding") {
            options.encoding = value;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace vezavodi::panel
