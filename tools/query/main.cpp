// vezavodi-query: asks a print controller about its printer through VEZAVODI,
// the way a driver's user interface does.
#include <CLI/CLI.hpp>
#include <array>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/address_secrets.h"
#include "common/bundled_samples.h"
#include "common/call_limit.h"
#include "common/page_size_note.h"
#include "query/commands.h"
#include "query/first_pin.h"
#include "query/progress_notice.h"
#include "query/query_error.h"
#include "query/security_commands.h"
#include "query/version.h"

namespace {

using namespace vezavodi::query;

// Shown below the help text. The codes are a contract with scripts, so this text has to change
// together with the constants returned below.
constexpr const char* kExitCodes =
    "Exit codes: 0 done (also when the printer does not report some parts); 1 a query failed and nothing "
    "could be read; 2 bad command line or address; 3 the communication library could not be loaded; 4 no "
    "connection to the server; 5 the server has no such device or queue; 6 some queries failed (shown in "
    "their parts), the rest was read; 7 the server did not answer in time; 8 the server refused the login.\n"
    "Environment: VEZAVODI_IPP_CALL_MS and VEZAVODI_SNMP_CALL_MS (milliseconds, 1 to 600000; default "
    "15000) limit one call to the IPP and SNMP bridges (--timeout sets both); VEZAVODI_IPP_CONNECT_MS "
    "(3000) and VEZAVODI_IPP_REPLY_MS (10000) one connection and one reply; VEZAVODI_SNMP_REPLY_MS (10000) "
    "the longest wait before a request is sent again.";

// The longest argument shown back whole in a message.
constexpr std::size_t kShownArgument = 200;
// VEZAVODI holds names of at most 127 characters.
constexpr std::size_t kLongestName = 127;

// The one format for failures, shared by a command that ended early and by the failed parts of a
// reading. It writes to standard error, which keeps standard output for results.
void PrintFailure(const std::string& doing, int32_t result, FailureStage stage, const HintContext& hints) {
    std::cerr << "vezavodi-query: " << doing << " failed: " << ResultName(result) << "\n"
              << "hint: " << FailureHint(result, stage, hints) << "\n";
}

// For a failure that ended the command: the exception carries the stage it happened in, which
// picks the hint and helps tell a missing connection from a failed query.
int Report(const QueryFailure& failure, const HintContext& hints) {
    PrintFailure(failure.what(), failure.result(), failure.stage(), hints);
    return ExitCodeOf(failure);
}

// The failed queries of a partial reading, each with its hint.
int Report(const PartsOutcome& outcome, const HintContext& hints) {
    // The stage is fixed to kQuery, because these failures were collected while parts were being
    // read, after the connection was made.
    for (const auto& failure : outcome.failures) {
        PrintFailure(failure.doing, failure.result, FailureStage::kQuery, hints);
    }
    // Failures are looked at first, so an outcome without any is a success whatever
    // anythingAnswered says. With failures, it parts 6 (some parts were read) from 1 (nothing
    // was).
    if (outcome.failures.empty()) return kExitOk;
    return outcome.anythingAnswered ? kExitPartial : kExitQueryFailed;
}

// Said once, before trays are read: VEZAVODI itself says nothing of it.
void WarnOfMissingPageSizes(const std::string& ppdPath) {
    // Only a warning: the command goes on, with or without a note.
    const auto note =
        vezavodi::tools::MissingPageSizeFileNote(ppdPath, vezavodi::tools::LoadedLibraryFolder());
    if (note) std::cerr << "vezavodi-query: warning: " << *note << "\n";
}

// A CLI11 validator accepts by returning an empty string and refuses by returning the message. The
// empty second argument is the description, which adds nothing to the help; the third is the
// validator's name.
CLI::Validator NonEmptyAddress() {
    return CLI::Validator(
        [](const std::string& text) {
            return text.empty() ? "an empty address: give a host name, host:port or a URI" : "";
        },
        "", "non-empty");
}

CLI::Validator FitsName() {
    return CLI::Validator(
        [](const std::string& text) {
            // Returns std::string() and not "", since both returns of the lambda must have one
            // type. 127 characters pass; 128 give "at most 127 characters (128 given)".
            if (text.size() <= kLongestName) return std::string();
            return "at most " + std::to_string(kLongestName) + " characters (" + std::to_string(text.size()) +
                   " given)";
        },
        "", "fits");
}

CLI::Validator TimeoutSeconds() {
    return CLI::Validator(
        [](const std::string& text) {
            // The text is only tested here; CLI11 converts it to the int itself afterwards.
            if (ParseTimeoutSeconds(text)) return std::string();
            return "whole seconds from 1 to " + std::to_string(kMaxTimeoutSeconds);
        },
        "", "seconds");
}

// A command-line error, said without repeating a long argument whole.
int ReportParseError(CLI::App& app, const CLI::ParseError& error) {
    // CLI11 also throws for --help and --version, with exit code 0; app.exit prints their text.
    // Real errors take the path below.
    if (error.get_exit_code() == 0) return app.exit(error) == 0 ? kExitOk : kExitUsage;
    // The message may quote what the user typed, so it is cut to kShownArgument.
    std::cerr << "vezavodi-query: " << CutForDisplay(error.what(), kShownArgument) << "\n"
              << "hint: `vezavodi-query --help` lists the options, commands and address forms\n";
    return kExitUsage;
}

using vezavodi::tools::BundledLibrary;
using vezavodi::tools::kBundledLibraries;

// The address given to each bundled library's option (--ipp, --snmp, ...),
// by its row in kBundledLibraries.
using BundledAddresses = std::array<std::optional<std::string>, std::size(kBundledLibraries)>;

// The bundled library whose option was given, with its address.
const BundledLibrary* ChosenBundled(const BundledAddresses& addresses, std::string& address) {
    // Stays null when no bundled option was given, and address is then left as it was. The loop
    // does not stop at a match, because the exclusions set in AddBundledOptions let at most one
    // row be filled.
    const BundledLibrary* chosen = nullptr;
    for (std::size_t row = 0; row < addresses.size(); ++row) {
        if (!addresses[row]) continue;
        chosen = &kBundledLibraries[row];
        address = *addresses[row];
    }
    return chosen;
}

// One option per bundled library that has one; each excludes --server, --ppd
// and the options before it.
void AddBundledOptions(CLI::App& app, BundledAddresses& addresses, CLI::Option* server, CLI::Option* ppd) {
    // The options made so far in this loop. Each new one excludes them all, so the third excludes
    // the first and second, and every pair is covered.
    std::vector<CLI::Option*> earlier;
    for (std::size_t row = 0; row < addresses.size(); ++row) {
        const BundledLibrary& library = kBundledLibraries[row];
        // A library without an option keeps its row empty, which ChosenBundled passes over; row
        // numbers therefore match in both tables.
        if (*library.option == '\0') continue;
        // CLI11 keeps a reference to addresses[row] and fills it during parsing, so the array must
        // live until then. --server and --ppd are excluded because main overwrites both values
        // when a bundled library is chosen.
        auto* option = app.add_option(std::string("--") + library.option, addresses[row], library.help)
                           ->excludes(server)
                           ->excludes(ppd);
        for (auto* before : earlier) option->excludes(before);
        option->check(NonEmptyAddress())->check(FitsName());
        earlier.push_back(option);
    }
}

}  // namespace

