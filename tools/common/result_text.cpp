/*
 * Turns a numeric result into text for people: a name with its number, the bare name, the
 * hexadecimal form or advice on what to do. Names come from the library's two lookups, tried in a
 * fixed order, while the advice comes from a table kept here. No function keeps state or reports
 * an error. An unknown code still gets a text from each of them except ResultCodeName, which
 * returns none so that the caller can tell.
 */
#include "common/result_text.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "vezavodi.h"

namespace vezavodi::tools {
namespace {

struct Hint {
    int32_t result;  // as the exports return it, by its public name (codes our libraries add come unmapped)
    std::string_view text;
};
// Searched from the top by exact code, so of two rows with the same code the first would win. The
// array size must equal the number of rows: a spare element would be a row for result 0 with an
// empty text.
constexpr std::array<Hint, 19> kHints = {{
    {QUERY_RESULT_LOAD_FAILED,
     "the communication library could not be loaded: --ppd names a PPD file whose library "
     "(the same path ending in RPC) must exist"},
    {QUERY_RESULT_BAD_PARAM,
     "the library refused an argument: names of 128 characters or more, or a communication "
     "library that lacks an entry point"},
    {QUERY_RESULT_NO_MEMORY, "the library ran out of memory"},
    {QUERY_RESULT_CORVANE_RESULT_HOST_NOT_FOUND, "no print server answers at this address: check --server"},
    {QUERY_RESULT_CORVANE_RESULT_HOST_UNREACHABL, "the print server cannot be reached: check the network"},
    {QUERY_RESULT_CORVANE_RESULT_CONNECTION_FAIL, "the connection to the print server failed: try again"},
    {QUERY_RESULT_CORVANE_RESULT_INVALID_HANDLE,
     "the print server refused the session: reconnect and try again"},
    {QUERY_RESULT_CORVANE_RESULT_ITEM_NOT_FOUND, "the server lists no device: name one with --device"},
    {QUERY_RESULT_CORVANE_RESULT_LP_NOT_FOUND,
     "the server has no such printer or queue: check --device (the name of one of the server's queues) or "
     "the "
     "printer URI"},
    {QUERY_RESULT_CORVANE_RESULT_KEY_NOT_FOUND, "the printer does not report this attribute"},
    {QUERY_RESULT_CORVANE_RESULT_LOCL_UNSUPPORTED,
     "this printer offers no localization, which color defaults need"},
    {QUERY_RESULT_CORVANE_RESULT_FUNCTION_NOT_AVAILABLE, "the print server does not offer this function"},
    {QUERY_RESULT_CORVANE_RESULT_ACCESS_DENIED,
     "the print server asks for a login: store one with `vezavodi-query credentials set HOST USER` "
     "(a server that offers only Basic needs an ipps:// address), or check the one stored"},
    {CORVANE_RESULT_CERTIFICATE_CHANGED,
     "the server's TLS certificate is not the one pinned for it: compare `vezavodi-query certificate show "
     "SERVER` with the printer's own, then accept it with `vezavodi-query certificate trust SERVER`"},
    {CORVANE_RESULT_CERTIFICATE_UNTRUSTED,
     "the server's TLS certificate fails the system's check (expired, issued for another name, or by an "
     "issuer the system does not trust) and is not self-signed, so it is not trusted on first use: "
     "`vezavodi-query certificate show SERVER` says why; if you trust it all the same, "
     "`vezavodi-query certificate trust SERVER`"},
    {QUERY_RESULT_COLOR_DEFAULT_INVALID_ACCESS,
     "the print server refused the change for want of a login: store one with `vezavodi-query credentials "
     "set HOST USER`"},
    {QUERY_RESULT_COLOR_DEFAULT_INVALID_KEY, "no such color key: `vezavodi-query color` lists the keys"},
    {QUERY_RESULT_COLOR_DEFAULT_INVALID_VALUE,
     "no such option for this key: `vezavodi-query color` lists the options"},
    {QUERY_RESULT_COLOR_DEFAULT_UNKNOWN_DEVICE, "the server has no such device: check --device"},
}};

}  // namespace

std::string ResultHex(int32_t result) {
    // Holds "0x", eight digits and the terminator, 11 characters in all.
    char text[16];
    // The conversion expects an unsigned value. A negative code shows its two's complement: -12
    // reads 0xFFFFFFF4.
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
    return text;
}

std::optional<std::string> ResultCodeName(int32_t result) {
    // Exported results are tried before library codes, here and in ResultName, so both functions
    // give the same name for a code. A null pointer means that the lookup does not know it.
    if (const char* name = VezAvodi_ResultName(result)) return name;
    if (const char* name = VezAvodi_LibraryCodeName(result)) return name;
    return std::nullopt;
}

std::string ResultName(int32_t result) {
    if (const char* name = VezAvodi_ResultName(result))
        return std::string(name) + " (" + ResultHex(result) + ")";
    // Job-template failures and the codes our libraries add arrive as the
    // communication library's own codes.
    if (const char* name = VezAvodi_LibraryCodeName(result)) {
        // Library codes are small negative numbers, so they are shown in decimal: -15 is easier to
        // recognise than 0xFFFFFFF1.
        return std::string(name) + " (" + std::to_string(result) + ")";
    }
    // With no name to go by, both notations are given, so the code can be searched for in either.
    return "unknown result code " + std::to_string(result) + " (" + ResultHex(result) + ")";
}

std::string ResultHint(int32_t result) {
    for (const auto& hint : kHints) {
        if (hint.result == result) return std::string(hint.text);
    }
    // Reached by every code without a row, including those ResultName can name, so the wording has
    // to suit any failure.
    return "the print controller reported a failure; ErrorEnabled=on in the profile shows each one";
}

}  // namespace vezavodi::tools
