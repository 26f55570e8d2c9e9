#include "commands.h"

#include <algorithm>
#include <iostream>
#include <ostream>

#include "common/printer_status.h"
#include "render.h"

namespace vezavodi::query {
namespace {

using nlohmann::json;

json DeviceJson(const ConnectionOptions& options) {
    return options.device ? json(*options.device) : json(nullptr);
}

void PrintHeading(std::ostream& out, const ConnectionOptions& options) {
    out << "Printer at " << options.ShownServer() << " ("
        << (options.device ? "device " + *options.device : std::string("the server's first device"))
        << ")\n\n";
}

}  // namespace

PartsOutcome RunStatusReport(const CommandContext& context, std::ostream& out) {
    Connection connection(context.connection);
    AttributeSession session(connection);
    const StatusReport report = ReadStatusReport(connection.handle());
    if (context.json) {
        PartsJson document;
        document.Add("server", context.connection.ShownServer());
        document.Add("device", DeviceJson(context.connection));
        document.AddTrays(report.trays);
        document.AddColorants(report.colorants);
        document.AddFeatures(report.features);
        PrintJson(out, document.Document());
    } else {
        PrintHeading(out, context.connection);
        PrintTrays(out, report.trays);
        out << "\n";
        PrintColorants(out, report.colorants);
        out << "\n";
        PrintFeatures(out, report.features);
    }
    return {report.failures, report.AnythingAnswered()};
}

PartsOutcome RunTrays(const CommandContext& context, std::ostream& out) {
    Connection connection(context.connection);
    AttributeSession session(connection);
    PartsOutcome outcome;
    const auto trays = ReadTrays(connection.handle(), outcome.failures);
    outcome.anythingAnswered = !trays.Failed();
    if (!context.json) {
        PrintTrays(out, trays);
        return outcome;
    }
    PartsJson document;
    document.AddTrays(trays);
    PrintJson(out, document.Document());
    return outcome;
}

PartsOutcome RunColorants(const CommandContext& context, std::ostream& out) {
    Connection connection(context.connection);
    AttributeSession session(connection);
    PartsOutcome outcome;
    const auto colorants = ReadColorants(connection.handle(), outcome.failures);
    outcome.anythingAnswered = !colorants.Failed();
    if (!context.json) {
        PrintColorants(out, colorants);
        return outcome;
    }
    PartsJson document;
    document.AddColorants(colorants);
    PrintJson(out, document.Document());
    return outcome;
}

PartsOutcome RunFeatures(const CommandContext& context, std::ostream& out) {
    Connection connection(context.connection);
    AttributeSession session(connection);
    PartsOutcome outcome;
    const auto features = ReadFeatures(connection.handle(), outcome.failures);
    outcome.anythingAnswered = std::any_of(features.features.begin(), features.features.end(),
                                           [](const Feature& feature) { return !feature.value.Failed(); });
    if (!context.json) {
        PrintFeatures(out, features);
        return outcome;
    }
    PartsJson document;
    document.AddFeatures(features);
    PrintJson(out, document.Document());
    return outcome;
}

void RunColorDefaults(const CommandContext& context, std::ostream& out) {
    Connection connection(context.connection);
    ColorSession session(connection);
    if (session.LocaleNote()) std::cerr << "vezavodi-query: " << *session.LocaleNote() << "\n";
    const auto keys = ReadColorKeys(connection.handle(), DisplayEncoding(context.connection));
    if (context.json) return PrintJson(out, {{"colorDefaults", ColorKeysJson(keys)}});
    PrintColorKeys(out, keys);
}

void RunColorSet(const CommandContext& context, const std::string& key, const std::string& option,
                 std::ostream& out) {
    Connection connection(context.connection);
    ColorSession session(connection);
    SelectColorOption(connection.handle(), key, option);
    if (context.json) return PrintJson(out, {{"key", key}, {"selected", option}, {"saved", true}});
    out << key << ": " << option << " selected and saved\n";
}

void RunJobTemplates(const CommandContext& context, std::ostream& out) {
    Connection connection(context.connection);
    const auto templates = ReadJobTemplates(connection.handle());
    if (context.json) return PrintJson(out, JobTemplatesJson(templates));
    PrintJobTemplates(out, templates);
}

}  // namespace vezavodi::query