// Declares the command line, parses it, settles which library and server to use, and then runs one
// command. The declarations bind local variables that stay unset or at their defaults until
// app.parse. Commands for stored secrets and certificates return early; the rest share the checks,
// the notices and the failure handling at the end.
int main(int argc, char** argv) {
    CLI::App app{
        "Asks a print controller about its printer through VEZAVODI: trays, colorants, features, "
        "color defaults and job templates. Without a command: the full status report.",
        "vezavodi-query"};
    app.footer(kExitCodes);
    app.set_version_flag("--version", std::string("vezavodi-query ") + kToolVersion);

    CommandContext context;
    // Set before the options are declared, because capture_default_str copies the value at that
    // moment into the help text.
    context.connection.ppdPath = SamplePath(kProductionPpd);
    auto* server = app.add_option("--server", context.connection.server, "print server address")
                       ->capture_default_str()
                       ->check(NonEmptyAddress())
                       ->check(FitsName());
    app.add_option(
           "--device", context.connection.device,
           "device on the server (default: its first); with --ipp and a CUPS server, the queue asked at "
           "its own address; a device the server does not have ends with exit code 5")
        ->check(FitsName());
    auto* ppd = app.add_option("--ppd", context.connection.ppdPath,
                               "PPD file; its communication library is the same path ending in RPC")
                    ->capture_default_str();
    // An empty optional means that the option was not given, which ChosenBundled relies on.
    BundledAddresses bundledAddresses;
    AddBundledOptions(app, bundledAddresses, server, ppd);
    // Optional, so that without --timeout the limits from the environment or the defaults stay in
    // force.
    std::optional<int> timeout;
    app.add_option("--timeout", timeout,
                   "how long one call to an IPP or SNMP printer may wait, in seconds (1 to 600; default 15, "
                   "or VEZAVODI_IPP_CALL_MS / VEZAVODI_SNMP_CALL_MS): a printer that does not answer ends "
                   "with exit code 7")
        ->type_name("SECONDS")
        ->check(TimeoutSeconds());
    app.add_option("--locale", context.connection.locale, "locale of display texts (default: en)")
        ->check(FitsName());
    app.add_option("--encoding", context.connection.encoding, "encoding of display texts (default: Cp1252)")
        ->check(FitsName());
    app.add_flag("--json", context.json, "print JSON");
    // No command at all is allowed and means the full status report; two commands are refused.
    app.require_subcommand(0, 1);
    // The options above are taken after a command too (`trays --json`);
    // commands made after this inherit it.
    app.fallthrough();

    auto* trays = app.add_subcommand("trays", "input trays: levels, media, page sizes");
    auto* colorants = app.add_subcommand("colorants", "colorants and their supply levels");
    auto* features = app.add_subcommand("features", "printer features and e-mail notification");
    auto* color =
        app.add_subcommand("color", "color defaults: every key, its selected option and its options");
    auto* templates = app.add_subcommand("templates", "job templates: names, modified times, items");
    auto* colorSet = color->add_subcommand("set", "select OPTION for KEY and save it");
    // Filled only by `color set`, whose two arguments are both required.
    std::string key, option;
    colorSet->add_option("KEY", key, "color key")->required();
    colorSet->add_option("OPTION", option, "option to select")->required();
    // `color` may stand alone, and then lists the defaults.
    color->require_subcommand(0, 1);

    auto* credentials = app.add_subcommand(
        "credentials",
        "the stored secrets, one entry per thing they open: HOST USER an IPP login, snmp://HOST an SNMP "
        "community, snmpv3://USER@HOST an SNMPv3 user's authentication passphrase and "
        "snmpv3://USER@HOST#priv its privacy passphrase when it differs (HOST without port or path)");
    auto* credentialsSet = credentials->add_subcommand(
        "set",
        "store an entry; the password, community or passphrase is read from the terminal without echo");
    auto* credentialsForget = credentials->add_subcommand("forget", "remove an entry");
    auto* credentialsList = credentials->add_subcommand("list", "every entry: kind, host, user (no secret)");
    // Shared by `set` and `forget`: exactly one credentials command can be given, so they never
    // compete for it.
    std::string host;
    // Tells "no USER given" from an empty one, as only an IPP login has a user.
    std::optional<std::string> user;
    credentialsSet->add_option("NAME", host, "HOST, snmp://HOST or snmpv3://USER@HOST[#priv]")->required();
    credentialsSet->add_option("USER", user, "the user of an IPP login (none for the other names)");
    credentialsForget->add_option("NAME", host, "HOST, snmp://HOST or snmpv3://USER@HOST[#priv]")->required();
    // Unlike `color`, this group does nothing by itself, so one of its commands must follow.
    credentials->require_subcommand(1);

    auto* certificate = app.add_subcommand(
        "certificate", "the TLS certificate of an ipps server (SERVER: host, host:port or a URI; port 631)");
    auto* certificateShow =
        certificate->add_subcommand("show", "connect and show its fingerprint, system trust and pin");
    auto* certificateTrust = certificate->add_subcommand(
        "trust", "pin the certificate it presents now (after a change, or one the system refuses)");
    auto* certificateForget = certificate->add_subcommand("forget", "remove its pin");
    std::string tlsServer;
    // The three commands can share tlsServer because only one of them is accepted at a time.
    for (auto* command : {certificateShow, certificateTrust, certificateForget}) {
        command->add_option("SERVER", tlsServer, "server address")->required();
    }
    certificate->require_subcommand(1);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return ReportParseError(app, e);
    }
    // Applied before any command runs, so that the limit is in place by the first call to a
    // bridge.
    if (timeout) ApplyCallLimit(*timeout);

    std::string bundledAddress;
    if (const BundledLibrary* bundled = ChosenBundled(bundledAddresses, bundledAddress)) {
        // The option gives only an address; the PPD comes from the library's row, and the library
        // path is derived from that PPD below.
        context.connection.ppdPath = SamplePath(bundled->ppd);
        context.connection.server = bundledAddress;
        // The string_view makes this a comparison of texts, not of pointers. FirstPinWatch does
        // nothing unless the flag is set.
        context.connection.ipp = bundled->ppd == std::string_view(kIppBridgePpd);
        const std::string library = LibraryPathFor(context.connection.ppdPath);
        if (!FileReadable(library)) {
            // Without this check VEZAVODI would load its fixed fallback library instead.
            std::cerr << "vezavodi-query: the " << bundled->name << " is not installed: " << library
                      << " is missing\n"
                      << "hint: build the " << bundled->target << " target; the build copies it there\n";
            return kExitNoLibrary;
        }
    }

    // These commands take none of the connection options, so they return before the address check,
    // the page-size warning and the pin watch.
    if (credentialsSet->parsed()) return RunCredentialsSet(host, user, std::cout);
    if (credentialsForget->parsed()) return RunCredentialsForget(host, std::cout);
    if (credentialsList->parsed()) return RunCredentialsList(std::cout);
    if (certificateShow->parsed()) return RunCertificateShow(tlsServer, std::cout);
    if (certificateTrust->parsed()) return RunCertificateTrust(tlsServer, std::cout);
    if (certificateForget->parsed()) return RunCertificateForget(tlsServer, std::cout);

    // Stops before the address is used by any command or notice below; the result is the exit code
    // for a bad command line.
    if (const auto refusal = SecretInAddress(context.connection)) {
        std::cerr << "vezavodi-query: " << *refusal << "\n";
        return kExitUsage;
    }
    // The full report, run when no command was given, reads trays too.
    if (trays->parsed() || app.get_subcommands().empty()) WarnOfMissingPageSizes(context.connection.ppdPath);
    // Made before the try block because the progress notice, the handler and the final report all
    // use it.
    const HintContext hints = HintContextFor(context.connection);
    // Has to come before the command connects, or a pin added by this run would look like an old
    // one. It stands outside the try block so that the handler can reach it.
    const FirstPinWatch firstPin(context.connection);
    // Commands that return no outcome leave this at its defaults, which Report turns into kExitOk.
    PartsOutcome outcome;
    try {
        // Lives only inside the try block, so it is gone before a handler or the final report
        // writes to standard error.
        const ProgressNotice notice(hints);
        if (trays->parsed()) {
            outcome = RunTrays(context, std::cout);
        } else if (colorants->parsed()) {
            outcome = RunColorants(context, std::cout);
        } else if (features->parsed()) {
            outcome = RunFeatures(context, std::cout);
        } else if (colorSet->parsed()) {
            // Tested before `color`, because `color set` marks both as parsed; the other way round
            // it would only list the defaults.
            RunColorSet(context, key, option, std::cout);
        } else if (color->parsed()) {
            RunColorDefaults(context, std::cout);
        } else if (templates->parsed()) {
            RunJobTemplates(context, std::cout);
        } else {
            outcome = RunStatusReport(context, std::cout);
        }
    } catch (const QueryFailure& failure) {
        // A command can pin a certificate and still fail later, so the new pin is reported on this
        // path too.
        firstPin.Report(std::cerr);
        return Report(failure, hints);
    } catch (const std::exception& e) {
        // Other exceptions carry no result code or stage, so there is no hint to print with them.
        std::cerr << "vezavodi-query: " << e.what() << "\n";
        return kExitQueryFailed;
    }
    // Brings the results out before the notes on standard error when both go to one terminal.
    std::cout.flush();
    firstPin.Report(std::cerr);
    return Report(outcome, hints);
}
