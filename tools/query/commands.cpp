/*
 * Carries out the commands, each on a connection of its own that closes when the function returns.
 * The attribute commands open an AttributeSession on it, the color commands a ColorSession, and
 * the job templates use the bare connection. Reading comes before printing, so a failure thrown
 * while reading leaves the output empty. Trays, colorants and features share RunOnePart, which
 * takes the reading, the judging and the two ways of printing as functions; the full report reads
 * all three parts in one go.
 */
#include "query/commands.h"

#include <algorithm>
#include <iostream>
#include <ostream>

#include "common/printer_status.h"
#include "query/render.h"

namespace vezavodi::query {
namespace {

using nlohmann::json;

// Without a chosen device the value is null, so the "device" key is present in either case.
json DeviceJson(const ConnectionOptions& options) {
    return options.device ? json(*options.device) : json(nullptr);
}

void PrintHeading(std::ostream& out, const ConnectionOptions& options) {
    out << "Printer at " << options.ShownServer() << " ("
        << (options.device ? "device " + *options.device : std::string("the server's first device"))
        << ")\n\n";
}

// Reads one part of the status report and prints it as text or as a JSON document.
template <typename Read, typename Answered, typename Print, typename Add>
PartsOutcome RunOnePart(const CommandContext& context, std::ostream& out, Read read, Answered answered,
                        Print print, Add add) {
    // The session is declared after the connection it uses and is therefore destroyed first; the
    // other commands keep the same order.
    Connection connection(context.connection);
    AttributeSession session(connection);
    PartsOutcome outcome;
    // The reader adds its failed queries to outcome.failures instead of ending the command, so
    // what did answer can still be printed.
    const auto part = read(connection.handle(), outcome.failures);
    // Weighed by the exit code only when failures were recorded: it tells a partial reading from
    // one that got nothing.
    outcome.anythingAnswered = answered(part);
    if (!context.json) {
        print(out, part);
        return outcome;
    }
    // Holds this one part, without the "server" and "device" keys that the full report adds.
    PartsJson document;
    add(document, part);
    PrintJson(out, document.Document());
    return outcome;
}

}  // namespace

PartsOutcome RunStatusReport(const CommandContext& context, std::ostream& out) {
    Connection connection(context.connection);
    AttributeSession session(connection);
    // One call reads all parts, so the text and JSON forms below show the same reading.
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
    // Failures travel back beside the printed report, and the caller shows them with their hints.
    return {report.failures, report.AnythingAnswered()};
}

PartsOutcome RunTrays(const CommandContext& context, std::ostream& out) {
    return RunOnePart(
        context, out, [](auto handle, auto& failures) { return ReadTrays(handle, failures); },
        [](const auto& trays) { return !trays.Failed(); },
        [](std::ostream& text, const auto& trays) { PrintTrays(text, trays); },
        [](PartsJson& document, const auto& trays) { document.AddTrays(trays); });
}

PartsOutcome RunColorants(const CommandContext& context, std::ostream& out) {
    return RunOnePart(
        context, out, [](auto handle, auto& failures) { return ReadColorants(handle, failures); },
        [](const auto& colorants) { return !colorants.Failed(); },
        [](std::ostream& text, const auto& colorants) { PrintColorants(text, colorants); },
        [](PartsJson& document, const auto& colorants) { document.AddColorants(colorants); });
}

PartsOutcome RunFeatures(const CommandContext& context, std::ostream& out) {
    return RunOnePart(
        context, out, [](auto handle, auto& failures) { return ReadFeatures(handle, failures); },
        [](const auto& features) {
            // Features fail one by one, so a single value that was read counts as an answer. An
            // empty list gives false, as any_of does on an empty range.
            return std::any_of(features.features.begin(), features.features.end(),
                               [](const Feature& feature) { return !feature.value.Failed(); });
        },
        [](std::ostream& text, const auto& features) { PrintFeatures(text, features); },
        [](PartsJson& document, const auto& features) { document.AddFeatures(features); });
}

void RunColorDefaults(const CommandContext& context, std::ostream& out) {
    Connection connection(context.connection);
    ColorSession session(connection);
    // Goes to standard error so that the JSON on standard output stays parseable.
    if (session.LocaleNote()) std::cerr << "vezavodi-query: " << *session.LocaleNote() << "\n";
    // The encoding is passed along so that the reader can tell how the display texts are encoded.
    const auto keys = ReadColorKeys(connection.handle(), DisplayEncoding(context.connection));
    if (context.json) return PrintJson(out, {{"colorDefaults", ColorKeysJson(keys)}});
    PrintColorKeys(out, keys);
}

void RunColorSet(const CommandContext& context, const std::string& key, const std::string& option,
                 std::ostream& out) {
    Connection connection(context.connection);
    ColorSession session(connection);
    // A failure here throws, so the lines below run only after the call returned; that is why
    // "saved" can be a literal true.
    SelectColorOption(connection.handle(), key, option);
    if (context.json) return PrintJson(out, {{"key", key}, {"selected", option}, {"saved", true}});
    out << key << ": " << option << " selected and saved\n";
}

void RunJobTemplates(const CommandContext& context, std::ostream& out) {
    Connection connection(context.connection);
    // Reads through the connection alone; no attribute or color session is opened for templates.
    const auto templates = ReadJobTemplates(connection.handle());
    if (context.json) return PrintJson(out, JobTemplatesJson(templates));
    PrintJobTemplates(out, templates);
}

}  // namespace vezavodi::query
