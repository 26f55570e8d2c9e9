/*
 * Turns the command line into the panel's options. Arguments are taken in pairs, a name and its
 * value, from left to right, and the first one that does not fit ends the parse. The result is one
 * of three: options, a request for help, or a text telling what is wrong. Since values are stored
 * as they are met, a later option overrides an earlier one.
 */
#include "panel_options.h"

#include <array>
#include <string_view>

#include "common/bundled_samples.h"
#include "common/call_limit.h"
#include "common/failure_kind.h"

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

// The match is exact, case included.
std::optional<Page> PageNamed(std::string_view name) {
    for (const auto& entry : kPageNames) {
        if (entry.name == name) return entry.page;
    }
    return std::nullopt;
}

// A name listed here passes the first check in ParseOptions and needs a branch there too: one
// without falls through to the last, where its value is read as a page name, as is meant for
// --page.
constexpr std::array<std::string_view, 10> kOptionNames = {"--ppd",    "--server", "--ipp",      "--snmp",
                                                           "--device", "--locale", "--encoding", "--timeout",
                                                           "--page",   "--refresh"};

// A whole number of seconds in 0..kMostRefreshSeconds.
std::optional<int> SecondsOf(std::string_view text) {
    // Five characters at most keep the sum below 100000, so it cannot overflow. Leading zeros
    // count: "00060" is 60, "000060" is refused, as are signs and blanks.
    if (text.empty() || text.size() > 5) return std::nullopt;
    int seconds = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        seconds = seconds * 10 + (c - '0');
    }
    if (seconds > kMostRefreshSeconds) return std::nullopt;
    return seconds;
}

bool IsOption(std::string_view name) {
    for (const auto option : kOptionNames) {
        if (option == name) return true;
    }
    return false;
}

// The longest word of an argument a message quotes whole.
constexpr std::size_t kShownArgument = 60;

}  // namespace

ParsedCommandLine ParseOptions(int argc, const char* const* argv, const std::string& defaultPpd) {
    PanelOptions panel;
    tools::ConnectionOptions& options = panel.connection;
    options.ppdPath = defaultPpd;
    const auto problem = [](std::string text) {
        return ParsedCommandLine{std::nullopt, false, std::move(text)};
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        // Seen only where an option's name is expected; after --server it would be the address.
        if (name == "--help" || name == "-h" || name == "/?") return {std::nullopt, true, ""};
        if (!IsOption(name)) return problem("unknown option " + tools::CutForDisplay(name, kShownArgument));
        if (i + 1 >= argc) return problem(std::string(name) + " needs a value");
        // The value is taken whatever it looks like, and the step past it keeps the loop on names.
        const std::string value = argv[++i];
        if (name == "--ppd") {
            options.ppdPath = value;
        } else if (name == "--server") {
            options.server = value;
        } else if (name == "--ipp" || name == "--snmp") {
            // A bridge option sets the PPD, the address and the ipp flag at once. A --ppd after
            // --ipp replaces the path and keeps the rest; a --snmp after --ipp replaces all three.
            options.ppdPath =
                tools::SamplePath(name == "--ipp" ? tools::kIppBridgePpd : tools::kSnmpBridgePpd);
            options.server = value;
            options.ipp = name == "--ipp";
        } else if (name == "--device") {
            options.device = value;
        } else if (name == "--locale") {
            options.locale = value;
        } else if (name == "--encoding") {
            options.encoding = value;
        } else if (name == "--timeout") {
            panel.timeoutSeconds = tools::ParseTimeoutSeconds(value);
            if (!panel.timeoutSeconds)
                return problem("--timeout takes whole seconds from 1 to " +
                               std::to_string(tools::kMaxTimeoutSeconds) + ", not " +
                               tools::CutForDisplay(value, kShownArgument));
        } else if (name == "--refresh") {
            const auto seconds = SecondsOf(value);
            if (!seconds)
                return problem("--refresh takes whole seconds from 0 to 86400, not " +
                               tools::CutForDisplay(value, kShownArgument));
            panel.refreshSeconds = *seconds;
        } else if (const auto page = PageNamed(value)) {
            panel.firstPage = *page;
        } else {
            return problem("unknown page " + tools::CutForDisplay(value, kShownArgument) +
                           ": trays, supplies, features, color or templates");
        }
    }
    return {panel, false, ""};
}

}  // namespace vezavodi::panel
