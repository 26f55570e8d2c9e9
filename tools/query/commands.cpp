/*
 * Runs one printer command per function: connect, open a session where the reads need one, read
 * everything into values, then print them as JSON or as text. The session is declared after the
 * connection and so is destroyed first, while the handle still exists. Exceptions from any step
 * pass through to the caller, which turns them into an exit code.
 */
#include "commands.h"

#include <ostream>

#include "common/printer_status.h"
#include "render.h"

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

}  // namespace

// One attribute session serves all three reads.
void RunStatusReport(const CommandContext& context, std::ostream& out) {
    Connection connection(context.connection);
    AttributeSession session(connection);
    const auto trays = ReadTrays(connection.handle());
    const auto colorants = ReadColorants(connection.handle());
    const auto features = ReadFeatures(connection.handle());
    // Printing starts only after the last read has returned, so a failed read leaves no
    // half-written report on `out`.
    if (context.json) {
        PrintJson(out, {{"server", context.connection.ShownServer()},
                        {"device", DeviceJson(context.connection)},
                        {"trays", TraysJson(trays)},
                        {"colorants", ColorantsJson(colorants)},
                        {"features", FeaturesJson(features)}});
        return;
    }
    PrintHeading(out, context.connection);
    PrintTrays(out, trays);
    out << "\n";
    PrintColorants(out, colorants);
    out << "\n";
    PrintFeatures(out, features);
}

// Unlike the full report, this prints neither heading nor server and device, only the trays.
void RunTrays(const CommandContext& context, std::ostream& out) {
    Connection connection(context.connection);
    AttributeSession session(connection);
    const auto trays = ReadTrays(connection.handle());
    if (context.json) return PrintJson(out, {{"trays", TraysJson(trays)}});
    PrintTrays(out, trays);
}

void RunColorants(const CommandContext& context, std::ostream& out) {
    Connection connection(context.connection);
    AttributeSession session(connection);
    const auto colorants = ReadColorants(connection.handle());
    if (context.json) return PrintJson(out, {{"colorants", ColorantsJson(colorants)}});
    PrintColorants(out, colorants);
}

void RunFeatures(const CommandContext& context, std::ostream& out) {
    Connection connection(context.connection);
    AttributeSession session(connection);
    const auto features = ReadFeatures(connection.handle());
    if (context.json) return PrintJson(out, {{"features", FeaturesJson(features)}});
    PrintFeatures(out, features);
}

void RunColorDefaults(const CommandContext& context, std::ostream& out) {
    Connection connection(context.connection);
    ColorSession session(connection);
    // The encoding is derived from the same options the session was opened with; changing one
    // without the other could garble the display texts.
    const auto keys = ReadColorKeys(connection.handle(), DisplayEncoding(context.connection));
    if (context.json) return PrintJson(out, {{"colorDefaults", ColorKeysJson(keys)}});
    PrintColorKeys(out, keys);
}

void RunColorSet(const CommandContext& context, const std::string& key, const std::string& option,
                 std::ostream& out) {
    Connection connection(context.connection);
    ColorSession session(connection);
    // A failure throws here, so the confirmation below is reached only after the call has
    // returned. It repeats the arguments and does not read the selection back.
    SelectColorOption(connection.handle(), key, option);
    if (context.json) return PrintJson(out, {{"key", key}, {"selected", option}, {"saved", true}});
    out << key << ": " << option << " selected and saved\n";
}

void RunJobTemplates(const CommandContext& context, std::ostream& out) {
    // No session is opened: the job-template calls work on the connection's handle alone.
    Connection connection(context.connection);
    const auto templates = ReadJobTemplates(connection.handle());
    if (context.json) return PrintJson(out, JobTemplatesJson(templates));
    PrintJobTemplates(out, templates);
}

}  // namespace vezavodi::query
