#include "common/failure_kind.h"

#include <algorithm>
#include <array>

#include "common/bundled_samples.h"
#include "common/result_text.h"
#include "ippbridge/printer_address.h"
#include "ippbridge/timeouts.h"
#include "security/credential_entries.h"
#include "snmpbridge/agent_address_text.h"
#include "snmpbridge/timeouts.h"
#include "vezavodi.h"

namespace vezavodi::tools {
namespace {

using Protocol = HintContext::Protocol;
using corvane::security::CredentialKind;

// Results of a kind of their own, as the exports return them: mapped, or the
// library's code passed on unmapped (the job-template functions).
struct ResultKind {
    int32_t result;
    FailureKind kind;
};
constexpr std::array<ResultKind, 20> kResultKinds = {{
    {CORVANE_RESULT_SNMPV3_UNKNOWN_USER, FailureKind::kLoginRefused},
    {CORVANE_RESULT_SNMPV3_WRONG_PASSPHRASE, FailureKind::kLoginRefused},
    {CORVANE_RESULT_SNMPV3_UNSUPPORTED_LEVEL, FailureKind::kLoginRefused},
    {QUERY_RESULT_CORVANE_RESULT_HOST_NOT_FOUND, FailureKind::kNoConnection},
    {QUERY_RESULT_CORVANE_RESULT_HOST_UNREACHABL, FailureKind::kNoConnection},
    {QUERY_RESULT_CORVANE_RESULT_CONNECTION_FAIL, FailureKind::kNoConnection},
    {CORVANE_RESULT_CONNECTION_FAIL, FailureKind::kNoConnection},
    {QUERY_RESULT_CORVANE_RESULT_TIMEOUT, FailureKind::kTimeout},
    {CORVANE_RESULT_TIMEOUT, FailureKind::kTimeout},
    {QUERY_RESULT_CORVANE_RESULT_ACCESS_DENIED, FailureKind::kLoginRefused},
    {CORVANE_RESULT_ACCESS_DENIED, FailureKind::kLoginRefused},
    {QUERY_RESULT_COLOR_DEFAULT_INVALID_ACCESS, FailureKind::kLoginRefused},
    {QUERY_RESULT_CORVANE_RESULT_LP_NOT_FOUND, FailureKind::kNotFound},
    {QUERY_RESULT_CORVANE_RESULT_ITEM_NOT_FOUND, FailureKind::kNotFound},
    {QUERY_RESULT_COLOR_DEFAULT_UNKNOWN_DEVICE, FailureKind::kNotFound},
    {QUERY_RESULT_COLOR_DEFAULT_INVALID_KEY, FailureKind::kRefusedByPrinter},
    {QUERY_RESULT_COLOR_DEFAULT_INVALID_VALUE, FailureKind::kRefusedByPrinter},
    {QUERY_RESULT_COLOR_DEFAULT_INTERNAL_ERROR, FailureKind::kRefusedByPrinter},
    {QUERY_RESULT_CORVANE_RESULT_CONSTRAINTS_VIOLATED, FailureKind::kRefusedByPrinter},
    {QUERY_RESULT_CORVANE_RESULT_FUNCTION_NOT_AVAILABLE, FailureKind::kRefusedByPrinter},
}};

// Each kind: its exit code (0: the stage's) and its hint for each protocol
// (empty: the result's own hint). In a hint, {host}, {server}, {user},
// {limit} and {variable} (" or VARIABLE_CALL_MS") stand for the context's
// values, and {login}, {community}, {v3user} and {v3priv} for what
// `credentials set` takes for the host's entries (credential_entries.h).
struct KindRow {
    FailureKind kind;
    int exitCode;
    std::string_view other, ipp, snmp, snmpV3;
};
constexpr std::string_view kSnmpForms =
    "the SNMP bridge reads snmp://HOST[:PORT], snmpv1://HOST[:PORT] or "
    "snmpv3://USER@HOST[:PORT][?auth=sha1], "
    "without a path (port 1 to 65535), at most 127 characters";
constexpr std::string_view kNoSuchAgentPrinter =
    "the agent has no such printer: its printers are the printer rows of its hrDeviceTable (hrDeviceDescr); "
    "leave out --device for the first";
constexpr std::string_view kTimeoutAny =
    "no answer within {limit}: allow more time with --timeout SECONDS{variable}, or check that the printer "
    "is on";
constexpr std::array<KindRow, 8> kKinds = {{
    {FailureKind::kUsage, kExitUsage,
     "the library refused an argument: names of 128 characters or more, or a communication library that "
     "lacks "
     "an entry point",
     "the IPP bridge reads a printer URI, ipp://HOST[:PORT]/PATH or ipps://HOST[:PORT]/PATH, or a CUPS "
     "server's HOST[:PORT] (port 1 to 65535), at most 127 characters",
     kSnmpForms, kSnmpForms},
    {FailureKind::kNoLibrary, kExitNoLibrary, "", "", "", ""},
    {FailureKind::kNoConnection, 0, "", "", "", ""},
    {FailureKind::kTimeout, kExitTimeout, kTimeoutAny, kTimeoutAny,
     "no answer within {limit}: an SNMP agent does not answer a wrong community either (check the one stored "
     "with `vezavodi-query credentials set {community}`); allow more time with --timeout SECONDS{variable}",
     "no answer within {limit}: an SNMP agent does not answer a wrong privacy passphrase either (check the "
     "one "
     "stored with `vezavodi-query credentials set '{v3priv}'`, else the passphrase of {v3user}); allow "
     "more time with --timeout SECONDS{variable}"},
    {FailureKind::kLoginRefused, kExitLoginRefused, "",
     "the print server refused the login for {host}: store one with `vezavodi-query credentials set {login}` "
     "(a server that offers only Basic needs an ipps:// address), or check the one stored",
     "the agent refused the community: store the right one with `vezavodi-query credentials set "
     "{community}`",
     "the agent refused the SNMPv3 user {user}: no passphrase stored, an unknown user, a wrong "
     "authentication "
     "passphrase, or a security level it does not offer (authPriv); store the passphrases with "
     "`vezavodi-query credentials set {v3user}` (the privacy passphrase with `vezavodi-query credentials set "
     "'{v3priv}'` when it differs)"},
    {FailureKind::kNotFound, kExitNoDevice,
     "the server has no such device: check --device, or leave it out for the server's first device",
     "the server has no such printer or queue: a CUPS server lists its queues with `lpstat -h {server} -e` "
     "and at http://{server}/printers/; name one with --device, or give the printer's own URI",
     kNoSuchAgentPrinter, kNoSuchAgentPrinter},
    {FailureKind::kRefusedByPrinter, 0, "", "", "", ""},
    {FailureKind::kOther, 0, "", "", "", ""},
}};

// What an SNMPv3 agent said it refused: hints of their own, before the kind's.
struct RefusalHint {
    int32_t result;
    std::string_view hint;
};
constexpr std::array<RefusalHint, 3> kRefusalHints = {{
    {CORVANE_RESULT_SNMPV3_UNKNOWN_USER,
     "the agent has no SNMPv3 user {user}: check the user name in the address (snmpv3://USER@HOST)"},
    {CORVANE_RESULT_SNMPV3_WRONG_PASSPHRASE,
     "the agent refused the passphrase of {user} (a wrong digest or a message it could not decrypt): "
     "store the right ones with `vezavodi-query credentials set {v3user}` (the privacy passphrase with "
     "`vezavodi-query credentials set '{v3priv}'` when it differs), and check ?auth=sha1 against the user's "
     "protocol"},
    {CORVANE_RESULT_SNMPV3_UNSUPPORTED_LEVEL,
     "the agent does not offer authPriv (authentication and privacy) to {user}, the only security level the "
     "SNMP bridge speaks: give the user a privacy passphrase on the agent"},
}};

std::string_view RefusalHintOf(int32_t result) {
    for (const RefusalHint& row : kRefusalHints) {
        if (row.result == result) return row.hint;
    }
    return {};
}

const KindRow& RowOf(FailureKind kind) {
    for (const KindRow& row : kKinds) {
        if (row.kind == kind) return row;
    }
    return kKinds.back();
}

std::string_view HintTemplate(const KindRow& row, Protocol protocol) {
    switch (protocol) {
        case Protocol::kIpp:
            return row.ipp;
        case Protocol::kSnmp:
            return row.snmp;
        case Protocol::kSnmpV3:
            return row.snmpV3;
        case Protocol::kOther:
            break;
    }
    return row.other;
}

std::string LimitText(const HintContext& context) {
    if (context.callLimit.count() <= 0) return "the library's limit";
    return std::to_string(corvane::net::WholeSeconds(context.callLimit)) + " s";
}

void ReplaceAll(std::string& text, std::string_view mark, const std::string& value) {
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
        text.replace(at, mark.size(), value);
    }
}

// What `credentials set` takes for the entry of `kind` of the context's host and user.
std::string EntryArguments(CredentialKind kind, const HintContext& context) {
    const bool v3 = kind == CredentialKind::SnmpV3User || kind == CredentialKind::SnmpV3Privacy;
    return corvane::security::SetArguments(
        {kind, context.host.empty() ? "HOST" : context.host, v3 ? context.user : std::string()});
}

std::string Filled(std::string_view hint, const HintContext& context) {
    std::string text(hint);
    ReplaceAll(text, "{host}", context.host);
    ReplaceAll(text, "{server}", context.server);
    ReplaceAll(text, "{user}", context.user.empty() ? "USER" : context.user);
    ReplaceAll(text, "{login}", EntryArguments(CredentialKind::IppLogin, context));
    ReplaceAll(text, "{community}", EntryArguments(CredentialKind::SnmpCommunity, context));
    ReplaceAll(text, "{v3user}", EntryArguments(CredentialKind::SnmpV3User, context));
    ReplaceAll(text, "{v3priv}", EntryArguments(CredentialKind::SnmpV3Privacy, context));
    ReplaceAll(text, "{limit}", LimitText(context));
    ReplaceAll(text, "{variable}",
               context.limitVariable.empty() ? "" : " or " + std::string(context.limitVariable));
    return text;
}

// "host:port" with an IPv6 host bracketed.
std::string HostAndPort(const std::string& host, unsigned port) {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

// The user and host of an snmp address's authority, without parsing more
// of it than a hint needs.
void ReadAgentAuthority(std::string_view address, HintContext& context) {
    if (const auto scheme = address.find("://"); scheme != std::string_view::npos) {
        address.remove_prefix(scheme + 3);
    }
    address = address.substr(0, address.find_first_of("/?"));
    if (const auto at = address.rfind('@'); at != std::string_view::npos) {
        context.user = std::string(address.substr(0, at));
        address.remove_prefix(at + 1);
    }
    context.server = std::string(address);
    if (!address.empty() && address.front() == '[') {
        context.host = std::string(address.substr(1, address.find(']') - 1));
    } else {
        context.host = std::string(address.substr(0, address.find(':')));
    }
}

// Whether `options` name the bundled PPD `ppd` (whatever folder it is in).
bool UsesBundled(const ConnectionOptions& options, std::string_view ppd) {
    const std::string_view path = options.ppdPath;
    return path.size() >= ppd.size() && path.substr(path.size() - ppd.size()) == ppd;
}

}  // namespace

HintContext HintContextFor(const ConnectionOptions& options) {
    HintContext context;
    context.host = context.server = options.server;
    const auto* scheme = snmpbridge::net::SchemeOf(options.server);
    if (scheme != nullptr || UsesBundled(options, kSnmpBridgePpd)) {
        const bool v3 = scheme != nullptr && scheme->version == snmpbridge::snmp::Version::V3;
        context.protocol = v3 ? Protocol::kSnmpV3 : Protocol::kSnmp;
        ReadAgentAuthority(options.server, context);
        context.limitVariable = "VEZAVODI_SNMP_CALL_MS";
        context.callLimit = snmpbridge::net::TimeoutsInForce().call;
    } else if (options.ipp || UsesBundled(options, kIppBridgePpd)) {
        context.protocol = Protocol::kIpp;
        if (const auto address = ippbridge::net::ParsePrinterAddress(options.server)) {
            context.host = address->host;
            context.server = HostAndPort(address->host, address->port);
        }
        context.limitVariable = "VEZAVODI_IPP_CALL_MS";
        context.callLimit = ippbridge::net::TimeoutsInForce().call;
    }
    return context;
}

FailureKind KindOf(int32_t result, FailureStage stage) {
    if (stage == FailureStage::kNoLibrary) return FailureKind::kNoLibrary;
    // At connect, an argument refused is the address (or a name over 127
    // characters); at a query it is the tool's or the library's fault.
    const bool badParam = result == QUERY_RESULT_BAD_PARAM || result == QUERY_RESULT_CORVANE_RESULT_BAD_PARAM;
    if (badParam && stage == FailureStage::kNoServer) return FailureKind::kUsage;
    for (const ResultKind& row : kResultKinds) {
        if (row.result == result) return row.kind;
    }
    return stage == FailureStage::kNoServer ? FailureKind::kNoConnection : FailureKind::kOther;
}

int ExitCodeFor(FailureKind kind, FailureStage stage) {
    if (const int code = RowOf(kind).exitCode; code != 0) return code;
    switch (stage) {
        case FailureStage::kNoLibrary:
            return kExitNoLibrary;
        case FailureStage::kNoServer:
            return kExitNoServer;
        case FailureStage::kNoDevice:
            return kExitNoDevice;
        case FailureStage::kQuery:
            break;
    }
    return kExitQueryFailed;
}

std::string FailureHint(int32_t result, FailureStage stage, const HintContext& context) {
    const FailureKind kind = KindOf(result, stage);
    std::string_view hint = RefusalHintOf(result);
    if (hint.empty()) hint = HintTemplate(RowOf(kind), context.protocol);
    if (hint.empty()) return ResultHint(result);
    return Filled(hint, context);
}

std::string CutForDisplay(std::string_view text, std::size_t limit) {
    std::string shown;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of(" \n"), text.size());
        const std::string_view word = text.substr(0, end);
        shown += word.substr(0, limit);
        if (word.size() > limit) shown += "\u2026 (" + std::to_string(word.size()) + " characters)";
        if (end < text.size()) shown += text[end];
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return shown;
}

}  // namespace vezavodi::tools
