#include "panel_options.h"

#include <array>
#include <string_view>

#include "common/bundled_samples.h"
#include "common/call_limit.h"

namespace vezavodi::panel {

namespace {

struct PageName {
    std::string_view name;
    Page page;
};
constexpr std::array<PageName, kPageCount> kPageNames = {{{"trays", kTraysPage},
                                                          {"supplies", kSuppliesPage},
                                                          {"features", kFeaturesPage},
                                                          {"color", kColorPage},
                                                          {"templates", kTemplatesPage}}};

std::optional<Page> PageNamed(std::string_view name) {
    for (const auto& entry : kPageNames) {
        if (entry.name == name) return entry.page;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PanelOptions> ParseOptions(int argc, const char* const* argv, const std::string& defaultPpd) {
    PanelOptions panel;
    tools::ConnectionOptions& options = panel.connection;
    options.ppdPath = defaultPpd;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        const std::string value = argv[++i];
        if (name == "--ppd") {
            options.ppdPath = value;
        } else if (name == "--server") {
            options.server = value;
        } else if (name == "--ipp") {
            options.ppdPath = tools::SamplePath(tools::kIppBridgePpd);
            options.server = value;
            options.ipp = true;
        } else if (name == "--device") {
            options.device = value;
        } else if (name == "--locale") {
            options.locale = value;
        } else if (name == "--encoding") {
            options.encoding = value;
        } else if (name == "--timeout") {
            panel.timeoutSeconds = tools::ParseTimeoutSeconds(value);
            if (!panel.timeoutSeconds) return std::nullopt;
        } else if (const auto page = PageNamed(value); name == "--page" && page) {
            panel.firstPage = *page;
        } else {
            return std::nullopt;
        }
    }
    return panel;
}

}  // namespace vezavodi::panel
